// libFuzzer target: an Oracle statement through the dialect adapter, then run on a
// database with the ERP schema. Any outcome but a value or an ORA- error is a finding,
// and so is a string literal of the input that the translation does not carry unchanged.
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Dialect.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/Tokenizer.h"
#include "server/ErpServer.h"

#include <sqlite3.h>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace db::sqlite;

struct Server {
  QTemporaryDir dir;
  std::unique_ptr<SqliteConnection> connection;
  int steps = 0;
};

// A statement that loops (a recursive WITH) is cut short as a user's cancel would.
int countSteps(void* data) { return ++static_cast<Server*>(data)->steps > 2000; }

Server& fuzzServer() {
  static Server* instance = [] {
    auto* s = new Server;
    const QString path = s->dir.filePath(QStringLiteral("fuzz.db"));
    server::CreateDatabase(path, QStringLiteral("fuzz"));
    s->connection = std::make_unique<SqliteConnection>(path, QStringLiteral("NORVA"),
                                                       std::vector{server::ErpServerExtension()});
    sqlite3_progress_handler(s->connection->handle(), 1000, countSteps, s);
    return s;
  }();
  return *instance;
}

std::vector<TableColumn> noColumns(const QString&) { return {}; }

[[noreturn]] void finding(const char* what, const QString& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
  std::abort();
}

// Every literal of the input appears in the translation as written ('' becomes NULL).
void checkLiterals(const QString& sql, const Script& script) {
  QString translated;
  for (const SqliteStatement& s : script.statements) translated += s.sql + QLatin1Char('\n');
  for (const Token& token : Tokenize(sql)) {
    if (token.kind != TokenKind::String || token.text == QLatin1String("''")) continue;
    if (!translated.contains(token.text))
      finding("literal changed", token.text + QStringLiteral(" -> ") + translated);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  Server& s = fuzzServer();
  Script script;
  try {
    script = Dialect(s.connection->catalog(), noColumns).translate(sql);
  } catch (const db::EDatabaseError& e) {
    if (!e.message().startsWith(QLatin1String("ORA-"))) finding("not an Oracle error", e.message());
    return 0;
  }
  if (!script.setRole) checkLiterals(sql, script);

  std::vector<db::BoundParam> params;
  for (const SqliteStatement& statement : script.statements) {
    for (const QString& name : statement.binds) params.push_back({name, db::FieldType::Float, 1.0});
  }
  sqlite3* handle = s.connection->handle();
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);  // every input starts from the same data
  s.steps = 0;
  try {
    s.connection->execute(sql, params);
  } catch (const db::EDatabaseError& e) {
    if (!e.message().startsWith(QLatin1String("ORA-"))) finding("not an Oracle error", e.message());
  }
  if (!sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
  return 0;
}
