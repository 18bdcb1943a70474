// The kind of value an expression gives (number, text, date), as far as its text and the
// declared types of the columns it names tell; anything the text leaves in doubt is
// Unknown. Used where Oracle's answer depends on the kinds compared.
#include "platform/db/sqlite/QueryRewriter.h"

namespace db::sqlite {

namespace {

bool isArithmetic(const Node& node) {
  return node.isSymbol(u"+") || node.isSymbol(u"-") || node.isSymbol(u"*") || node.isSymbol(u"/");
}

// Functions whose result has a kind of its own.
ValueKind functionKind(const QString& name) {
  static const QSet<QString> numbers = {QStringLiteral("TO_NUMBER"), QStringLiteral("ABS"),
                                        QStringLiteral("SIGN"),      QStringLiteral("MOD"),
                                        QStringLiteral("LENGTH"),    QStringLiteral("INSTR"),
                                        QStringLiteral("COUNT"),     QStringLiteral("SUM"),
                                        QStringLiteral("AVG"),       QStringLiteral("FLOOR"),
                                        QStringLiteral("CEIL"),      QStringLiteral("POWER"),
                                        QStringLiteral("ORA$DIV"),   QStringLiteral("ORA$TO_NUMBER_COL")};
  static const QSet<QString> texts = {
      QStringLiteral("TO_CHAR"),        QStringLiteral("SUBSTR"),  QStringLiteral("UPPER"),
      QStringLiteral("LOWER"),          QStringLiteral("INITCAP"), QStringLiteral("LPAD"),
      QStringLiteral("RPAD"),           QStringLiteral("TRIM"),    QStringLiteral("LTRIM"),
      QStringLiteral("RTRIM"),          QStringLiteral("REPLACE"), QStringLiteral("ORA$CONCAT"),
      QStringLiteral("ORA$TO_TEXT_COL")};
  if (numbers.contains(name)) return ValueKind::Number;
  if (texts.contains(name)) return ValueKind::Text;
  if (name == QLatin1String("TO_DATE") || name == QLatin1String("ORA$TO_DATE_COL")) return ValueKind::Date;
  return ValueKind::Unknown;
}

// Functions whose result has the kind of one of their arguments: its position, or -1.
int kindFromArgument(const QString& name) {
  static const QSet<QString> first = {QStringLiteral("NVL"),   QStringLiteral("MIN"),
                                      QStringLiteral("MAX"),   QStringLiteral("ROUND"),
                                      QStringLiteral("TRUNC"), QStringLiteral("GREATEST"),
                                      QStringLiteral("LEAST"), QStringLiteral("COALESCE")};
  if (first.contains(name)) return 0;
  if (name == QLatin1String("NVL2")) return 1;
  return -1;
}

// Text the adapter wrote: the helpers whose kind is known.
ValueKind rawKind(const QString& text) {
  if (text == QLatin1String("SYSDATE()") || text.startsWith(QLatin1String("TO_DATE(")))
    return ValueKind::Date;
  const qsizetype open = text.indexOf(QLatin1Char('('));
  if (open <= 0 || !text.endsWith(QLatin1Char(')'))) return ValueKind::Unknown;
  const ValueKind kind = functionKind(text.left(open));
  // A helper of the adapter is one call over the whole text, never a call followed by more.
  return text.left(open).startsWith(QLatin1String("ORA$")) ? kind : ValueKind::Unknown;
}

}  // namespace

ValueKind QueryRewriter::kindOf(const Nodes& seq, int first, int last, const Levels& levels) const {
  std::vector<int> at;
  for (int k = first; k <= last; ++k) {
    if (seq[k].significant()) at.push_back(k);
  }
  if (at.empty()) return ValueKind::Unknown;
  bool arithmetic = false;
  for (const int k : at) {
    if (seq[k].isSymbol(u"||")) return ValueKind::Text;
    arithmetic = arithmetic || isArithmetic(seq[k]);
  }
  if (!arithmetic) return primaryKind(seq, at, levels);
  // Arithmetic on numbers, or on texts Oracle reads as numbers, gives a number; with a date
  // or an operand in doubt it may give a date.
  std::vector<int> operand;
  const auto operandIsNumeric = [&] {
    if (operand.empty()) return true;  // a sign
    const ValueKind kind = primaryKind(seq, operand, levels);
    return kind == ValueKind::Number || kind == ValueKind::Text;
  };
  for (const int k : at) {
    if (!isArithmetic(seq[k])) {
      operand.push_back(k);
      continue;
    }
    if (!operandIsNumeric()) return ValueKind::Unknown;
    operand.clear();
  }
  return operand.empty() || !operandIsNumeric() ? ValueKind::Unknown : ValueKind::Number;
}

ValueKind QueryRewriter::primaryKind(const Nodes& seq, const std::vector<int>& at,
                                     const Levels& levels) const {
  const Node& head = seq[at[0]];
  if (at.size() == 1) {
    switch (head.kind) {
      case Node::Kind::Parens:
        return IsSubquery(head) ? ValueKind::Unknown
                                : kindOf(head.children, 0, int(head.children.size()) - 1, levels);
      case Node::Kind::Case:
        return ValueKind::Unknown;
      case Node::Kind::Raw:
        return rawKind(head.token.text);
      case Node::Kind::Token:
        break;
    }
    if (head.isToken(TokenKind::Number)) return ValueKind::Number;
    if (head.isToken(TokenKind::String)) return ValueKind::Text;
    if (head.isWord(u"NULL") || (head.isToken(TokenKind::Word) && IsKeyword(head.token.text)))
      return ValueKind::Unknown;
    if (head.isName()) return columnKind(QString(), head.name(), levels);
    return ValueKind::Unknown;
  }
  if (at.size() == 3 && head.isName() && seq[at[1]].isSymbol(u".") && seq[at[2]].isName())
    return columnKind(head.name(), seq[at[2]].name(), levels);
  if (at.size() == 2 && head.isToken(TokenKind::Word) && seq[at[1]].kind == Node::Kind::Parens) {
    const QString name = head.token.text.toUpper();
    const ValueKind kind = functionKind(name);
    if (kind != ValueKind::Unknown) return kind;
    const int argument = kindFromArgument(name);
    const Nodes& arguments = seq[at[1]].children;
    const std::vector<NodeRange> items = SplitList(arguments, 0, int(arguments.size()));
    if (argument < 0 || argument >= int(items.size())) return ValueKind::Unknown;
    const ValueKind result = kindOf(arguments, items[argument].first, items[argument].last, levels);
    const bool rounds = name == QLatin1String("ROUND") || name == QLatin1String("TRUNC");
    return rounds && result == ValueKind::Text ? ValueKind::Number : result;
  }
  return ValueKind::Unknown;
}

// A column is looked for level by level from the innermost, as SQL resolves it; a level
// whose sources are not all known yet, or that reads a query or table function for which
// the column may stand, leaves it in doubt.
ValueKind QueryRewriter::columnKind(const QString& alias, const QString& column, const Levels& levels) const {
  for (const Sources* level : levels) {
    if (!level->complete) return ValueKind::Unknown;
    if (!alias.isEmpty()) {
      if (level->others.contains(alias)) return ValueKind::Unknown;
      const auto table = level->tables.constFind(alias);
      if (table != level->tables.constEnd()) return declaredKind(table.value(), column);
      continue;
    }
    int found = 0;
    ValueKind kind = ValueKind::Unknown;
    for (auto table = level->tables.constBegin(); table != level->tables.constEnd(); ++table) {
      for (const TableColumn& c : columns(table.value())) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0) continue;
        ++found;
        kind = KindOfDeclaration(c.declaredType);
      }
    }
    if (found == 1 && level->others.isEmpty() && !level->unnamed) return kind;
    if (found > 0 || !level->others.isEmpty() || level->unnamed) return ValueKind::Unknown;
  }
  return ValueKind::Unknown;
}

ValueKind QueryRewriter::declaredKind(const QString& sqliteTable, const QString& column) const {
  for (const TableColumn& c : columns(sqliteTable)) {
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return KindOfDeclaration(c.declaredType);
  }
  return ValueKind::Unknown;
}

const std::vector<TableColumn>& QueryRewriter::columns(const QString& sqliteTable) const {
  auto found = tableColumns_.find(sqliteTable);
  if (found == tableColumns_.end()) found = tableColumns_.insert(sqliteTable, columns_(sqliteTable));
  return found.value();
}

QueryRewriter::Levels QueryRewriter::levelsInSight() const {
  Levels levels;
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) levels.push_back(&(*scope)->sources);
  return levels;
}

}  // namespace db::sqlite
