#pragma once
// Splits Oracle SQL text into tokens without losing a character: joining the texts of
// all tokens gives the input back. The dialect adapter rewrites on this level, so text
// inside literals, quoted identifiers, comments and bind names is never looked into.
#include <QString>
#include <vector>

namespace db::sqlite {

enum class TokenKind {
  Space,
  Comment,     // -- to end of line, or /* ... */
  String,      // '...' with '' as escape; N'...' and q'[...]' arrive in the plain form
  QuotedName,  // "..."
  Bind,        // :name or :1
  Number,
  Word,    // unquoted identifier or keyword
  Symbol,  // operators and punctuation; "||", "<>", "!=", "<=", ">=", "^=", ":=", "::" are one token
};

struct Token {
  TokenKind kind = TokenKind::Space;
  QString text;

  bool isSignificant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
  bool isSymbol(QStringView symbol) const { return kind == TokenKind::Symbol && text == symbol; }
  // Case-insensitive keyword test for unquoted words.
  bool isWord(QStringView word) const {
    return kind == TokenKind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
  }
  // The bind name without its colon, upper case.
  QString bindName() const { return text.mid(1).toUpper(); }
};

// Throws EDatabaseError ("ORA-01756: quoted string not properly terminated", ...) for
// text that cannot be split.
std::vector<Token> Tokenize(const QString& sql);
// The same split for text still being written (the client reads its parameters after
// every line): an unterminated literal, quoted name or comment runs to the end.
std::vector<Token> TokenizeLenient(const QString& sql);

// Oracle text of a string literal: the value between quotes with ' doubled.
QString QuoteLiteral(const QString& value);
// SQLite quoted identifier: "name" with " doubled.
QString QuoteName(const QString& name);

}  // namespace db::sqlite
