/*
 * Builds a tree from the token stream in which brackets and CASE ... END become group nodes, turns
 * nodes back into text, and offers small helpers for walking one level of that tree. BuildTree
 * keeps a stack of child lists, one per unclosed group. An opening bracket or CASE pushes a list,
 * and a closing bracket or the matching END folds the top list into a Parens or Case node of the
 * list below. Render gives back the text with every token, and RenderCompact keeps only
 * significant ones. SplitList, NextSignificant and PrevSignificant skip insignificant nodes, so
 * callers index only the meaningful items of one level.
 */
#include "platform/db/sqlite/SqlTree.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleErrors.h"

#include <QSet>

namespace db::sqlite {

QString Node::name() const {
  // A quoted name loses its first and last characters and each doubled quote becomes one, so
  // "A""B" gives A"B; a Word comes back as stored, already upper-cased by BuildTree.
  if (isToken(TokenKind::QuotedName))
    return token.text.mid(1, token.text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  return token.text;
}

Nodes BuildTree(const std::vector<Token>& tokens) {
  // stack[0] is the root level, and each open group adds one list above it, so open.size() is the
  // current nesting depth.
  std::vector<Nodes> stack(1);
  std::vector<Node::Kind> open;  // kind of each group on the stack above the root
  // The token is taken by value, so upper-casing words leaves the caller's vector untouched.
  for (Token token : tokens) {
    if (token.kind == TokenKind::Word) token.text = token.text.toUpper();
    // The depth is checked before a group opens: with kMaxNesting groups already open, the next
    // bracket or CASE throws, so 201 nested brackets fail.
    if ((token.isSymbol(u"(") || token.isWord(u"CASE")) && int(open.size()) >= kMaxNesting) {
      throw EDatabaseError(TooDeeplyNested());
    }
    if (token.isSymbol(u"(")) {
      stack.emplace_back();
      open.push_back(Node::Kind::Parens);
      continue;
    }
    if (token.isSymbol(u")")) {
      // A closing bracket with nothing open, or one met while a CASE is innermost (as in "(CASE x
      // )"), cannot close a Parens group.
      if (open.empty() || open.back() != Node::Kind::Parens) {
        throw EDatabaseError(open.empty() ? QStringLiteral("ORA-00933: SQL command not properly ended")
                                          : QStringLiteral("ORA-00905: missing keyword"));
      }
      Node group{Node::Kind::Parens, Token{}, std::move(stack.back())};
      stack.pop_back();
      open.pop_back();
      stack.back().push_back(std::move(group));
      continue;
    }
    if (token.isWord(u"CASE")) {
      stack.emplace_back();
      open.push_back(Node::Kind::Case);
      // The CASE word is kept as the first child, so rendering a Case node reproduces it without
      // adding text.
      stack.back().push_back(Node{Node::Kind::Token, token, {}});
      continue;
    }
    // END closes a group only when a CASE is the innermost open group; any other END stays a plain
    // token of the current level.
    if (token.isWord(u"END") && !open.empty() && open.back() == Node::Kind::Case) {
      stack.back().push_back(Node{Node::Kind::Token, token, {}});
      Node group{Node::Kind::Case, Token{}, std::move(stack.back())};
      stack.pop_back();
      open.pop_back();
      stack.back().push_back(std::move(group));
      continue;
    }
    stack.back().push_back(Node{Node::Kind::Token, token, {}});
  }
  // Whatever group is still open at the end decides the error: an open bracket reports a missing
  // right parenthesis, an open CASE a missing keyword.
  if (!open.empty()) {
    throw EDatabaseError(open.back() == Node::Kind::Parens
                             ? QStringLiteral("ORA-00907: missing right parenthesis")
                             : QStringLiteral("ORA-00905: missing keyword"));
  }
  return std::move(stack.front());
}

QString Render(const Node& node) {
  switch (node.kind) {
    case Node::Kind::Parens:
      // Parens children hold no bracket tokens, so the brackets are written back around them here.
      return QLatin1Char('(') + Render(node.children) + QLatin1Char(')');
    case Node::Kind::Case:
      return Render(node.children);
    default:
      return node.token.text;
  }
}

QString Render(const Nodes& nodes) {
  return nodes.empty() ? QString() : Render(nodes, 0, int(nodes.size()) - 1);
}

QString Render(const Nodes& nodes, int first, int last) {
  QString text;
  for (int i = first; i <= last; ++i) text += Render(nodes[i]);
  return text;
}

namespace {
// Drops insignificant tokens at every depth, so "NVL ( a , 0 )" written with blanks comes out as
// "NVL(a,0)"; Parens and Raw nodes are always significant.
QString compact(const Node& node) {
  switch (node.kind) {
    case Node::Kind::Parens:
      return QLatin1Char('(') + RenderCompact(node.children, 0, int(node.children.size()) - 1) +
             QLatin1Char(')');
    case Node::Kind::Case: {
      QString text;
      for (const Node& child : node.children) {
        text += compact(child);
      }
      return text;
    }
    default:
      return node.significant() ? node.token.text : QString();
  }
}
}  // namespace

QString RenderCompact(const Nodes& nodes, int first, int last) {
  QString text;
  for (int i = first; i <= last; ++i) text += compact(nodes[i]);
  return text;
}

// Only commas of this level split items, because commas inside brackets live in child nodes; empty
// items add nothing, so "a,,b" gives two ranges, and blanks inside an item stay within its range.
std::vector<NodeRange> SplitList(const Nodes& nodes, int from, int to) {
  std::vector<NodeRange> items;
  int first = -1, last = -1;
  for (int i = from; i < to; ++i) {
    if (!nodes[i].significant()) continue;
    if (nodes[i].isSymbol(u",")) {
      if (first >= 0) items.push_back({first, last});
      first = last = -1;
      continue;
    }
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0) items.push_back({first, last});
  return items;
}

int NextSignificant(const Nodes& nodes, int from) {
  // A negative start is clamped to 0; past the end the result is -1.
  for (int i = std::max(from, 0); i < int(nodes.size()); ++i) {
    if (nodes[i].significant()) return i;
  }
  return -1;
}

int PrevSignificant(const Nodes& nodes, int before) {
  // The search begins just before `before`, which is first clamped to the size.
  for (int i = std::min(before, int(nodes.size())) - 1; i >= 0; --i) {
    if (nodes[i].significant()) return i;
  }
  return -1;
}

bool IsKeyword(const QString& word) {
  static const QSet<QString> keywords = {
      QStringLiteral("SELECT"),    QStringLiteral("FROM"),      QStringLiteral("WHERE"),
      QStringLiteral("AND"),       QStringLiteral("OR"),        QStringLiteral("NOT"),
      QStringLiteral("CASE"),      QStringLiteral("WHEN"),      QStringLiteral("THEN"),
      QStringLiteral("ELSE"),      QStringLiteral("END"),       QStringLiteral("AS"),
      QStringLiteral("ON"),        QStringLiteral("IN"),        QStringLiteral("IS"),
      QStringLiteral("LIKE"),      QStringLiteral("ESCAPE"),    QStringLiteral("BETWEEN"),
      QStringLiteral("BY"),        QStringLiteral("GROUP"),     QStringLiteral("ORDER"),
      QStringLiteral("HAVING"),    QStringLiteral("UNION"),     QStringLiteral("ALL"),
      QStringLiteral("DISTINCT"),  QStringLiteral("UNIQUE"),    QStringLiteral("INTERSECT"),
      QStringLiteral("MINUS"),     QStringLiteral("EXCEPT"),    QStringLiteral("EXISTS"),
      QStringLiteral("ANY"),       QStringLiteral("SOME"),      QStringLiteral("ASC"),
      QStringLiteral("DESC"),      QStringLiteral("NULLS"),     QStringLiteral("FIRST"),
      QStringLiteral("LAST"),      QStringLiteral("SET"),       QStringLiteral("VALUES"),
      QStringLiteral("INTO"),      QStringLiteral("JOIN"),      QStringLiteral("LEFT"),
      QStringLiteral("RIGHT"),     QStringLiteral("FULL"),      QStringLiteral("INNER"),
      QStringLiteral("OUTER"),     QStringLiteral("CROSS"),     QStringLiteral("NATURAL"),
      QStringLiteral("USING"),     QStringLiteral("WITH"),      QStringLiteral("PARTITION"),
      QStringLiteral("OVER"),      QStringLiteral("ROWS"),      QStringLiteral("RANGE"),
      QStringLiteral("PRECEDING"), QStringLiteral("FOLLOWING"), QStringLiteral("UNBOUNDED"),
      QStringLiteral("CURRENT"),   QStringLiteral("ROW"),       QStringLiteral("INSERT"),
      QStringLiteral("UPDATE"),    QStringLiteral("DELETE"),    QStringLiteral("PRIOR"),
      QStringLiteral("CONNECT"),   QStringLiteral("START"),     QStringLiteral("DEFAULT"),
      QStringLiteral("TABLE"),     QStringLiteral("FOR"),       QStringLiteral("RETURNING"),
      QStringLiteral("LIMIT"),     QStringLiteral("OFFSET"),    QStringLiteral("FETCH"),
      QStringLiteral("WINDOW"),    QStringLiteral("GROUPS"),    QStringLiteral("MERGE"),
  };
  return keywords.contains(word);
}

bool IsSubquery(const Node& node) {
  if (node.kind != Node::Kind::Parens) return false;
  const int first = NextSignificant(node.children, 0);
  // Empty brackets have no significant child and are not a subquery.
  return first >= 0 && (node.children[first].isWord(u"SELECT") || node.children[first].isWord(u"WITH"));
}

}  // namespace db::sqlite
