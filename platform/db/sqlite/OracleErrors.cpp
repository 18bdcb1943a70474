/*
 * Turns SQLite failures into Oracle-style "ORA-NNNNN" texts. TranslateError reads the connection's
 * last message and result code and tries these steps in order: it passes through texts that
 * already start with "ORA-"; it translates constraint failures by their extended code; it gives
 * fixed texts for busy, locked, interrupt and mismatch codes; it tries an ordered list of message
 * patterns; and it ends with an ORA-00600 text that carries the raw code and message.
 * FileErrorText handles failures of the database file itself and names the file. NamedByOption
 * swaps the SERVER NAME setting in such a text for a command-line option.
 */
#include "platform/db/sqlite/OracleErrors.h"

#include "platform/db/sqlite/FileName.h"

#include <sqlite3.h>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <vector>

namespace db::sqlite {

// Each dotted part is upper-cased and double-quoted on its own, so "a.b" becomes "A"."B". A name
// without dots gives a single quoted part.
QString InvalidIdentifier(const QString& dottedName) {
  QStringList parts = dottedName.split(QLatin1Char('.'));
  for (QString& part : parts) part = QLatin1Char('"') + part.toUpper() + QLatin1Char('"');
  return QStringLiteral("ORA-00904: %1: invalid identifier").arg(parts.join(QLatin1Char('.')));
}

QString Unsupported(const QString& detail) { return QStringLiteral("ORA-00900: %1").arg(detail); }

QString TooDeeplyNested() {
  return Unsupported(QStringLiteral("expressão aninhada demais (parênteses, CASE ou subconsultas)"));
}

QString FileErrorText(int resultCode, const QString& file, const QString& setting) {
  // Only the low byte, the primary code, is switched on, so extended codes fall into their primary
  // case. Any code not listed gives an empty string, which marks a result that is not a file
  // failure.
  switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:
      return QStringLiteral(
                 "ORA-01578: o banco de dados '%1' está danificado. Restaure-o de uma cópia de "
                 "segurança.")
          .arg(file);
    case SQLITE_NOTADB:
      // %2 is filled only when a setting is given, as " (setting)". With an empty setting the
      // sentence runs straight on to "ou crie".
      return QStringLiteral(
                 "ORA-01122: o arquivo '%1' não é um banco de dados do ERP. Verifique o caminho%2 ou "
                 "crie o banco com \"erpdb create\".")
          .arg(file, setting.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(setting));
    case SQLITE_FULL:
      return QStringLiteral(
                 "ORA-01114: não há espaço em disco para gravar no banco de dados '%1'. Libere "
                 "espaço e tente novamente.")
          .arg(file);
    case SQLITE_READONLY:
      return QStringLiteral(
                 "ORA-16000: o banco de dados '%1' está somente para leitura. Dê permissão de "
                 "gravação no arquivo e na pasta dele.")
          .arg(file);
    case SQLITE_IOERR:
      return QStringLiteral(
                 "ORA-01115: erro de leitura ou gravação no banco de dados '%1'. Verifique o disco "
                 "e tente novamente.")
          .arg(file);
    case SQLITE_CANTOPEN:
      return QStringLiteral(
                 "ORA-01157: não foi possível abrir o banco de dados '%1' com seus arquivos auxiliares "
                 "(-journal, -wal, -shm). Um banco no modo WAL precisa gravar na pasta dele mesmo "
                 "para ler: verifique se a pasta está montada somente para leitura ou sem permissão de "
                 "gravação.")
          .arg(file);
    case SQLITE_BUSY:
      return QStringLiteral(
                 "ORA-00054: o banco de dados '%1' está bloqueado por outro programa. Tente "
                 "novamente quando ele terminar.")
          .arg(file);
    default:
      return QString();
  }
}

QString FileErrorText(sqlite3* db, int resultCode) {
  // A null file name is treated as empty before decoding. The setting named is always
  // kFileSetting, which NamedByOption can rewrite later.
  const char* name = sqlite3_db_filename(db, "main");
  return FileErrorText(resultCode, DecodeFileName(QByteArray(name ? name : "")), QLatin1String(kFileSetting));
}

QString NamedByOption(QString connectionMessage, const QString& option) {
  // The message is taken by value, and every occurrence of the setting name in that copy is
  // replaced. A message without it comes back unchanged.
  return connectionMessage.replace(QLatin1String(kFileSetting), option);
}

namespace {

// "NORVA.CLAUSULA_IN.CHAVE" -> table "NORVA.CLAUSULA_IN", column "CHAVE".
void splitColumn(const QString& qualified, QString& table, QString& column) {
  // lastIndexOf returns -1 when there is no dot, so table becomes empty and mid(0) yields the
  // whole string as the column.
  const qsizetype dot = qualified.lastIndexOf(QLatin1Char('.'));
  table = dot < 0 ? QString() : qualified.left(dot);
  column = qualified.mid(dot + 1);
}

// An empty table falls back to the fixed owner name. This happens when the message had no
// qualifier or no target table was given.
QString constraintOwner(const QString& table) { return table.isEmpty() ? QStringLiteral("NORVA") : table; }

QString translateConstraint(int extended, const QString& message, StatementKind kind, const QString& target) {
  // SQLite's constraint messages read "<kind> constraint failed: <columns>". Section 1 keeps
  // everything after the first ": ", for example "T.A, T.B" for a composite key.
  const QString detail = message.section(QStringLiteral(": "), 1);
  switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
      QString table, column;
      // Only the first listed column is split, and only its table is used. For example,
      // "NORVA.T.A, NORVA.T.B" gives "NORVA.T.A", so the table is "NORVA.T" and the text reads
      // (NORVA.T).
      splitColumn(detail.section(QStringLiteral(", "), 0, 0), table, column);
      return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(constraintOwner(table));
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
      QString table, column;
      splitColumn(detail, table, column);
      // The table part is split again so each piece is quoted: "S.T.C" gives "S"."T"."C".
      // SkipEmptyParts drops the empty table of an unqualified column, leaving just "C".
      QStringList parts = table.split(QLatin1Char('.'), Qt::SkipEmptyParts);
      parts << column;
      for (QString& part : parts) part = QLatin1Char('"') + part + QLatin1Char('"');
      return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(parts.join(QLatin1Char('.')));
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      // The message is not read here. The statement kind picks the direction: a delete means
      // children remain, and anything else means a missing parent. The name shown is the target
      // table.
      if (kind == StatementKind::Delete) {
        return QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found")
            .arg(constraintOwner(target));
      }
      return QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found")
          .arg(constraintOwner(target));
    case SQLITE_CONSTRAINT_CHECK:
      return QStringLiteral("ORA-02290: check constraint (%1) violated").arg(constraintOwner(target));
    default:
      return QString();
  }
}

// Rules are tried in list order and the first match wins. The specific "unrecognized token" rule
// must stay ahead of the catch-all syntax rule, which also matches it. The list is a
// function-local static built once, on first use.
QString translateMessage(const QString& message) {
  struct Rule {
    QRegularExpression pattern;
    std::function<QString(const QRegularExpressionMatch&)> text;
  };
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> r;
    auto fixed = [](const char* text) {
      return [text](const QRegularExpressionMatch&) { return QString::fromUtf8(text); };
    };
    r.push_back({QRegularExpression(QStringLiteral("^no such table: ")), fixed(ora::kTableNotFound)});
    r.push_back({QRegularExpression(QStringLiteral("^no such column: (.+)$")),
                 [](const QRegularExpressionMatch& m) { return InvalidIdentifier(m.captured(1)); }});
    // Package functions are registered under flat names: SCHEMA__PACKAGE__FUNCTION.
    r.push_back({QRegularExpression(QStringLiteral("^no such function: (.+)$")),
                 [](const QRegularExpressionMatch& m) {
                   // For example, "no such function: s__p__f" becomes ORA-00904: "S"."P"."F".
                   return InvalidIdentifier(m.captured(1).replace(QStringLiteral("__"), QStringLiteral(".")));
                 }});
    r.push_back({QRegularExpression(QStringLiteral("^wrong number of arguments to function")),
                 fixed("ORA-00909: invalid number of arguments")});
    r.push_back({QRegularExpression(QStringLiteral("^ambiguous column name: ")),
                 fixed("ORA-00918: column ambiguously defined")});
    r.push_back({QRegularExpression(QStringLiteral("^misuse of (?:aggregate|window)")),
                 fixed("ORA-00934: group function is not allowed here")});
    r.push_back({QRegularExpression(QStringLiteral("^sub-select returns \\d+ columns")),
                 fixed("ORA-00913: too many values")});
    r.push_back({QRegularExpression(QStringLiteral("^table .+ has (\\d+) columns but (\\d+) values")),
                 [](const QRegularExpressionMatch& m) {
                   // Here the columns come first: 3 columns with 2 values makes the first capture
                   // larger and gives ORA-00947. Any other pair gives ORA-00913.
                   return m.captured(1).toInt() > m.captured(2).toInt()
                              ? QStringLiteral("ORA-00947: not enough values")
                              : QStringLiteral("ORA-00913: too many values");
                 }});
    r.push_back({QRegularExpression(QStringLiteral("^(\\d+) values for (\\d+) columns")),
                 [](const QRegularExpressionMatch& m) {
                   // This message puts values first, so the comparison is flipped: "2 values for 3
                   // columns" gives ORA-00947.
                   return m.captured(1).toInt() < m.captured(2).toInt()
                              ? QStringLiteral("ORA-00947: not enough values")
                              : QStringLiteral("ORA-00913: too many values");
                 }});
    r.push_back(
        {QRegularExpression(QStringLiteral("^(?:parser stack overflow|Expression tree is too large)")),
         [](const QRegularExpressionMatch&) { return TooDeeplyNested(); }});
    r.push_back({QRegularExpression(QStringLiteral("^too many arguments on function")),
                 fixed("ORA-00939: too many arguments for function")});
    r.push_back(
        {QRegularExpression(QStringLiteral("^unrecognized token")), fixed("ORA-00911: invalid character")});
    r.push_back({QRegularExpression(QStringLiteral("do not have the same number of result columns")),
                 fixed("ORA-01789: query block has incorrect number of result columns")});
    // This is the last resort for parse errors. The whole SQLite message is kept in brackets after
    // ORA-00933.
    r.push_back(
        {QRegularExpression(QStringLiteral("^.*(?:syntax error|incomplete input|unrecognized token).*$")),
         [](const QRegularExpressionMatch& m) {
           return QStringLiteral("ORA-00933: SQL command not properly ended (%1)").arg(m.captured(0));
         }});
    return r;
  }();
  for (const Rule& rule : rules) {
    const QRegularExpressionMatch match = rule.pattern.match(message);
    if (match.hasMatch()) return rule.text(match);
  }
  return QString();
}

}  // namespace

QString TranslateError(sqlite3* db, int resultCode, StatementKind kind, const QString& targetTable) {
  const QString message = QString::fromUtf8(sqlite3_errmsg(db));
  // Texts raised through sqlite3_result_error by the registered functions already carry an ORA
  // code and are not wrapped again.
  if (message.startsWith(QLatin1String("ORA-"))) return message;
  const int primary = resultCode & 0xff;
  if (primary == SQLITE_CONSTRAINT) {
    // An extended code the translator does not handle yields an empty text and falls through to
    // the message rules.
    const QString text = translateConstraint(sqlite3_extended_errcode(db), message, kind, targetTable);
    if (!text.isEmpty()) return text;
  }
  // Both lock conditions give the same Oracle busy text. FileErrorText words the same busy code
  // differently and is a separate path.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    return QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
  }
  if (primary == SQLITE_INTERRUPT)
    return QStringLiteral("ORA-01013: user requested cancel of current operation");
  if (primary == SQLITE_MISMATCH) return QStringLiteral("ORA-00932: inconsistent datatypes");
  const QString translated = translateMessage(message);
  if (!translated.isEmpty()) return translated;
  // The fallback keeps both the numeric result code and SQLite's own message, so nothing of the
  // original failure is lost.
  return QStringLiteral("ORA-00600: internal error code, arguments: [sqlite %1], [%2]")
      .arg(resultCode)
      .arg(message);
}

}  // namespace db::sqlite
