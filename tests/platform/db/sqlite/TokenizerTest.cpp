/*
 * Checks Tokenize, which splits SQL text into typed tokens (words, numbers, strings, quoted names,
 * binds, comments, symbols). The first test joins the token texts and expects its input back
 * unchanged, so whitespace and comments must be tokens too. The table-driven cases read only the
 * first token of a short input, and the text after it shows where that token must stop. The last
 * tests check that unterminated text throws EDatabaseError and that a colon inside a literal does
 * not start a bind.
 */
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Tokenizer.h"

#include <gtest/gtest.h>

namespace db::sqlite {
namespace {

// Concatenates the token texts in order with nothing added between them.
QString joined(const std::vector<Token>& tokens) {
  QString text;
  for (const Token& t : tokens) text += t.text;
  return text;
}

// The input mixes doubled quotes in a string and in a quoted name, a "--" inside a literal that is
// not a comment, both comment forms, and the numbers 1.5e3 and .5.
TEST(Tokenizer, GivesTheInputBackCharacterForCharacter) {
  const QString sql = QStringLiteral(
      "select 'it''s -- no comment' \"Nome \"\"x\"\"\", a||b<>c, :Chave, :1 -- fim\n"
      "/* Clausula WHERE */ from t where x >= 1.5e3 and y != .5\n");
  EXPECT_EQ(joined(Tokenize(sql)), sql);
}

struct KindCase {
  const char* sql;
  TokenKind kind;
  const char* text;
};

class TokenKinds : public ::testing::TestWithParam<KindCase> {};

// The ASSERT stops the test before front() when nothing was read; kinds are compared as int so
// gtest can print them.
TEST_P(TokenKinds, ReadsTheFirstToken) {
  const auto tokens = Tokenize(QString::fromUtf8(GetParam().sql));
  ASSERT_FALSE(tokens.empty());
  const Token& token = tokens.front();
  EXPECT_EQ(int(token.kind), int(GetParam().kind));
  EXPECT_EQ(token.text, QString::fromUtf8(GetParam().text));
}

// Besides where each token stops, these cases show that words may hold $, # and non-ASCII letters,
// and that the n'…' and q'[…]' forms come back as plain literals: q'[it's]' gives 'it''s' with its
// quote doubled.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenKinds,
    ::testing::Values(KindCase{"'a''b' x", TokenKind::String, "'a''b'"},
                      KindCase{"'norva_mat.material from'", TokenKind::String, "'norva_mat.material from'"},
                      KindCase{"\"Data\" x", TokenKind::QuotedName, "\"Data\""},
                      KindCase{"-- select\nx", TokenKind::Comment, "-- select"},
                      KindCase{"/* from\n norva.dual */x", TokenKind::Comment, "/* from\n norva.dual */"},
                      KindCase{":codigo_empresa)", TokenKind::Bind, ":codigo_empresa"},
                      KindCase{":1,", TokenKind::Bind, ":1"},
                      KindCase{"0.99999)", TokenKind::Number, "0.99999"},
                      KindCase{".5+", TokenKind::Number, ".5"}, KindCase{"1e-3 ", TokenKind::Number, "1e-3"},
                      KindCase{"n'texto'", TokenKind::String, "'texto'"},
                      KindCase{"q'[it's]'", TokenKind::String, "'it''s'"},
                      KindCase{"codigo$x#1 ", TokenKind::Word, "codigo$x#1"},
                      KindCase{"|| x", TokenKind::Symbol, "||"}, KindCase{"<> x", TokenKind::Symbol, "<>"},
                      KindCase{"ação x", TokenKind::Word, "ação"}));

// Each input opens a string, a quoted name or a block comment and never closes it.
TEST(Tokenizer, RefusesUnterminatedText) {
  for (const char* sql : {"select 'abc", "select \"abc", "select /* abc"}) {
    EXPECT_THROW(Tokenize(QString::fromUtf8(sql)), EDatabaseError) << sql;
  }
}

// The ":MI" inside 'HH24:MI' belongs to the literal, so no token may be a bind.
TEST(Tokenizer, ATimeMaskInsideALiteralIsNoBind) {
  for (const Token& t : Tokenize(QStringLiteral("to_char(d, 'HH24:MI')"))) EXPECT_NE(t.kind, TokenKind::Bind);
}

}  // namespace
}  // namespace db::sqlite
