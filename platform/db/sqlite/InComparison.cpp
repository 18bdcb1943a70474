// `operand IN (subquery)` compared as Oracle compares it. Oracle compares both sides as one
// kind: against a number, a text is converted to a number (ORA-01722 when it reads as
// none), and the arms of a compound list must give one kind (ORA-01790). SQLite converts
// by the affinities of the operand and of the list's column instead, and the column of a
// compound list takes the affinity of one of its arms: its answer would change with the
// order of the arms. Where the kinds are known (ValueKinds.cpp) the adapter converts as
// Oracle does; where they are not, the text stays as written.
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/QueryRewriter.h"

namespace db::sqlite {

namespace {

// The tables of one translated SELECT (nodes[first..last)) by the aliases its FROM gives them.
Sources sourcesOfSelect(const Nodes& nodes, int first, int last) {
  Sources sources;
  sources.complete = true;
  bool from = false;
  const auto aliasAfter = [&](int k) {
    int next = NextSignificant(nodes, k + 1);
    if (next >= 0 && next < last && nodes[next].isWord(u"AS")) next = NextSignificant(nodes, next + 1);
    if (next < 0 || next >= last) return -1;
    const Node& n = nodes[next];
    const bool name = n.isToken(TokenKind::QuotedName) ||
                      (n.isToken(TokenKind::Word) && !IsKeyword(n.token.text) && !EndsFromClause(n));
    return name || IsWrittenAlias(n) ? next : -1;
  };
  const auto aliasName = [&](int k) {
    return nodes[k].kind == Node::Kind::Raw ? nodes[k].token.text.trimmed() : nodes[k].name();
  };
  for (int k = first; k < last; ++k) {
    const Node& n = nodes[k];
    if (!n.significant()) continue;
    if (n.isWord(u"FROM") || n.isWord(u"JOIN")) {
      from = true;
      continue;
    }
    if (EndsFromClause(n)) from = false;
    if (!from || n.isSymbol(u",") || (n.isToken(TokenKind::Word) && IsKeyword(n.token.text))) continue;
    const int alias = aliasAfter(k);
    if (IsWrittenTable(n) && alias >= 0) {
      sources.tables.insert(aliasName(alias), n.token.text.mid(1, n.token.text.size() - 2));
    } else if (n.isName()) {
      sources.others.insert(n.name());  // a WITH query
      if (alias >= 0) sources.others.insert(aliasName(alias));
    } else if (alias >= 0) {
      sources.others.insert(aliasName(alias));  // a query or table function
    } else {
      sources.unnamed = true;
    }
    if (alias >= 0) k = alias;
  }
  return sources;
}

// nodes[first..last] becomes ORA$TO_NUMBER_COL(nodes[first..last]); returns the change in size.
int readAsNumber(Nodes& nodes, int first, int last) {
  Node argument{Node::Kind::Parens, Token{}, Nodes(nodes.begin() + first, nodes.begin() + last + 1)};
  nodes.erase(nodes.begin() + first, nodes.begin() + last + 1);
  nodes.insert(nodes.begin() + first, std::move(argument));
  nodes.insert(nodes.begin() + first,
               Node{Node::Kind::Token, Token{TokenKind::Word, QStringLiteral("ORA$TO_NUMBER_COL")}, {}});
  return 2 - (last - first + 1);
}

// The symbols an operand of IN may hold; any other before it (a comparison) leaves its
// start in doubt.
bool continuesOperand(const Node& node) {
  return node.isSymbol(u"+") || node.isSymbol(u"-") || node.isSymbol(u"*") || node.isSymbol(u"/") ||
         node.isSymbol(u"||") || node.isSymbol(u".");
}

}  // namespace

int QueryRewriter::compareInAsOracle(Nodes& seq, int i) {
  Nodes& inner = seq[i].children;
  const int head = NextSignificant(inner, 0);
  if (head < 0 || inner[head].isWord(u"WITH")) return i;

  // The one column of each arm of the list and its kind.
  struct Arm {
    int first = -1, last = -1;  // the expression, without its alias; -1: not found
    ValueKind kind = ValueKind::Unknown;
  };
  std::vector<Arm> arms;
  const Levels outer = levelsInSight();
  for (int from = 0, end = 0; end <= int(inner.size()); ++end) {
    if (end < int(inner.size()) && !IsSetOperator(inner[end])) continue;
    Arm arm;
    const SelectList list = FindSelectList(inner, from, end);
    if (list.select >= 0 && list.items.size() == 1 && !inner[list.items.front().last].isSymbol(u"*")) {
      const SelectList::Item& item = list.items.front();
      const int alias = ItemAlias(inner, item);
      arm.first = item.first;
      arm.last = alias < 0 ? item.last : PrevSignificant(inner, alias);
      if (alias >= 0 && inner[arm.last].isWord(u"AS")) arm.last = PrevSignificant(inner, arm.last);
      const Sources own = sourcesOfSelect(inner, list.select, end);
      Levels levels{&own};
      levels.insert(levels.end(), outer.begin(), outer.end());
      arm.kind = kindOf(inner, arm.first, arm.last, levels);
    }
    arms.push_back(arm);
    from = end + 1;
  }
  bool numbers = false, texts = false, onlyNumbers = true, allFound = true;
  for (const Arm& arm : arms) {
    numbers = numbers || arm.kind == ValueKind::Number;
    texts = texts || arm.kind == ValueKind::Text;
    onlyNumbers = onlyNumbers && arm.kind == ValueKind::Number;
    allFound = allFound && arm.first >= 0;
  }
  if (numbers && texts) {
    throw EDatabaseError(
        QStringLiteral("ORA-01790: expression must have same datatype as corresponding expression"));
  }

  // The operand: back from IN (or NOT IN) to the word or comma before it.
  const int in = PrevSignificant(seq, i);
  int last = PrevSignificant(seq, in);
  if (last >= 0 && seq[last].isWord(u"NOT")) last = PrevSignificant(seq, last);
  if (last < 0) return i;
  int first = last;
  for (int k = PrevSignificant(seq, last); k >= 0; k = PrevSignificant(seq, k)) {
    const Node& n = seq[k];
    if (n.isSymbol(u",") || (n.isToken(TokenKind::Word) && IsKeyword(n.token.text))) break;
    if (n.isToken(TokenKind::Symbol) && !continuesOperand(n)) return i;
    first = k;
  }
  const ValueKind operand = kindOf(seq, first, last, outer);

  if (operand == ValueKind::Number && !onlyNumbers && allFound) {
    // Every value of the list read as a number, whatever the arm it comes from.
    for (auto arm = arms.rbegin(); arm != arms.rend(); ++arm) readAsNumber(inner, arm->first, arm->last);
    return i;
  }
  int significant = 0;
  for (int k = first; k <= last; ++k) significant += seq[k].significant() ? 1 : 0;
  const bool plainOperand = significant == 1 || (significant == 3 && seq[first].isName());  // x, 'x', t.x
  if (operand == ValueKind::Text && onlyNumbers && plainOperand) {
    return i + readAsNumber(seq, first, last);  // a text against numbers: read as a number
  }
  return i;
}

}  // namespace db::sqlite
