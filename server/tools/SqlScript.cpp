/*
 * Splits a script into statements one line at a time and runs them in one session that keeps
 * transactions. RunScript pulls lines from the LineSource and lets StatementOfLine drop blanks,
 * comments and '/'. It prints each result through ResultLines and stops at the first
 * EDatabaseError. Whether it then rolls back, or only reports that the transaction is already
 * gone, depends on hasPendingChanges before and after the failing statement.
 */
#include "server/tools/SqlScript.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Dialect.h"
#include "server/tools/ResultPrinter.h"

#include <QRegularExpression>

namespace erpdb {

namespace {

void PrintLine(std::ostream& stream, const QString& text) { stream << text.toStdString() << '\n'; }

// Rolls back what is pending and tells why on `err`.
void RollBack(db::sqlite::SqliteConnection& connection, std::ostream& err, const QString& why) {
  connection.execute(QStringLiteral("ROLLBACK"), {});
  PrintLine(err, QStringLiteral("erpdb: %1; as alterações feitas desde o último COMMIT foram desfeitas "
                                "(ROLLBACK).")
                     .arg(why));
}

}  // namespace

std::optional<QString> StatementOfLine(const QString& line) {
  QString statement = line.trimmed();
  if (statement.isEmpty() || statement.startsWith(QLatin1String("--")) || statement == QLatin1String("/")) {
    return std::nullopt;
  }
  // Static, so the pattern is compiled once. The \b keeps BEGINNING from counting as a block, and
  // a block must keep the ';' of its END;.
  static const QRegularExpression block(QStringLiteral("^(BEGIN|DECLARE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  if (block.match(statement).hasMatch()) return statement;
  // Only one ';' goes: "select 1;;" becomes "select 1;", and a lone ";" becomes empty and is
  // skipped below.
  if (statement.endsWith(QLatin1Char(';'))) statement = statement.chopped(1).trimmed();
  if (statement.isEmpty()) return std::nullopt;
  return statement;
}

bool RunScript(db::sqlite::SqliteConnection& connection, const LineSource& lines, std::ostream& out,
               std::ostream& err) {
  connection.setAutoCommit(false);
  while (const std::optional<QString> line = lines()) {
    const std::optional<QString> statement = StatementOfLine(*line);
    if (!statement) continue;
    // Read before the statement runs, so a failure can tell a transaction it has just lost
    // (pending before, none after) from one that never had changes.
    const bool pendingBefore = connection.hasPendingChanges();
    try {
      const db::ResultSet result = connection.execute(*statement, {});
      if (result.hasResult || !result.columns.empty()) {
        for (const QString& text : ResultLines(result, connection.session().nls)) PrintLine(out, text);
        out.flush();  // whoever reads the answer may be waiting for it to send the next line
      }
    } catch (const db::EDatabaseError& e) {
      // Query output already written goes out before the error text, so the two streams appear in
      // order.
      out.flush();
      PrintLine(err, e.message());
      if (connection.hasPendingChanges()) {
        RollBack(connection, err, QStringLiteral("o comando falhou"));
      } else if (pendingBefore && !db::sqlite::IsDataDefinition(*statement)) {
        // The file's failure (damaged, disk full, ...) ended the transaction already.
        PrintLine(err, QStringLiteral("erpdb: o comando falhou; as alterações feitas desde o último COMMIT "
                                      "foram desfeitas."));
      }
      return false;
    }
  }
  // Reaching the end with changes still pending counts as failure, even though every statement
  // ran.
  if (!connection.hasPendingChanges()) return true;
  RollBack(connection, err, QStringLiteral("a entrada terminou sem COMMIT"));
  return false;
}

}  // namespace erpdb
