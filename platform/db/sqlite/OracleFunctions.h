#pragma once
// Oracle's built-in functions on a SQLite connection, with Oracle semantics (an empty
// string is null). Functions that read the session (NLS, user, clock) are neither
// deterministic nor usable from views or triggers; the pure ones are deterministic and
// convert numbers to text with '.' as the decimal separator.
//
// Besides the Oracle names, the dialect adapter relies on these helpers:
//   ORA$CONCAT(a, b, ...)   null-tolerant ||, numbers as TO_CHAR prints them
//   ORA$DIV(a, b)           division with ORA-01476 on zero (SQLite would give null)
//   ORA$DECODE_EQ(a, b)     DECODE's match: null matches null (DECODE itself becomes CASE)
//   ORA$USER()              the session user (USER)
//   ORA$RAISE(n)            raises ORA-n (the scalar subquery guard uses 1427)
//   ORA$TO_NUMBER_COL(x), ORA$TO_DATE_COL(x), ORA$TO_TEXT_COL(x)
//                           the implicit conversion of a value written into a column (and
//                           of a text compared with a number by IN)
// and a default SYSDATE() that reads the local clock (a server extension replaces it).
#include "platform/db/sqlite/SqliteConnection.h"

struct sqlite3;

namespace db::sqlite {

// `session` must outlive the connection's use of the functions.
void RegisterOracleFunctions(sqlite3* db, OracleSession& session);

// Registers the conversions again after session.speedRewrites changed: with the rewrites
// on, SQLite may work out a conversion of constants once per statement; off, once per row.
void RegisterConversionFunctions(sqlite3* db, OracleSession& session);

}  // namespace db::sqlite
