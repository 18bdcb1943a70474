#pragma once
// The tokens of a statement grouped by brackets and CASE ... END, which is as much
// structure as the dialect adapter needs to find where an operand, an argument list or
// a subquery begins and ends.
#include "platform/db/sqlite/Tokenizer.h"

#include <vector>

namespace db::sqlite {

struct Node {
  enum class Kind {
    Token,   // one token of the input
    Parens,  // ( children )
    Case,    // children run from the CASE word to the END word
    Raw,     // text produced by the adapter, final
  };
  Kind kind = Kind::Token;
  Token token;  // Token: the token; Raw: token.text is the text
  std::vector<Node> children;

  static Node raw(const QString& text) { return Node{Kind::Raw, Token{TokenKind::Word, text}, {}}; }

  bool significant() const { return kind != Kind::Token || token.isSignificant(); }
  bool isToken(TokenKind k) const { return kind == Kind::Token && token.kind == k; }
  bool isWord(QStringView word) const { return kind == Kind::Token && token.isWord(word); }
  bool isSymbol(QStringView symbol) const { return kind == Kind::Token && token.isSymbol(symbol); }
  bool isName() const { return isToken(TokenKind::Word) || isToken(TokenKind::QuotedName); }
  // The name a Word or QuotedName stands for: folded word, or the quoted text as written.
  QString name() const;
};

using Nodes = std::vector<Node>;

// Deepest nesting of brackets and CASE that the tree takes. Every pass over the tree
// recurses once per level, so the bound keeps them far from the end of the stack (the
// SQLite parser itself gives up much earlier).
inline constexpr int kMaxNesting = 200;

// Groups tokens; unquoted words are folded to upper case on the way. Unbalanced
// brackets -> ORA-00907 / ORA-00933; CASE without END -> ORA-00905; more than
// kMaxNesting levels -> TooDeeplyNested().
Nodes BuildTree(const std::vector<Token>& tokens);

QString Render(const Nodes& nodes);
QString Render(const Nodes& nodes, int first, int last);  // nodes[first..last]
QString Render(const Node& node);
// Significant tokens only, without blanks: Oracle's name for an unaliased expression.
QString RenderCompact(const Nodes& nodes, int first, int last);

struct NodeRange {
  int first, last;  // significant nodes, inclusive
};
// The items of nodes[from..to) separated by the commas of this level.
std::vector<NodeRange> SplitList(const Nodes& nodes, int from, int to);

// Index of the next/previous significant node, or -1.
int NextSignificant(const Nodes& nodes, int from);
int PrevSignificant(const Nodes& nodes, int before);

// Brackets holding a query: ( SELECT ... ) or ( WITH ... ).
bool IsSubquery(const Node& node);

// SQL words that never name a column or function (they end operands and names).
bool IsKeyword(const QString& upperWord);

}  // namespace db::sqlite
