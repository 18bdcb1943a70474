// The passes QueryRewriter runs over one level of a statement once its names are
// resolved: operators, null ordering, the scalar subquery guard, column conversions on
// INSERT/UPDATE and the names of unaliased result columns.
#include "platform/db/sqlite/QueryRewriter.h"

#include "platform/db/DatabaseError.h"

#include <QHash>
#include <QRegularExpression>

namespace db::sqlite {

namespace {

// Replaces seq[first..last] with a single Raw node holding `text`, so later passes see the
// rewritten span as one primary. An empty range (last < first) means there was no operand at all,
// which becomes ORA-00936.
void replaceWith(Nodes& seq, int first, int last, const QString& text) {
  if (last < first) throw EDatabaseError(QStringLiteral("ORA-00936: missing expression"));
  seq.erase(seq.begin() + first, seq.begin() + last + 1);
  seq.insert(seq.begin() + first, Node::raw(text));
}

// The range is rendered into the argument text before replaceWith erases it. For example, the
// nodes of `x + 1` become one Raw node `ORA$TO_NUMBER_COL(x + 1)`.
void wrap(Nodes& seq, const NodeRange& r, const QString& function) {
  replaceWith(seq, r.first, r.last,
              function + QLatin1Char('(') + Render(seq, r.first, r.last) + QLatin1Char(')'));
}

// COUNT(*) OVER () sees every row the subquery yields, so a second row calls ORA$RAISE with 1427
// instead of returning a value. A subquery with no rows yields no row here either.
QString scalarGuard(const QString& expression) {
  return QStringLiteral("CASE WHEN COUNT(*) OVER () > 1 THEN ORA$RAISE(1427) ELSE %1 END").arg(expression);
}

// The same guard as an aggregate over the subquery's rows: no window, so no temporary
// table per evaluation. No row gives null without evaluating the expression, as a
// subquery without rows does; one row gives the expression on that row.
QString plainScalarGuard(const QString& expression) {
  return QStringLiteral("CASE WHEN COUNT(*) > 1 THEN ORA$RAISE(1427) WHEN COUNT(*) = 1 THEN %1 END")
      .arg(expression);
}

// A subquery the aggregate guard keeps the meaning of: one SELECT over its FROM and WHERE,
// nothing that groups, aggregates, orders, limits or numbers its rows. Judged on the
// translated text, nested subqueries included, so anything doubtful keeps the window guard.
bool isPlainSubquery(const QString& translated) {
  // This is a whole-word, case-insensitive search over the entire text, string literals and names
  // included. A literal such as 'sum' or a column named total therefore also counts as grouping,
  // and the subquery keeps the window guard.
  static const QRegularExpression grouping(
      QStringLiteral("\\b(?:GROUP|HAVING|ORDER|LIMIT|OFFSET|FETCH|ROWNUM|DISTINCT|UNIQUE|UNION|INTERSECT|"
                     "EXCEPT|MINUS|WINDOW|OVER|WITH|COUNT|SUM|AVG|MIN|MAX|TOTAL|GROUP_CONCAT|STRING_AGG|"
                     "STDDEV|MEDIAN|LISTAGG|VARIANCE)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return !grouping.match(translated).hasMatch();
}

// --- operands of || and / -------------------------------------------------------------

bool startsPrimary(const Node& node) {
  // Raw nodes (text from earlier rewrites), brackets and CASE count as operands. A word counts
  // only when it is not a keyword, so SELECT, FROM or AND end the operand scan.
  switch (node.kind) {
    case Node::Kind::Raw:
    case Node::Kind::Parens:
    case Node::Kind::Case:
      return true;
    case Node::Kind::Token:
      switch (node.token.kind) {
        case TokenKind::String:
        case TokenKind::Number:
        case TokenKind::Bind:
        case TokenKind::QuotedName:
          return true;
        case TokenKind::Word:
          return !IsKeyword(node.token.text);
        default:
          return false;
      }
  }
  return false;
}

// Last node of the primary starting at i: a name (dotted), a call with its arguments and
// window, a literal, a bracket or a CASE.
int primaryEnd(const Nodes& seq, int i) {
  // Extends a name over dots (t.a, s.t.*). Then, for a name or a Raw node, it takes the following
  // parentheses as call arguments and an OVER (...) window after them. For example, `SUM(x) OVER
  // (PARTITION BY y)` ends at the window's Parens.
  int last = i;
  if (seq[i].isName()) {
    for (;;) {
      const int dot = NextSignificant(seq, last + 1);
      if (dot < 0 || !seq[dot].isSymbol(u".")) break;
      const int part = NextSignificant(seq, dot + 1);
      if (part < 0 || !(seq[part].isName() || seq[part].isSymbol(u"*"))) break;
      last = part;
    }
  }
  if (seq[i].isName() || seq[i].kind == Node::Kind::Raw) {
    const int args = NextSignificant(seq, last + 1);
    if (args >= 0 && seq[args].kind == Node::Kind::Parens) {
      last = args;
      const int over = NextSignificant(seq, last + 1);
      const int window = over >= 0 ? NextSignificant(seq, over + 1) : -1;
      if (over >= 0 && seq[over].isWord(u"OVER") && window >= 0 && seq[window].kind == Node::Kind::Parens) {
        last = window;
      }
    }
  }
  return last;
}

// A factor: unary signs and a primary. Returns its last node or -1.
int factorEnd(const Nodes& seq, int i) {
  while (i >= 0 && (seq[i].isSymbol(u"+") || seq[i].isSymbol(u"-"))) i = NextSignificant(seq, i + 1);
  // After any run of + and - signs there must be a primary. `- -3` is one factor, while `- AND`
  // gives -1.
  if (i < 0 || !startsPrimary(seq[i])) return -1;
  return primaryEnd(seq, i);
}

// Indices of a factor's first and last node in the level's sequence.
struct Operand {
  int first, last;
};
struct Term {
  std::vector<Operand> factors;
  // Holds operators.size() == factors.size() - 1, and operators[k-1] joins factors[k-1] and
  // factors[k].
  std::vector<QString> operators;  // "*" or "/" before factors[1..]
  int last() const { return factors.back().last; }
};
struct Chain {
  // Terms joined by + - ||, the single precedence level that renderChain evaluates left to right.
  std::vector<Term> terms;
  std::vector<QString> operators;  // "+", "-" or "||" before terms[1..]
  // Becomes true once any / or || appears in the chain. Chains with neither are left untouched.
  bool needsRewrite = false;
};

// Reads factors joined by * or / for as long as a factor follows the operator. A trailing operator
// with no factor stays outside the term. `divides` is only ever set, never cleared, so the flag is
// shared across all of a chain's terms.
bool parseTerm(const Nodes& seq, int i, Term& term, bool& divides) {
  int end = factorEnd(seq, i);
  if (end < 0) return false;
  term.factors.push_back({i, end});
  for (;;) {
    const int op = NextSignificant(seq, end + 1);
    if (op < 0 || !(seq[op].isSymbol(u"*") || seq[op].isSymbol(u"/"))) break;
    const int start = NextSignificant(seq, op + 1);
    const int factor = start < 0 ? -1 : factorEnd(seq, start);
    if (factor < 0) break;
    term.operators.push_back(seq[op].token.text);
    term.factors.push_back({start, factor});
    divides = divides || seq[op].isSymbol(u"/");
    end = factor;
  }
  return true;
}

// Returns false when no factor starts at i. Otherwise the chain holds at least one term, and it
// stops before the first + - || that has no term after it.
bool parseChain(const Nodes& seq, int i, Chain& chain) {
  Term first;
  if (!parseTerm(seq, i, first, chain.needsRewrite)) return false;
  chain.terms.push_back(std::move(first));
  for (;;) {
    const int op = NextSignificant(seq, chain.terms.back().last() + 1);
    if (op < 0 || !(seq[op].isSymbol(u"+") || seq[op].isSymbol(u"-") || seq[op].isSymbol(u"||"))) break;
    const int start = NextSignificant(seq, op + 1);
    Term term;
    if (start < 0 || !parseTerm(seq, start, term, chain.needsRewrite)) break;
    chain.operators.push_back(seq[op].token.text);
    chain.needsRewrite = chain.needsRewrite || seq[op].isSymbol(u"||");
    chain.terms.push_back(std::move(term));
  }
  return true;
}

// Left-associative. With `a * b / c`, the text "a" becomes "a * b" and then "ORA$DIV(a * b, c)".
// With `a / b * c`, the result is "ORA$DIV(a, b) * c".
QString renderTerm(const Nodes& seq, const Term& term) {
  QString text = Render(seq, term.factors[0].first, term.factors[0].last);
  for (size_t k = 1; k < term.factors.size(); ++k) {
    const QString factor = Render(seq, term.factors[k].first, term.factors[k].last);
    text = term.operators[k - 1] == QLatin1String("/") ? QStringLiteral("ORA$DIV(%1, %2)").arg(text, factor)
                                                       : text + QStringLiteral(" * ") + factor;
  }
  return text;
}

// Left to right, as Oracle evaluates + - || (one precedence level).
QString renderChain(const Nodes& seq, const Chain& chain) {
  // Consecutive || terms are collected into one ORA$CONCAT call, and a + or - folds what was
  // collected first. For `a || b || c + 1` this gives "ORA$CONCAT(a, b, c) + 1". For `a + b || c`
  // it gives "ORA$CONCAT(a + b, c)".
  QString text = renderTerm(seq, chain.terms[0]);
  QStringList concat;
  auto flush = [&] {
    if (!concat.isEmpty()) text = QStringLiteral("ORA$CONCAT(%1)").arg(concat.join(QStringLiteral(", ")));
    concat.clear();
  };
  for (size_t k = 1; k < chain.terms.size(); ++k) {
    const QString term = renderTerm(seq, chain.terms[k]);
    if (chain.operators[k - 1] == QLatin1String("||")) {
      if (concat.isEmpty()) concat << text;
      if (concat.size() == 100) flush();  // SQLite takes at most 127 arguments: nest
      if (concat.isEmpty()) concat << text;
      concat << term;
    } else {
      flush();
      text += QLatin1Char(' ') + chain.operators[k - 1] + QLatin1Char(' ') + term;
    }
  }
  flush();
  return text;
}

bool isDateWord(const Node& node) {
  return node.isWord(u"SYSDATE") || node.isWord(u"CURRENT_DATE") || node.isWord(u"SYSTIMESTAMP") ||
         node.isWord(u"CURRENT_TIMESTAMP");
}

// SYSDATE, TO_DATE(...), TRUNC/ROUND(SYSDATE or TO_DATE ...), optionally +/- a number.
bool isDateExpression(const Nodes& seq, int first, int last) {
  // The head must be a date word, TO_DATE(...), or TRUNC/ROUND whose first argument starts with a
  // date word or TO_DATE. Anything after the head must be exactly an operator and a number literal
  // ending at `last`. `SYSDATE + 1` qualifies; `SYSDATE + x` and `SYSDATE + 1 + 1` do not.
  const Node& head = seq[first];
  int end = first;
  if (isDateWord(head)) {
    end = first;
  } else {
    const int args = NextSignificant(seq, first + 1);
    if (args < 0 || seq[args].kind != Node::Kind::Parens) return false;
    if (head.isWord(u"TRUNC") || head.isWord(u"ROUND")) {
      const Nodes& inner = seq[args].children;
      const int arg = NextSignificant(inner, 0);
      if (arg < 0 || !(isDateWord(inner[arg]) || inner[arg].isWord(u"TO_DATE"))) return false;
    } else if (!head.isWord(u"TO_DATE")) {
      return false;
    }
    end = args;
  }
  if (end == last) return true;
  const int op = NextSignificant(seq, end + 1);
  const int number = op < 0 ? -1 : NextSignificant(seq, op + 1);
  return number == last && (seq[op].isSymbol(u"+") || seq[op].isSymbol(u"-")) &&
         seq[number].isToken(TokenKind::Number);
}

// Maps a declared column type to its column conversion function. An Unknown kind gives an empty
// string, and callers then leave the value unwrapped.
QString coercion(const QString& declaredType) {
  switch (KindOfDeclaration(declaredType)) {
    case ValueKind::Date:
      return QStringLiteral("ORA$TO_DATE_COL");
    case ValueKind::Number:
      return QStringLiteral("ORA$TO_NUMBER_COL");
    case ValueKind::Text:
      return QStringLiteral("ORA$TO_TEXT_COL");
    case ValueKind::Unknown:
      break;
  }
  return QString();
}

// An aggregate call in nodes[first..last], outside subqueries and window functions.
bool containsAggregate(const Nodes& nodes, int first, int last) {
  // A listed name counts only when parentheses follow it and OVER does not, so `COUNT(*) OVER ()`
  // is not an aggregate here. The check descends into non-subquery brackets and CASE, so
  // `NVL(SUM(x), 0)` is found.
  static const QStringList aggregates = {
      QStringLiteral("COUNT"),  QStringLiteral("SUM"),     QStringLiteral("AVG"),
      QStringLiteral("MIN"),    QStringLiteral("MAX"),     QStringLiteral("STDDEV"),
      QStringLiteral("MEDIAN"), QStringLiteral("LISTAGG"), QStringLiteral("VARIANCE")};
  for (int i = first; i <= last; ++i) {
    const Node& n = nodes[i];
    if (n.isToken(TokenKind::Word) && aggregates.contains(n.token.text)) {
      const int args = NextSignificant(nodes, i + 1);
      const int over = args < 0 ? -1 : NextSignificant(nodes, args + 1);
      if (args >= 0 && nodes[args].kind == Node::Kind::Parens &&
          !(over >= 0 && nodes[over].isWord(u"OVER"))) {
        return true;
      }
    }
    if ((n.kind == Node::Kind::Parens && !IsSubquery(n)) || n.kind == Node::Kind::Case) {
      if (containsAggregate(n.children, 0, int(n.children.size()) - 1)) return true;
    }
  }
  return false;
}

// The parts of a plain column reference (a, t.a), or none.
QStringList columnReference(const Nodes& nodes, int first, int last) {
  // Names and dots must alternate, starting and ending with a name. `t . a` gives ["t", "a"];
  // `t.`, `a + b` and `NULL` give an empty list. Keywords are never taken as names.
  QStringList parts;
  bool expectName = true;
  for (int i = first; i <= last; ++i) {
    const Node& n = nodes[i];
    if (!n.significant()) continue;
    if (expectName && n.isName() &&
        !(n.isToken(TokenKind::Word) && (IsKeyword(n.token.text) || n.isWord(u"NULL")))) {
      parts << n.name();
    } else if (!expectName && n.isSymbol(u".")) {
    } else {
      return QStringList();
    }
    expectName = !expectName;
  }
  return expectName ? QStringList() : parts;
}

// Oracle refuses a plain column that is neither grouped nor aggregated; SQLite would
// take it from any row of the group.
void checkCore(const Nodes& seq, int from, int to, const QSet<QString>& aliases) {
  // Scans only this level's nodes, since bracketed children are not visited. The select list ends
  // at the first FROM after SELECT. The GROUP BY list ends at the first HAVING or ORDER after it,
  // or at `to`.
  int select = -1, listEnd = to, group = -1, groupEnd = to;
  bool having = false;
  for (int i = from; i < to; ++i) {
    const Node& n = seq[i];
    if (select < 0 && n.isWord(u"SELECT")) select = i;
    if (select >= 0 && listEnd == to && n.isWord(u"FROM")) listEnd = i;
    const int next = NextSignificant(seq, i + 1);
    if (n.isWord(u"GROUP") && next >= 0 && seq[next].isWord(u"BY")) group = next;
    if (group >= 0 && groupEnd == to && i > group && (n.isWord(u"HAVING") || n.isWord(u"ORDER")))
      groupEnd = i;
    having = having || n.isWord(u"HAVING");
  }
  if (select < 0) return;
  int start = NextSignificant(seq, select + 1);
  if (start >= 0 &&
      (seq[start].isWord(u"DISTINCT") || seq[start].isWord(u"UNIQUE") || seq[start].isWord(u"ALL"))) {
    ++start;
  }
  if (start < 0) return;
  const std::vector<NodeRange> items = SplitList(seq, start, listEnd);
  bool aggregated = having;
  for (const NodeRange& item : items)
    aggregated = aggregated || containsAggregate(seq, item.first, item.last);
  // Without GROUP BY, an aggregate in the list or a HAVING, SQLite's and Oracle's rules agree, so
  // there is nothing to check.
  if (group < 0 && !aggregated) return;

  QSet<QString> groupTexts, groupColumns;
  if (group >= 0) {
    for (const NodeRange& g : SplitList(seq, group + 1, groupEnd)) {
      // Grouping expressions are matched by compact text. A grouped column is also remembered by
      // its last name part, so `GROUP BY t.a` admits `a` in the list and the reverse.
      groupTexts.insert(RenderCompact(seq, g.first, g.last));
      const QStringList parts = columnReference(seq, g.first, g.last);
      if (!parts.isEmpty()) groupColumns.insert(parts.last());
    }
  }
  for (const NodeRange& item : items) {
    const int alias = ItemAlias(seq, {item.first, item.last});
    int last = alias < 0 ? item.last : PrevSignificant(seq, alias);
    if (alias >= 0 && seq[last].isWord(u"AS")) last = PrevSignificant(seq, last);
    const QStringList parts = columnReference(seq, item.first, last);
    if (parts.isEmpty()) continue;  // only plain columns are judged
    // A qualifier that names none of this query's tables or aliases is treated as a correlated
    // column of an enclosing query, which is constant within each group.
    if (parts.size() > 1 && !aliases.contains(parts[parts.size() - 2])) continue;  // an outer query's column
    if (groupTexts.contains(RenderCompact(seq, item.first, last)) || groupColumns.contains(parts.last()))
      continue;
    // The same plain column gets a different code depending on whether GROUP BY is present,
    // matching Oracle's two messages.
    throw EDatabaseError(group >= 0 ? QStringLiteral("ORA-00979: not a GROUP BY expression")
                                    : QStringLiteral("ORA-00937: not a single-group group function"));
  }
}

}  // namespace

// Tests are substring tests and run in order, so date wins over number and number over text. For
// example, TIMESTAMP gives Date, NUMBER(10,2) gives Number, VARCHAR2(20) gives Text, and an empty
// declaration gives Unknown.
ValueKind KindOfDeclaration(const QString& declaredType) {
  const QString t = declaredType.toUpper();
  if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return ValueKind::Date;
  for (const char* number : {"INT", "REAL", "FLOA", "DOUB", "NUM", "DEC"}) {
    if (t.contains(QLatin1String(number))) return ValueKind::Number;
  }
  for (const char* text : {"CHAR", "TEXT", "CLOB"}) {
    if (t.contains(QLatin1String(text))) return ValueKind::Text;
  }
  return ValueKind::Unknown;
}

SelectList FindSelectList(const Nodes& seq) { return FindSelectList(seq, 0, int(seq.size())); }

// `compound` is set by a set operator anywhere in the range. `select` is the first SELECT. The
// items run from after DISTINCT/UNIQUE/ALL up to the first FROM of this level, or to `to`. Without
// a SELECT, `items` stays empty.
SelectList FindSelectList(const Nodes& seq, int from, int to) {
  SelectList list;
  for (int i = from; i < to; ++i) {
    const Node& n = seq[i];
    if (n.isWord(u"UNION") || n.isWord(u"INTERSECT") || n.isWord(u"EXCEPT") || n.isWord(u"MINUS")) {
      list.compound = true;
    }
    if (list.select < 0 && n.isWord(u"SELECT")) list.select = i;
  }
  if (list.select < 0) return list;
  int start = NextSignificant(seq, list.select + 1);
  if (start >= 0 && (seq[start].isWord(u"DISTINCT") || seq[start].isWord(u"UNIQUE"))) {
    list.distinct = true;
    start = NextSignificant(seq, start + 1);
  } else if (start >= 0 && seq[start].isWord(u"ALL")) {
    start = NextSignificant(seq, start + 1);
  }
  if (start < 0 || start >= to) return list;
  int end = start;
  while (end < to && !seq[end].isWord(u"FROM")) ++end;
  for (const NodeRange& r : SplitList(seq, start, end)) list.items.push_back({r.first, r.last});
  return list;
}

// The last node must be a non-keyword name. The significant node before it decides: AS means an
// alias, a symbol means a dotted name or an operand, and a keyword means no alias. Any other node
// means an implicit alias, as in `a b` or `f(x) y`. A single-node item never has an alias.
int ItemAlias(const Nodes& seq, const SelectList::Item& item) {
  const Node& last = seq[item.last];
  if (!last.isName() || (last.isToken(TokenKind::Word) && IsKeyword(last.token.text))) return -1;
  const int prev = PrevSignificant(seq, item.last);
  if (prev < item.first) return -1;
  const Node& p = seq[prev];
  if (p.isWord(u"AS")) {
    // SELECT AS x: an alias with no expression before it.
    if (prev == item.first) throw EDatabaseError(QStringLiteral("ORA-00936: missing expression"));
    return item.last;
  }
  if (p.isToken(TokenKind::Symbol)) return -1;  // "." of a dotted name, or an operator
  if (p.isToken(TokenKind::Word) && IsKeyword(p.token.text)) return -1;
  return item.last;
}

// Each chain that contains / or || is replaced by one Raw node, and the loop moves past it. Other
// chains are skipped as a whole (i = last), so their inner factors are not parsed again as chains
// of their own.
void QueryRewriter::arithmetic(Nodes& seq) {
  for (int i = 0; i < int(seq.size()); ++i) {
    if (!seq[i].significant()) continue;
    Chain chain;
    if (!parseChain(seq, i, chain)) continue;
    const int last = chain.terms.back().last();
    if (chain.needsRewrite) {
      replaceWith(seq, i, last, renderChain(seq, chain));
    } else {
      i = last;
    }
  }
}

// Items are handled from last to first, so inserting text after an item does not shift the indices
// of the items still to do. `ORDER BY a DESC, b` becomes `a DESC NULLS FIRST, b NULLS LAST`. An
// item that already says NULLS is left as written.
void QueryRewriter::orderByNulls(Nodes& seq) {
  for (int i = 0; i < int(seq.size()); ++i) {
    if (!seq[i].isWord(u"ORDER")) continue;
    const int by = NextSignificant(seq, i + 1);
    if (by < 0 || !seq[by].isWord(u"BY")) continue;
    int end = by + 1;
    static const QStringList terminators = {
        QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"), QStringLiteral("FETCH"),
        QStringLiteral("FOR"),    QStringLiteral("UNION"),  QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"), QStringLiteral("MINUS"),  QStringLiteral("ROWS"),
        QStringLiteral("RANGE"),  QStringLiteral("GROUPS")};
    while (end < int(seq.size()) &&
           !(seq[end].isToken(TokenKind::Word) && terminators.contains(seq[end].token.text))) {
      ++end;
    }
    const std::vector<NodeRange> items = SplitList(seq, by + 1, end);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      bool explicitNulls = false;
      for (int k = it->first; k <= it->last; ++k) explicitNulls = explicitNulls || seq[k].isWord(u"NULLS");
      if (explicitNulls) continue;
      // Oracle sorts nulls as the largest value; SQLite as the smallest.
      const bool descending = seq[it->last].isWord(u"DESC");
      seq.insert(seq.begin() + it->last + 1,
                 Node::raw(descending ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST")));
    }
    i = end;
  }
}

// Only the first select item is guarded. A plain SELECT is guarded in place around its expression,
// with any alias kept outside the guard.
void QueryRewriter::guardScalar(Nodes& query) {
  const SelectList list = FindSelectList(query);
  if (list.select < 0 || list.items.empty()) return;
  const SelectList::Item& item = list.items.front();
  if (query[item.last].isSymbol(u"*")) return;  // SELECT *: no single column to guard
  const int alias = ItemAlias(query, item);
  const int first = NextSignificant(query, 0);
  const bool startsWithWith = first >= 0 && query[first].isWord(u"WITH");

  // DISTINCT, a set operator or WITH changes which rows the subquery yields, so those cases count
  // rows after wrapping the whole query instead.
  if (!list.compound && !list.distinct && !startsWithWith) {
    int last = alias < 0 ? item.last : PrevSignificant(query, alias);
    if (alias >= 0 && query[last].isWord(u"AS")) last = PrevSignificant(query, last);
    const QString expression = Render(query, item.first, last);
    // Otherwise the window counts the rows the subquery yields (after GROUP BY and aggregates).
    replaceWith(
        query, item.first, last,
        speed_ && isPlainSubquery(Render(query)) ? plainScalarGuard(expression) : scalarGuard(expression));
    return;
  }
  // DISTINCT, UNION, WITH: count the rows of the whole subquery.
  QString column;
  // The outer query reads the column by its alias. An alias whose text begins with "AS " is used
  // without those three characters.
  if (alias >= 0) {
    column = query[alias].token.text;
    if (column.startsWith(QLatin1String("AS "))) column = column.mid(3);
  } else {
    column = QStringLiteral("ORA$V");
    // Without an alias, the first item gets ORA$V as its name. `SELECT DISTINCT a FROM t` becomes
    // `SELECT <guard on ORA$Q.ORA$V> FROM (SELECT DISTINCT a ORA$V FROM t) ORA$Q`.
    query.insert(query.begin() + item.last + 1, Node::raw(QStringLiteral(" ORA$V")));
  }
  const QString inner = Render(query);
  query.clear();
  query.push_back(Node::raw(QStringLiteral("SELECT %1 FROM (%2) ORA$Q")
                                .arg(scalarGuard(QStringLiteral("ORA$Q.") + column), inner)));
}

// Only INSERT ... VALUES is coerced, and only when a target table is known. Column positions come
// from the table's declaration unless an explicit column list precedes VALUES.
void QueryRewriter::coerceInsert(Nodes& seq) {
  if (targetSqlite_.isEmpty()) return;
  int values = -1;
  for (int i = 0; i < int(seq.size()) && values < 0; ++i) {
    if (seq[i].isWord(u"VALUES")) values = i;
  }
  if (values < 0) return;  // INSERT ... SELECT: SQLite's affinity applies
  const std::vector<TableColumn> columns = columns_(targetSqlite_);
  QHash<QString, QString> types;
  QStringList order;
  for (const TableColumn& c : columns) {
    types.insert(c.name.toUpper(), c.declaredType);
    order << c.name.toUpper();
  }
  const int list = PrevSignificant(seq, values);
  if (list >= 0 && seq[list].kind == Node::Kind::Parens) {
    order.clear();
    for (const Node& n : seq[list].children) {
      // Only the names in the column list are taken, so the commas between them do not count as
      // positions.
      if (n.isName()) order << n.name().toUpper();
    }
  }
  for (int i = values + 1; i < int(seq.size()); ++i) {
    if (seq[i].kind != Node::Kind::Parens) continue;
    Nodes& row = seq[i].children;
    const std::vector<NodeRange> items = SplitList(row, 0, int(row.size()));
    // Items are wrapped from last to first, so each wrap, which turns a range into one node,
    // leaves earlier ranges valid. Values beyond the known columns are left unwrapped. With
    // columns (d DATE, n NUMBER), `VALUES (x, 5)` becomes `(ORA$TO_DATE_COL(x),
    // ORA$TO_NUMBER_COL(5))`.
    for (int k = int(items.size()) - 1; k >= 0; --k) {
      if (k >= order.size()) continue;
      const QString function = coercion(types.value(order[k]));
      if (!function.isEmpty()) wrap(row, items[k], function);
    }
  }
}

// The SET list runs to WHERE, to RETURNING or to the end of the statement. Each assignment splits
// at its first =, with the column being the node before it and the value running from the node
// after it to the end of the item.
void QueryRewriter::coerceSet(Nodes& seq) {
  if (targetSqlite_.isEmpty()) return;
  int set = -1, end = int(seq.size());
  for (int i = 0; i < int(seq.size()); ++i) {
    if (set < 0 && seq[i].isWord(u"SET")) set = i;
    if (set >= 0 && (seq[i].isWord(u"WHERE") || seq[i].isWord(u"RETURNING"))) {
      end = i;
      break;
    }
  }
  if (set < 0) return;
  QHash<QString, QString> types;
  for (const TableColumn& c : columns_(targetSqlite_)) types.insert(c.name.toUpper(), c.declaredType);
  const std::vector<NodeRange> items = SplitList(seq, set + 1, end);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    int eq = -1;
    for (int k = it->first; k <= it->last && eq < 0; ++k) {
      if (seq[k].isSymbol(u"=")) eq = k;
    }
    const int column = eq < 0 ? -1 : PrevSignificant(seq, eq);
    const int value = eq < 0 ? -1 : NextSignificant(seq, eq + 1);
    // Assignments with no = or no name before it are skipped, as are those whose value lies
    // outside the item.
    if (column < 0 || !seq[column].isName() || value < 0 || value > it->last) continue;
    const QString function = coercion(types.value(seq[column].name().toUpper()));
    // The value is wrapped before the owner is erased. Erasing first would shift the value's
    // indices, while wrapping only changes nodes after the column.
    if (!function.isEmpty()) wrap(seq, {value, it->last}, function);
    // SET m.preco = ...: SQLite takes the column without its table.
    const int dot = PrevSignificant(seq, column);
    const int owner = dot < 0 ? -1 : PrevSignificant(seq, dot);
    if (dot >= it->first && seq[dot].isSymbol(u".") && owner >= it->first) {
      seq.erase(seq.begin() + owner, seq.begin() + column);
    }
  }
}

// Produces one name and one date flag per select item. An empty name means SQLite's own column
// name is kept. An unaliased item that is not a plain dotted name gets its compact text as its
// name.
QueryRewriter::ColumnNaming QueryRewriter::columnNaming(const Nodes& seq) const {
  ColumnNaming naming;
  const SelectList list = FindSelectList(seq);
  bool afterStar = false;
  for (const SelectList::Item& item : list.items) {
    naming.names.emplace_back();
    naming.dates.push_back(false);
    if (seq[item.last].isSymbol(u"*")) {
      // The item's slot is still recorded, but later items no longer get date flags.
      afterStar = true;  // the positions of later columns are unknown
      continue;
    }
    const int alias = ItemAlias(seq, item);
    int last = alias < 0 ? item.last : PrevSignificant(seq, alias);
    if (alias >= 0 && seq[last].isWord(u"AS")) last = PrevSignificant(seq, last);
    naming.dates.back() = !afterStar && isDateExpression(seq, item.first, last);
    if (alias >= 0) continue;
    const Node& head = seq[item.first];
    // SYSDATE, CURRENT_DATE, USER and NULL are words that read like names, but they are not
    // columns.
    bool plainColumn = head.isName() && !isDateWord(head) && !head.isWord(u"USER") && !head.isWord(u"NULL");
    for (int k = item.first + 1; plainColumn && k <= item.last; ++k) {
      plainColumn = !seq[k].significant() || seq[k].isName() || seq[k].isSymbol(u".");
    }
    if (!plainColumn) naming.names.back() = RenderCompact(seq, item.first, item.last);
  }
  return naming;
}

void QueryRewriter::applyNaming(Nodes& seq, const ColumnNaming& naming) const {
  const SelectList list = FindSelectList(seq);
  // A naming is applied only when this sequence has as many select items as the naming has names.
  // Insertion runs from last to first, so the item indices stay valid.
  if (list.items.size() != naming.names.size()) return;
  for (int k = int(list.items.size()) - 1; k >= 0; --k) {
    if (naming.names[k].isEmpty()) continue;
    seq.insert(seq.begin() + list.items[k].last + 1,
               Node::raw(QLatin1Char(' ') + QuoteName(naming.names[k])));
  }
}

}  // namespace db::sqlite

namespace db::sqlite {

void QueryRewriter::checkGrouping(const Nodes& seq, const QSet<QString>& aliases) const {
  int start = 0;
  // The loop runs to i == size so that the last core, after the final set operator, is checked
  // too. Each core between set operators is judged independently.
  for (int i = 0; i <= int(seq.size()); ++i) {
    if (i < int(seq.size()) && !(seq[i].isWord(u"UNION") || seq[i].isWord(u"INTERSECT") ||
                                 seq[i].isWord(u"EXCEPT") || seq[i].isWord(u"MINUS"))) {
      continue;
    }
    checkCore(seq, start, i, aliases);
    start = i + 1;
  }
}

}  // namespace db::sqlite
