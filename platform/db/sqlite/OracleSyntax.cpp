#include "platform/db/sqlite/OracleSyntax.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleErrors.h"

#include <QSet>

namespace db::sqlite {

namespace {

[[noreturn]] void fail(const char* text) { throw EDatabaseError(QString::fromUtf8(text)); }

// SQLite keywords that Oracle reads as ordinary names (an alias, a column).
bool isSqliteOnlyKeyword(const QString& word) {
  static const QSet<QString> words = {
      QStringLiteral("GLOB"),     QStringLiteral("REGEXP"),  QStringLiteral("MATCH"),
      QStringLiteral("ISNULL"),   QStringLiteral("NOTNULL"), QStringLiteral("LIMIT"),
      QStringLiteral("OFFSET"),   QStringLiteral("COLLATE"), QStringLiteral("INDEXED"),
      QStringLiteral("FILTER"),   QStringLiteral("TRUE"),    QStringLiteral("FALSE"),
      QStringLiteral("CONFLICT"), QStringLiteral("WINDOW"),  QStringLiteral("MATERIALIZED"),
  };
  return words.contains(word);
}

bool isSqliteOnlyFunction(const QString& name) {
  static const QSet<QString> names = {
      QStringLiteral("CHANGES"),
      QStringLiteral("CHAR"),
      QStringLiteral("FORMAT"),
      QStringLiteral("GLOB"),
      QStringLiteral("HEX"),
      QStringLiteral("IFNULL"),
      QStringLiteral("IIF"),
      QStringLiteral("LAST_INSERT_ROWID"),
      QStringLiteral("LIKE"),
      QStringLiteral("LIKELIHOOD"),
      QStringLiteral("LIKELY"),
      QStringLiteral("LOAD_EXTENSION"),
      QStringLiteral("PRINTF"),
      QStringLiteral("QUOTE"),
      QStringLiteral("RANDOM"),
      QStringLiteral("RANDOMBLOB"),
      QStringLiteral("SQLITE_COMPILEOPTION_GET"),
      QStringLiteral("SQLITE_COMPILEOPTION_USED"),
      QStringLiteral("SQLITE_OFFSET"),
      QStringLiteral("SQLITE_SOURCE_ID"),
      QStringLiteral("SQLITE_VERSION"),
      QStringLiteral("TOTAL_CHANGES"),
      QStringLiteral("TYPEOF"),
      QStringLiteral("UNICODE"),
      QStringLiteral("UNLIKELY"),
      QStringLiteral("ZEROBLOB"),
      QStringLiteral("SUBSTRING"),
      QStringLiteral("UNIXEPOCH"),
      QStringLiteral("DATE"),
      QStringLiteral("TIME"),
      QStringLiteral("DATETIME"),
      QStringLiteral("JULIANDAY"),
      QStringLiteral("STRFTIME"),
      QStringLiteral("TIMEDIFF"),
      QStringLiteral("TOTAL"),
      QStringLiteral("GROUP_CONCAT"),
      QStringLiteral("STRING_AGG"),
      QStringLiteral("OCTET_LENGTH"),
      QStringLiteral("CEILING"),
      QStringLiteral("DEGREES"),
      QStringLiteral("RADIANS"),
      QStringLiteral("LOG10"),
      QStringLiteral("LOG2"),
      QStringLiteral("PI"),
      QStringLiteral("POW"),
      QStringLiteral("ACOSH"),
      QStringLiteral("ASINH"),
      QStringLiteral("ATANH"),
      QStringLiteral("HIGHLIGHT"),
      QStringLiteral("SNIPPET"),
      QStringLiteral("BM25"),
      QStringLiteral("MATCHINFO"),
      QStringLiteral("OFFSETS"),
      QStringLiteral("FTS3_TOKENIZER"),
  };
  return names.contains(name) || name.startsWith(QLatin1String("JSON")) ||
         name.startsWith(QLatin1String("SQLITE_"));
}

bool nextIsSymbol(const Nodes& seq, int i, QStringView symbol) {
  const int next = NextSignificant(seq, i + 1);
  return next >= 0 && seq[next].isSymbol(symbol);
}

// The next node written against this one, without a blank or comment between.
const Node* adjacent(const Nodes& seq, int i) {
  return i + 1 < int(seq.size()) && seq[i + 1].kind == Node::Kind::Token ? &seq[i + 1] : nullptr;
}

void checkSymbol(const Nodes& seq, int i) {
  const Node& node = seq[i];
  // SQLite reads $name and #name as parameters (#name only in some builds).
  if (node.isSymbol(u"$") || node.isSymbol(u"#")) fail("ORA-00911: invalid character");
  // ==, <<, >> and -> / ->> are SQLite operators; Oracle sees two operators in a row.
  if ((node.isSymbol(u"=") && nextIsSymbol(seq, i, u"=")) ||
      (node.isSymbol(u"<") && nextIsSymbol(seq, i, u"<")) ||
      (node.isSymbol(u">") && nextIsSymbol(seq, i, u">")) ||
      (node.isSymbol(u"-") && nextIsSymbol(seq, i, u">"))) {
    fail("ORA-00936: missing expression");
  }
}

void checkWord(const Nodes& seq, int i) {
  const Node& node = seq[i];
  const int next = NextSignificant(seq, i + 1);
  if (node.isWord(u"IS")) {
    // Oracle takes IS NULL and IS NOT NULL; SQLite also IS <any value>, IS TRUE, IS DISTINCT FROM.
    const int null = next >= 0 && seq[next].isWord(u"NOT") ? NextSignificant(seq, next + 1) : next;
    if (null < 0 || !seq[null].isWord(u"NULL")) fail("ORA-00908: missing NULL keyword");
  }
  if (node.isWord(u"IN") && next >= 0 && seq[next].kind == Node::Kind::Parens &&
      NextSignificant(seq[next].children, 0) < 0) {
    fail("ORA-00936: missing expression");
  }
  if (node.isWord(u"INSERT") && !(next >= 0 && seq[next].isWord(u"INTO"))) {
    fail("ORA-00925: missing INTO keyword");  // INSERT OR REPLACE, INSERT ALL, ...
  }
  // x'41' is a blob to SQLite; Oracle reads a name followed by a literal.
  const Node* after = adjacent(seq, i);
  if (node.token.text == QLatin1String("X") && after && after->isToken(TokenKind::String)) {
    fail("ORA-00933: SQL command not properly ended");
  }
}

}  // namespace

bool AdaptOracleToken(Nodes& seq, int i) {
  const Node& node = seq[i];
  switch (node.token.kind) {
    case TokenKind::Symbol:
      checkSymbol(seq, i);
      return false;
    case TokenKind::Number: {
      // Oracle reads "1x" as the number 1 and the alias X, "1d"/"1f" as a binary
      // number; SQLite refuses the first and would read 0x1F as hexadecimal.
      const Node* after = adjacent(seq, i);
      if (!after || !after->isToken(TokenKind::Word)) return false;
      if (after->token.text == QLatin1String("D") || after->token.text == QLatin1String("F")) {
        seq[i + 1] = Node::raw(QString());
      } else {
        seq.insert(seq.begin() + i + 1, Node::raw(QStringLiteral(" ")));
      }
      return true;
    }
    case TokenKind::Word:
      checkWord(seq, i);
      if (!isSqliteOnlyKeyword(node.token.text)) return false;
      seq[i] = Node::raw(QuoteName(node.token.text));
      return true;
    default:
      return false;
  }
}

void RejectSqliteOnlyCall(const Nodes& seq, int name, int args) {
  const Node& function = seq[name];
  if (!function.isToken(TokenKind::Word)) return;
  const int before = PrevSignificant(seq, name);
  if (before >= 0 && seq[before].isWord(u"AS")) return;  // a type: CAST(x AS CHAR(10))
  if (isSqliteOnlyFunction(function.token.text)) throw EDatabaseError(InvalidIdentifier(function.token.text));
  if (function.isWord(u"MIN") || function.isWord(u"MAX")) {
    const Nodes& inner = seq[args].children;
    if (SplitList(inner, 0, int(inner.size())).size() > 1) fail("ORA-00909: invalid number of arguments");
  }
}

}  // namespace db::sqlite
