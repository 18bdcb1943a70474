#pragma once
// What the ERP server adds to every connection: the session-private tables, the packages
// and functions, and the catalog entries through which Oracle SQL reaches them.
#include "platform/db/sqlite/SqliteConnection.h"
#include "server/ServerSession.h"

#include <sqlite3.h>
#include <QString>

#include <utility>
#include <vector>

namespace server {

// The SQLite name of a function: the Oracle name with '.' replaced by "__".
QString FlatName(const QString& oracleName);

// Creates the TEMP tables NORVA.CLAUSULA_IN and NORVA.NORVA_SESSION (each connection sees
// only its own rows) and registers the functions, the table function and SYSDATE, all
// bound to the session. Throws db::EDatabaseError.
void RegisterServerObjects(sqlite3* db, ServerSession& session);

// Oracle name -> catalog entry, for everything RegisterServerObjects creates.
std::vector<std::pair<QString, db::sqlite::CatalogEntry>> ServerCatalogEntries();

}  // namespace server
