#pragma once
// The ERP database stand-in: creating a database file, and the per-connection server
// (session tables, packages, functions, role, clock) installed on every connection the
// embedded driver opens.
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>
#include <functional>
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

// Fills a database that holds the schema, given where it is being built.
using DatabaseFiller = std::function<void(const QString& path)>;

// Creates a new database file holding the empty schema and its reference rows, then runs
// `fill` on it (e.g. the demo data). The role NORVA_USER exists only when a password is
// given (a deployment setting). The file is built under a temporary name beside `path`
// and takes its name only when complete. Throws std::runtime_error when anything exists
// at `path` (a dangling link included) or the file cannot be written; a failed or
// interrupted creation (SIGINT, SIGTERM, SIGHUP) leaves nothing behind.
void CreateDatabase(const QString& path, const std::optional<QString>& rolePassword = std::nullopt,
                    const DatabaseFiller& fill = {});

// Stores the role's password as a salted hash in the database settings, creating the role
// when it does not exist yet. Throws std::runtime_error (missing file, empty password).
void SetRolePassword(const QString& path, const QString& role, const QString& password);

// Shifts the server clock (SYSDATE) by the given number of days, e.g. to stage a clock
// difference between the workstation and the server.
void SetClockOffset(const QString& path, double days);

}  // namespace server
