#include "platform/db/Database.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/sys/ModuleContext.h"

#include <QHash>
#include <algorithm>

namespace db {

namespace {

using AliasRegistry = QHash<QString, void*>;

// The aliases of the live databases: the process's own, or those of the module whose code
// is running (a plug-in has its own, as a separately built library would).
AliasRegistry& processAliases() {
  static AliasRegistry process;
  return process;
}

AliasRegistry& currentAliases() {
  sys::ModuleContext* module = sys::CurrentModule();
  return module ? module->databaseAliases : processAliases();
}

// The registry each database was created in: its alias lives and dies there, whoever's
// code renames or frees it.
QHash<const Database*, AliasRegistry*>& homes() {
  static QHash<const Database*, AliasRegistry*> registries;
  return registries;
}

AliasRegistry& aliasesOf(const Database* database) {
  auto home = homes().find(database);
  if (home == homes().end()) home = homes().insert(database, &currentAliases());
  return **home;
}

QString aliasKey(const QString& alias) { return alias.toUpper(); }

}  // namespace

Database::Database(const QString& databaseName) {
  aliasesOf(this);  // its home is the context it is created in
  SetDatabaseName(databaseName);
}

Database::~Database() {
  for (Query* query : dataSets_) query->openedOn_ = nullptr;
  dataSets_.clear();
  Close();
  const QString key = aliasKey(databaseName_);
  AliasRegistry& aliases = aliasesOf(this);
  if (aliases.value(key) == this) aliases.remove(key);
  homes().remove(this);
}

Database* Database::FindDatabase(const QString& alias) {
  if (alias.isEmpty()) return nullptr;
  // The running module's own first; code that reaches across (a test, a host helper)
  // still finds the others' by a name no nearer context holds.
  const QString key = aliasKey(alias);
  if (void* own = currentAliases().value(key)) return static_cast<Database*>(own);
  if (void* process = processAliases().value(key)) return static_cast<Database*>(process);
  for (sys::ModuleContext* module : sys::ModuleContexts()) {
    if (void* found = module->databaseAliases.value(key)) return static_cast<Database*>(found);
  }
  return nullptr;
}

void Database::SetDatabaseName(const QString& alias) {
  if (alias == databaseName_) return;
  AliasRegistry& aliases = aliasesOf(this);
  const QString key = aliasKey(alias);
  if (!alias.isEmpty()) {
    const void* holder = aliases.value(key);
    if (holder && holder != this)
      throw EDatabaseError(QStringLiteral("Nome de banco de dados duplicado '%1'").arg(alias));
  }
  const QString oldKey = aliasKey(databaseName_);
  if (aliases.value(oldKey) == this) aliases.remove(oldKey);
  databaseName_ = alias;
  if (!alias.isEmpty()) aliases.insert(key, this);
}

QString Database::ParamValue(const QString& name) const {
  for (const QString& line : params_) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return {};
}

bool Database::HasParam(const QString& name) const {
  for (const QString& line : params_) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void Database::SetConnected(bool connected) {
  if (connected)
    Open();
  else
    Close();
}

void Database::Open() {
  if (Connected()) return;
  const std::shared_ptr<Driver> driver = FindDriver(driverName_);
  if (!driver) throw EDatabaseError(QStringLiteral("Driver '%1' não encontrado").arg(driverName_));
  std::unique_ptr<DriverConnection> connection = driver->connect(LoginParams ? LoginParams(*this) : params_);
  if (!connection) throw EDatabaseError(QStringLiteral("O driver '%1' não abriu a conexão").arg(driverName_));
  owned_ = std::move(connection);
  connection_ = owned_.get();
  if (!AfterConnect) return;
  try {
    AfterConnect(*this);
  } catch (...) {
    // A session that could not be set up is not left half configured.
    Close();
    throw;
  }
}

void Database::Close() {
  connection_ = nullptr;
  owned_.reset();
}

void Database::SetHandle(DriverConnection* handle) {
  if (handle == connection_) return;
  Close();
  connection_ = handle;
}

void Database::CloseDataSets() {
  // A query's close events may close others: take them one at a time from the list as
  // it is now. A close event that raises stops here and goes on to the caller.
  while (!dataSets_.empty()) {
    Query* query = dataSets_.back();
    query->Close();
    // One that its own AfterClose opened again is let go, so the loop ends.
    detachDataSet(query);
  }
}

void Database::attachDataSet(Query* query) {
  if (std::find(dataSets_.begin(), dataSets_.end(), query) == dataSets_.end()) dataSets_.push_back(query);
}

void Database::detachDataSet(Query* query) { std::erase(dataSets_, query); }

DriverConnection& Database::Connection() {
  if (!connection_) Open();
  return *connection_;
}

}  // namespace db
