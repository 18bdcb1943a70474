#pragma once
// The server's error texts. Everything the embedded driver reports reads as Oracle would
// report it ("ORA-NNNNN: message"), so the module's error handling sees the same texts.
#include <QString>

struct sqlite3;

namespace db::sqlite {

namespace ora {
inline constexpr const char* kInvalidNumber = "ORA-01722: invalid number";
inline constexpr const char* kTableNotFound = "ORA-00942: table or view does not exist";
inline constexpr const char* kNotAllBound = "ORA-01008: not all variables bound";
inline constexpr const char* kTooManyRows = "ORA-01427: single-row subquery returns more than one row";
inline constexpr const char* kDivisorZero = "ORA-01476: divisor is equal to zero";
inline constexpr const char* kTnsUnresolved =
    "ORA-12154: TNS:could not resolve the connect identifier specified";
}  // namespace ora

// "ORA-00904: "A"."B": invalid identifier" for a dotted name.
QString InvalidIdentifier(const QString& dottedName);
// ORA-00900 with a detail saying what the embedded server cannot take.
QString Unsupported(const QString& detail);
// A statement nested deeper than the embedded server takes (brackets, CASE, subqueries).
QString TooDeeplyNested();

// What a failed statement was doing, for the texts that depend on it.
enum class StatementKind { Query, Insert, Update, Delete, Call, Commit, Rollback };

// Turns the connection's last SQLite error into Oracle's text. Texts that already read
// "ORA-..." (raised by our functions and triggers) pass through unchanged.
QString TranslateError(sqlite3* db, int resultCode, StatementKind kind, const QString& targetTable);

}  // namespace db::sqlite
