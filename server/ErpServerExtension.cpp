#include "server/ErpServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/sqlite/FileName.h"
#include "server/RoleSecurity.h"
#include "server/ServerObjects.h"
#include "server/ServerSession.h"

#include <sqlite3.h>
#include <mutex>

namespace server {
namespace {

// A file SQLite opens but that holds no ERP schema (an empty or 1-byte file, another
// program's database) is told as such, naming it, before any server function fails on
// a missing table.
void RequireErpSchema(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = 'SYS$SETTINGS'", -1, &stmt,
      nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc == SQLITE_ROW) return;
  if (rc != SQLITE_DONE) return;  // a damaged file: the connection's own first read names it
  const char* name = sqlite3_db_filename(db, "main");
  throw db::EDatabaseError(
      QStringLiteral("ORA-01122: o arquivo '%1' não é um banco de dados do ERP (não tem as tabelas do ERP). "
                     "Verifique o caminho (SERVER NAME) ou crie o banco com \"erpdb create\".")
          .arg(db::sqlite::DecodeFileName(QByteArray(name ? name : ""))));
}

class ErpServerSessionExtension final : public db::sqlite::SessionExtension {
 public:
  void install(db::sqlite::SqliteConnection& connection) override {
    RequireErpSchema(connection.handle());
    auto session = std::make_shared<ServerSession>(connection.handle(), connection.session());
    // Kept before anything refers to it: functions and the role handler hold its address.
    connection.keep(session);
    RegisterServerObjects(connection.handle(), *session);
    for (const auto& [oracleName, entry] : ServerCatalogEntries())
      connection.catalog().add(oracleName, entry);
    ServerSession* state = session.get();
    connection.setRoleHandler(
        [state](const QString& role, const QString& password) { EnableRole(*state, role, password); });
  }
};

}  // namespace

std::shared_ptr<db::sqlite::SessionExtension> ErpServerExtension() {
  return std::make_shared<ErpServerSessionExtension>();
}

void InstallEmbeddedServer() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    db::RegisterDriver(QStringLiteral("ORACLE"),
                       std::make_shared<db::sqlite::SqliteDriver>(
                           std::vector<std::shared_ptr<db::sqlite::SessionExtension>>{ErpServerExtension()}));
  });
}

}  // namespace server
