#pragma once
// The ERP database stand-in: creating a database file, and the per-connection server
// (session tables, packages, functions, role, clock) installed on every connection the
// embedded driver opens.
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>
#include <memory>

namespace server {

// The session extension that makes a plain SQLite connection behave as the ERP server.
std::shared_ptr<db::sqlite::SessionExtension> ErpServerExtension();

// Registers the embedded driver, with the ERP server installed, under the name "ORACLE".
// Idempotent.
void InstallEmbeddedServer();

// Creates a new database file holding the empty schema and its reference rows. Throws
// std::runtime_error when the file exists or cannot be written.
void CreateDatabase(const QString& path);

// Stores the role's password as a salted hash in the database settings.
void SetRolePassword(const QString& path, const QString& role, const QString& password);

// Shifts the server clock (SYSDATE) by the given number of days, e.g. to stage a clock
// difference between the workstation and the server.
void SetClockOffset(const QString& path, double days);

}  // namespace server
