#include "platform/db/Database.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QHash>
#include <algorithm>

namespace db {

namespace {

// The aliases of the live databases; with the driver registry, the engine's only
// process-wide state.
QHash<QString, Database*>& aliases() {
  static QHash<QString, Database*> registry;
  return registry;
}

QString aliasKey(const QString& alias) { return alias.toUpper(); }

}  // namespace

Database::Database(const QString& databaseName) { SetDatabaseName(databaseName); }

Database::~Database() {
  for (Query* query : dataSets_) query->openedOn_ = nullptr;
  dataSets_.clear();
  Close();
  const QString key = aliasKey(databaseName_);
  if (aliases().value(key) == this) aliases().remove(key);
}

Database* Database::FindDatabase(const QString& alias) {
  if (alias.isEmpty()) return nullptr;
  return aliases().value(aliasKey(alias));
}

void Database::SetDatabaseName(const QString& alias) {
  if (alias == databaseName_) return;
  const QString key = aliasKey(alias);
  if (!alias.isEmpty()) {
    Database* holder = aliases().value(key);
    if (holder && holder != this)
      throw EDatabaseError(QStringLiteral("Nome de banco de dados duplicado '%1'").arg(alias));
  }
  const QString oldKey = aliasKey(databaseName_);
  if (aliases().value(oldKey) == this) aliases().remove(oldKey);
  databaseName_ = alias;
  if (!alias.isEmpty()) aliases().insert(key, this);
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
