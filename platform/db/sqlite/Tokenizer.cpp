/*
 * Splits Oracle SQL into tokens that cover the whole text: spaces, comments, string literals,
 * quoted names, binds, numbers, words and symbols. Joining the token texts gives back the input,
 * except for q'…' literals, which become plain quoted literals, and N'…' literals, which lose
 * their N. Tokenize throws Oracle's errors for an unterminated comment, string or quoted name.
 * TokenizeLenient instead takes the rest of the text as that token.
 */
#include "platform/db/sqlite/Tokenizer.h"

#include "platform/db/DatabaseError.h"

#include <QStringList>

namespace db::sqlite {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// Digits, $ and # continue a word, so a name such as ORA$RUN stays one Word token.
bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

class Scanner {
 public:
  Scanner(const QString& sql, bool lenient) : sql_(sql), lenient_(lenient) {}

  // Every branch of next() moves pos_ forward by at least one character, so this loop always ends.
  std::vector<Token> run() {
    while (pos_ < sql_.size()) next();
    return std::move(tokens_);
  }

 private:
  // Past the end this returns a null QChar, so lookaheads simply compare false and need no
  // separate bounds checks.
  QChar at(qsizetype i) const { return i < sql_.size() ? sql_[i] : QChar(); }

  void push(TokenKind kind, qsizetype end) {
    tokens_.push_back(Token{kind, sql_.mid(pos_, end - pos_)});
    pos_ = end;
  }

  void next() {
    const QChar c = sql_[pos_];
    if (c.isSpace()) {
      qsizetype end = pos_;
      while (end < sql_.size() && sql_[end].isSpace()) ++end;
      return push(TokenKind::Space, end);
    }
    if (c == QLatin1Char('-') && at(pos_ + 1) == QLatin1Char('-')) {
      qsizetype end = sql_.indexOf(QLatin1Char('\n'), pos_);
      // The comment stops before the newline, which then starts the following Space token. A
      // comment without a newline runs to the end of the text.
      return push(TokenKind::Comment, end < 0 ? sql_.size() : end);
    }
    if (c == QLatin1Char('/') && at(pos_ + 1) == QLatin1Char('*')) {
      const qsizetype close = sql_.indexOf(QStringLiteral("*/"), pos_ + 2);
      if (close >= 0) return push(TokenKind::Comment, close + 2);
      if (lenient_) return push(TokenKind::Comment, sql_.size());
      throw EDatabaseError(QStringLiteral("ORA-01742: comment not properly terminated"));
    }
    if (c == QLatin1Char('\'')) return quoted(pos_, QLatin1Char('\''), TokenKind::String);
    if (c == QLatin1Char('"')) return quoted(pos_, QLatin1Char('"'), TokenKind::QuotedName);
    if ((c == QLatin1Char('n') || c == QLatin1Char('N')) && at(pos_ + 1) == QLatin1Char('\'')) {
      ++pos_;  // national literal: same value as the plain one
      return quoted(pos_, QLatin1Char('\''), TokenKind::String);
    }
    if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && at(pos_ + 1) == QLatin1Char('\'')) {
      return alternativeQuote();
    }
    // ":name" and ":1" are binds. A colon followed by anything else falls through to the symbols,
    // so ":=" and "::" stay operators.
    if (c == QLatin1Char(':') && (isWordStart(at(pos_ + 1)) || at(pos_ + 1).isDigit())) {
      qsizetype end = pos_ + 1;
      while (end < sql_.size() && isWordChar(sql_[end])) ++end;
      return push(TokenKind::Bind, end);
    }
    if (c.isDigit() || (c == QLatin1Char('.') && at(pos_ + 1).isDigit())) return number();
    if (isWordStart(c)) {
      qsizetype end = pos_;
      while (end < sql_.size() && isWordChar(sql_[end])) ++end;
      return push(TokenKind::Word, end);
    }
    // Two-character operators are tried before single characters, so "<>" is not split into "<"
    // and ">".
    static const QStringList pairs = {QStringLiteral("||"), QStringLiteral("<>"), QStringLiteral("!="),
                                      QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("^="),
                                      QStringLiteral(":="), QStringLiteral("::")};
    for (const QString& pair : pairs) {
      if (QStringView(sql_).mid(pos_, 2) == pair) return push(TokenKind::Symbol, pos_ + 2);
    }
    push(TokenKind::Symbol, pos_ + 1);
  }

  void quoted(qsizetype start, QChar quote, TokenKind kind) {
    qsizetype i = start + 1;
    for (;;) {
      i = sql_.indexOf(quote, i);
      if (i < 0) {
        if (lenient_) return push(kind, sql_.size());
        throw EDatabaseError(kind == TokenKind::String
                                 ? QStringLiteral("ORA-01756: quoted string not properly terminated")
                                 : QStringLiteral("ORA-01740: missing double quote in identifier"));
      }
      // A doubled quote is an escaped quote and the scan goes on past it. 'it''s' is one token
      // whose text keeps both quotes.
      if (at(i + 1) == quote) {
        i += 2;
        continue;
      }
      return push(kind, i + 1);
    }
  }

  // q'<delimiter>text<closing delimiter>': becomes a plain '...' literal.
  void alternativeQuote() {
    // The character after q' is the delimiter, and brackets close with their partner. For
    // q'[it's]' the body is it's, which QuoteLiteral turns into 'it''s'.
    const QChar open = at(pos_ + 2);
    QChar close = open;
    if (open == QLatin1Char('[')) close = QLatin1Char(']');
    if (open == QLatin1Char('(')) close = QLatin1Char(')');
    if (open == QLatin1Char('{')) close = QLatin1Char('}');
    if (open == QLatin1Char('<')) close = QLatin1Char('>');
    const qsizetype bodyStart = pos_ + 3;
    const qsizetype end = sql_.indexOf(QString(close) + QLatin1Char('\''), bodyStart);
    if (open.isNull() || end < 0) {
      if (lenient_) return push(TokenKind::String, sql_.size());
      throw EDatabaseError(QStringLiteral("ORA-01756: quoted string not properly terminated"));
    }
    tokens_.push_back(Token{TokenKind::String, QuoteLiteral(sql_.mid(bodyStart, end - bodyStart))});
    pos_ = end + 2;
  }

  void number() {
    qsizetype end = pos_;
    while (at(end).isDigit()) ++end;
    // A dot followed by another dot is not taken, so "1..10" yields Number 1 followed by separate
    // symbols.
    if (at(end) == QLatin1Char('.') && at(end + 1) != QLatin1Char('.')) {
      ++end;
      while (at(end).isDigit()) ++end;
    }
    // An exponent is taken only when a digit follows the e, or a sign and then a digit: "2E-3" is
    // one Number, but "2e" gives Number 2 and Word e.
    if ((at(end) == QLatin1Char('e') || at(end) == QLatin1Char('E')) &&
        (at(end + 1).isDigit() ||
         ((at(end + 1) == QLatin1Char('+') || at(end + 1) == QLatin1Char('-')) && at(end + 2).isDigit()))) {
      end += 2;
      while (at(end).isDigit()) ++end;
    }
    push(TokenKind::Number, end);
  }

  const QString& sql_;
  const bool lenient_;
  qsizetype pos_ = 0;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Tokenize(const QString& sql) { return Scanner(sql, false).run(); }
std::vector<Token> TokenizeLenient(const QString& sql) { return Scanner(sql, true).run(); }

// Each single quote is doubled inside the quotes: it's becomes 'it''s'.
QString QuoteLiteral(const QString& value) {
  QString text = value;
  text.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Each double quote is doubled inside double quotes, as Oracle expects in a quoted identifier.
QString QuoteName(const QString& name) {
  QString text = name;
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace db::sqlite
