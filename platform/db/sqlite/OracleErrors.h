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

// Where the user of the module names the database file; a program whose user names it
// otherwise says so in the connection's messages with NamedByOption.
inline constexpr char kFileSetting[] = "SERVER NAME";

// A failure of the database file itself (damaged, not a database, no room, read-only,
// input/output, cannot be opened, locked), naming `file` and what to do; empty for every
// other result code. `setting` is where the user named the file ("SERVER NAME", an option),
// left out when empty.
QString FileErrorText(int resultCode, const QString& file, const QString& setting = QString());
// The same for the main file of the connection `db`, named in SERVER NAME.
QString FileErrorText(sqlite3* db, int resultCode);

// The connection's message with SERVER NAME replaced by `option` ("--database"), for a
// program whose user names the file with that option.
QString NamedByOption(QString connectionMessage, const QString& option);

// Turns the connection's last SQLite error into Oracle's text. Texts that already read
// "ORA-..." (raised by our functions and triggers) pass through unchanged.
QString TranslateError(sqlite3* db, int resultCode, StatementKind kind, const QString& targetTable);

}  // namespace db::sqlite
