/*
 * Checks that an opened SQLite file holds the ERP schema and turns each connection the embedded
 * driver opens into the ERP server. On install, a connection is first checked for the schema, then
 * gets a ServerSession that it keeps, the server's SQL functions and table function bound to that
 * session, catalog entries for their Oracle names, and a SET ROLE handler that checks role
 * passwords. InstallEmbeddedServer registers the driver with this extension under "ORACLE" once
 * per process.
 */
#include "server/ErpServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/sqlite/FileName.h"
#include "platform/db/sqlite/OracleErrors.h"
#include "server/ErpSchema.h"
#include "server/RoleSecurity.h"
#include "server/ServerObjects.h"
#include "server/ServerSession.h"

#include <sqlite3.h>
#include <mutex>

namespace server {

void RequireErpSchema(sqlite3* db, const QString& file, const QString& setting) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = 'SYS$SETTINGS'", -1, &stmt,
      nullptr);
  // A failed prepare skips the step and keeps its error code, so it ends in the silent return
  // below just as a failed step does.
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc == SQLITE_ROW) return;
  if (rc != SQLITE_DONE) return;  // a damaged file: the caller's own first read names it
  throw db::EDatabaseError(
      QStringLiteral("ORA-01122: o arquivo '%1' não é um banco de dados do ERP (não tem as tabelas do ERP). "
                     "Verifique o caminho%2 ou crie o banco com \"erpdb create\".")
          .arg(file, setting.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(setting)));
}

namespace {

class ErpServerSessionExtension final : public db::sqlite::SessionExtension {
 public:
  // The schema check runs before anything is registered, so a file that is not an ERP database
  // fails to connect without gaining temp tables or functions.
  void install(db::sqlite::SqliteConnection& connection) override {
    const char* file = sqlite3_db_filename(connection.handle(), "main");
    RequireErpSchema(connection.handle(), db::sqlite::DecodeFileName(QByteArray(file ? file : "")),
                     QLatin1String(db::sqlite::kFileSetting));
    auto session = std::make_shared<ServerSession>(connection.handle(), connection.session());
    // Kept before anything refers to it: functions and the role handler hold its address.
    connection.keep(session);
    RegisterServerObjects(connection.handle(), *session);
    for (const auto& [oracleName, entry] : ServerCatalogEntries())
      connection.catalog().add(oracleName, entry);
    // The handler captures a raw pointer rather than the shared_ptr, so the session's lifetime
    // rests on connection.keep above.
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
  // call_once lets repeated or concurrent calls register the driver only once.
  std::call_once(installed, [] {
    db::RegisterDriver(QStringLiteral("ORACLE"),
                       std::make_shared<db::sqlite::SqliteDriver>(
                           std::vector<std::shared_ptr<db::sqlite::SessionExtension>>{ErpServerExtension()}));
  });
}

}  // namespace server
