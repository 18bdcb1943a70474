#include "server/ErpServer.h"

#include "platform/db/Driver.h"
#include "server/RoleSecurity.h"
#include "server/ServerObjects.h"
#include "server/ServerSession.h"

#include <mutex>

namespace server {
namespace {

class ErpServerSessionExtension final : public db::sqlite::SessionExtension {
 public:
  void install(db::sqlite::SqliteConnection& connection) override {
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
