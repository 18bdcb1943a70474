#pragma once
// Whether a file SQLite opened is an ERP database at all.
#include <QString>

struct sqlite3;

namespace server {

// Throws db::EDatabaseError (ORA-01122, naming `file`) when `db` holds no ERP schema: an
// empty or 1-byte file, another program's database. A file SQLite cannot read is left to
// the caller's first read, which names it. `setting` is where the user named the file, as
// for db::sqlite::FileErrorText.
void RequireErpSchema(sqlite3* db, const QString& file, const QString& setting);

}  // namespace server
