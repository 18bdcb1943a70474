#pragma once
// The Oracle dialect adapter: turns one Oracle text (a statement, an anonymous block or
// SET ROLE) into SQLite statements, on the token level. Names resolve through the
// connection's catalog; what SQLite would silently run with another meaning is either
// rewritten to Oracle's meaning or refused with an ORA- error (EDatabaseError).
//
// Rewrites, in short: unquoted names fold to upper case; schema objects become their
// quoted SQLite names (an unaliased table gets its own name as alias); package functions
// become the registered flat functions; SYSDATE, USER, '' (null), ||, / (ORA-01476 on
// zero, no integer division), DECODE (as CASE, evaluated lazily), DELETE without FROM, TABLE(f(...)), MINUS,
// ORDER BY null placement (last when ascending), scalar subqueries (ORA-01427 on a second row), values
// written into NUMBER/DATE/text columns (converted under the session NLS); bind variables
// become numbered parameters. IN compares as Oracle does: against a number, the text of
// the list is converted (ORA-01722 when it reads as none), whatever the order of a
// compound list's arms; arms of known different kinds are refused (ORA-01790).
//
// For speed alone, with the same rows (OracleSession::speedRewrites turns all of them off
// together, with the connection's statement cache and the server functions' remembered
// lookups): a plain scalar subquery is guarded by an aggregate instead of a window; a
// correlated `operand IN (subquery)` joined by AND in WHERE becomes EXISTS; a correlated
// EXISTS of a query keeps its answers for the run by the outer columns it reads
// (SubqueryMemo, hidden bind ORA$RUN); conversions (TO_NUMBER, TO_CHAR, TO_DATE) of
// constants are worked out once per run; TO_NUMBER reads plain decimals and ROUND keeps
// values already on its grid without the general path.
#include "platform/db/sqlite/OracleErrors.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace db::sqlite {

struct TableColumn {
  QString name;
  QString declaredType;
};
// The columns of a SQLite table in declaration order; empty when unknown.
using ColumnLookup = std::function<std::vector<TableColumn>(const QString& sqliteTable)>;

struct SqliteStatement {
  QString sql;
  QStringList binds;  // upper-case bind name of ?1, ?2, ...
  StatementKind kind = StatementKind::Query;
  QString target;                 // the DML target's Oracle name, for error texts
  std::vector<bool> dateColumns;  // result columns known to hold dates (SYSDATE, TO_DATE, ...)
};

struct RoleRequest {
  QString role;
  QString password;  // never logged nor put into an error text
};

struct Script {
  std::vector<SqliteStatement> statements;
  bool block = false;  // the statements of BEGIN ... END: one unit
  std::optional<RoleRequest> setRole;
};

// True when the text is a DDL statement (CREATE, ALTER other than SESSION or SYSTEM, DROP,
// TRUNCATE, GRANT, REVOKE, ...), one that Oracle commits before and after, whether or not
// the embedded server runs it.
bool IsDataDefinition(const QString& oracleSql);

class Dialect {
 public:
  Dialect(const Catalog& catalog, ColumnLookup columns, bool speedRewrites = true);
  Script translate(const QString& oracleSql) const;

 private:
  const Catalog& catalog_;
  ColumnLookup columns_;
  bool speedRewrites_;
};

}  // namespace db::sqlite
