#pragma once
// The ERP database stand-in: creating a database file, and the per-connection server
// (session tables, packages, functions, role, clock) installed on every connection the
// embedded driver opens.
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>
#include <memory>
#include <optional>

namespace server {

// The session extension that makes a plain SQLite connection behave as the ERP server.
std::shared_ptr<db::sqlite::SessionExtension> ErpServerExtension();

// Registers the embedded driver, with the ERP server installed, under the name "ORACLE".
// Idempotent.
void InstallEmbeddedServer();

// The role the module enables after connecting by itself.
inline constexpr char kErpRole[] = "NORVA_USER";

// Creates a new database file holding the empty schema and its reference rows. The role
// NORVA_USER exists only when a password is given (a deployment setting). Throws
// std::runtime_error when the file exists or cannot be written; nothing is left behind.
void CreateDatabase(const QString& path, const std::optional<QString>& rolePassword = std::nullopt);

// Stores the role's password as a salted hash in the database settings, creating the role
// when it does not exist yet. Throws std::runtime_error (missing file, empty password).
void SetRolePassword(const QString& path, const QString& role, const QString& password);

// Shifts the server clock (SYSDATE) by the given number of days, e.g. to stage a clock
// difference between the workstation and the server.
void SetClockOffset(const QString& path, double days);

}  // namespace server
