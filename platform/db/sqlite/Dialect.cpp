/*
 * Turns one Oracle text into a Script. SET ROLE is read from the flat tokens, and COMMIT or
 * ROLLBACK [WORK] become transaction statements. A BEGIN ... END block is split at its top-level
 * semicolons into DML, transaction and call statements, and any other text must be a single DML
 * statement handed whole to QueryRewriter. Everything refused ends in EDatabaseError, either as
 * Unsupported or as an ORA- error.
 */
#include "platform/db/sqlite/Dialect.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/QueryRewriter.h"
#include "platform/db/sqlite/SqlTree.h"
#include "platform/db/sqlite/Tokenizer.h"

namespace db::sqlite {

namespace {

[[noreturn]] void unsupported(const QString& detail) { throw EDatabaseError(Unsupported(detail)); }

// Drops the insignificant nodes at both ends. A list with no significant node becomes empty, which
// flush tests with empty().
Nodes trimmed(Nodes nodes) {
  const int first = NextSignificant(nodes, 0);
  if (first < 0) return {};
  const int last = PrevSignificant(nodes, int(nodes.size()));
  return Nodes(std::make_move_iterator(nodes.begin() + first),
               std::make_move_iterator(nodes.begin() + last + 1));
}

// Only COMMIT is tested, and any other verb yields ROLLBACK, so callers must pass one of the two.
SqliteStatement transaction(const Node& verb) {
  SqliteStatement s;
  const bool commit = verb.isWord(u"COMMIT");
  s.kind = commit ? StatementKind::Commit : StatementKind::Rollback;
  s.sql = commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK");
  return s;
}

// A Parens verb is a query written inside parentheses, passed to the rewriter just like SELECT.
bool isDml(const Node& verb) {
  return verb.isWord(u"SELECT") || verb.isWord(u"WITH") || verb.isWord(u"INSERT") || verb.isWord(u"UPDATE") ||
         verb.isWord(u"DELETE") || verb.kind == Node::Kind::Parens;
}

// Never returns. MERGE and DECLARE get their own messages, known Oracle commands get an
// Unsupported error naming the command, and anything else ends in ORA-00900.
void rejectCommand(const Node& verb) {
  if (verb.isWord(u"MERGE")) unsupported(QStringLiteral("MERGE não suportado"));
  if (verb.isWord(u"DECLARE")) unsupported(QStringLiteral("bloco com DECLARE não suportado"));
  static const QStringList commands = {
      QStringLiteral("CREATE"),   QStringLiteral("ALTER"),   QStringLiteral("DROP"),
      QStringLiteral("TRUNCATE"), QStringLiteral("GRANT"),   QStringLiteral("REVOKE"),
      QStringLiteral("RENAME"),   QStringLiteral("LOCK"),    QStringLiteral("EXPLAIN"),
      QStringLiteral("CALL"),     QStringLiteral("COMMENT"), QStringLiteral("SAVEPOINT")};
  // Only a word token can name a command here; a non-word verb falls through to ORA-00900.
  if (verb.isToken(TokenKind::Word) && commands.contains(verb.token.text)) {
    unsupported(QStringLiteral("comando %1 não suportado pelo servidor embutido").arg(verb.token.text));
  }
  throw EDatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
}

// PL/SQL that a block of the embedded server cannot run.
bool isProceduralWord(const QString& word) {
  // These words open PL/SQL statements, so flush refuses them instead of taking them as a
  // procedure name to call.
  static const QStringList words = {
      QStringLiteral("BEGIN"),    QStringLiteral("DECLARE"), QStringLiteral("IF"),
      QStringLiteral("LOOP"),     QStringLiteral("WHILE"),   QStringLiteral("EXCEPTION"),
      QStringLiteral("RAISE"),    QStringLiteral("RETURN"),  QStringLiteral("EXECUTE"),
      QStringLiteral("EXIT"),     QStringLiteral("GOTO"),    QStringLiteral("OPEN"),
      QStringLiteral("CLOSE"),    QStringLiteral("ELSIF"),   QStringLiteral("PRAGMA"),
      QStringLiteral("SAVEPOINT")};
  return words.contains(word);
}

// SET ROLE name [IDENTIFIED BY password]. Error texts never repeat the password.
RoleRequest setRole(const std::vector<Token>& tokens) {
  // Only significant tokens are kept, so comments between the words don't shift the positions
  // checked below: SET ROLE r is 3 words, and SET ROLE r IDENTIFIED BY p is 6.
  std::vector<Token> words;
  for (const Token& t : tokens) {
    if (t.isSignificant()) words.push_back(t);
  }
  auto nameOf = [](const Token& t) {
    // A quoted name loses its surrounding quotes and keeps its case; an unquoted one is returned
    // as written.
    if (t.kind == TokenKind::QuotedName) return t.text.mid(1, t.text.size() - 2);
    return t.text;
  };
  const bool shapeOk = words.size() >= 3 && words[1].isWord(u"ROLE") &&
                       (words[2].kind == TokenKind::Word || words[2].kind == TokenKind::QuotedName);
  if (!shapeOk) unsupported(QStringLiteral("SET: somente SET ROLE é suportado"));
  RoleRequest request;
  // An unquoted role folds to upper case as Oracle names do. The password from nameOf keeps the
  // case it was written in, whether quoted or not.
  request.role = words[2].kind == TokenKind::Word ? words[2].text.toUpper() : nameOf(words[2]);
  if (words.size() == 3) return request;
  const bool identified = words.size() == 6 && words[3].isWord(u"IDENTIFIED") && words[4].isWord(u"BY") &&
                          (words[5].kind == TokenKind::Word || words[5].kind == TokenKind::QuotedName);
  if (!identified)
    unsupported(QStringLiteral("SET ROLE: forma não suportada (use SET ROLE nome IDENTIFIED BY senha)"));
  request.password = nameOf(words[5]);
  return request;
}

}  // namespace

// Reads at most the first two significant tokens and stops at the first one that is not a word. A
// leading comment is therefore skipped, but a parenthesis ends the scan. "ALTER SESSION SET ..."
// returns false, while "ALTER TABLE t ..." returns true.
bool IsDataDefinition(const QString& oracleSql) {
  static const QStringList definitions = {
      QStringLiteral("CREATE"),   QStringLiteral("ALTER"),   QStringLiteral("DROP"),
      QStringLiteral("TRUNCATE"), QStringLiteral("GRANT"),   QStringLiteral("REVOKE"),
      QStringLiteral("RENAME"),   QStringLiteral("COMMENT"), QStringLiteral("AUDIT"),
      QStringLiteral("NOAUDIT"),  QStringLiteral("ANALYZE"), QStringLiteral("PURGE"),
      QStringLiteral("FLASHBACK")};
  QStringList words;  // the first two
  for (const Token& token : TokenizeLenient(oracleSql)) {
    if (!token.isSignificant()) continue;
    if (token.kind != TokenKind::Word) break;
    words << token.text.toUpper();
    if (words.size() == 2) break;
  }
  // An empty text, or one that starts with something other than a word, is never DDL.
  if (words.isEmpty() || !definitions.contains(words.front())) return false;
  // Session and system control statements commit nothing.
  return !(words.front() == QLatin1String("ALTER") && words.size() == 2 &&
           (words[1] == QLatin1String("SESSION") || words[1] == QLatin1String("SYSTEM")));
}

Dialect::Dialect(const Catalog& catalog, ColumnLookup columns, bool speedRewrites)
    : catalog_(catalog), columns_(std::move(columns)), speedRewrites_(speedRewrites) {}

Script Dialect::translate(const QString& oracleSql) const {
  const std::vector<Token> tokens = Tokenize(oracleSql);
  Script script;
  const auto firstToken =
      std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.isSignificant(); });
  // A text of only whitespace or comments is treated as no statement at all.
  if (firstToken == tokens.end()) throw EDatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
  // SET is handled before BuildTree and works on the flat token list; only the SET ROLE form is
  // accepted.
  if (firstToken->isWord(u"SET")) {
    script.setRole = setRole(tokens);
    return script;
  }

  Nodes nodes = BuildTree(tokens);
  const Node& verb = nodes[NextSignificant(nodes, 0)];
  if (verb.isWord(u"COMMIT") || verb.isWord(u"ROLLBACK")) {
    // COMMIT and ROLLBACK take nothing after them except an optional final WORK. COMMIT WORK
    // passes, while ROLLBACK TO s or COMMIT WORK WRITE is refused.
    const int next = NextSignificant(nodes, NextSignificant(nodes, 0) + 1);
    if (next >= 0 && !(nodes[next].isWord(u"WORK") && NextSignificant(nodes, next + 1) < 0)) {
      unsupported(QStringLiteral("%1 com opções não suportado").arg(verb.token.text));
    }
    script.statements.push_back(transaction(verb));
    return script;
  }
  if (verb.isWord(u"BEGIN")) {
    script.block = true;
    // After trimming, the first node is BEGIN and the last is END or a semicolon after it. That
    // semicolon is dropped so the checks and the loop below see BEGIN ... END.
    nodes = trimmed(std::move(nodes));
    // BEGIN statement; ... END;  The END may carry the block's closing semicolon.
    if (nodes.back().isSymbol(u";")) nodes = trimmed(Nodes(nodes.begin(), nodes.end() - 1));
    if (nodes.size() < 2 || !nodes.back().isWord(u"END")) {
      throw EDatabaseError(QStringLiteral("ORA-06550: line 1: PLS-00103: bloco anônimo sem END"));
    }
    Nodes piece;
    // Turns the nodes gathered since the last semicolon into one statement. Empty pieces and a
    // bare NULL are skipped. INSERT, UPDATE and DELETE go through the rewriter, and COMMIT or
    // ROLLBACK becomes a transaction. A name that is neither a keyword nor a procedural word
    // becomes a call, and anything else is refused.
    auto flush = [&] {
      Nodes statement = trimmed(std::move(piece));
      // piece has just been moved from; clear() returns it to a known empty state for the next
      // statement.
      piece.clear();
      if (statement.empty() || (statement.size() == 1 && statement[0].isWord(u"NULL"))) return;
      const Node& head = statement.front();
      QueryRewriter rewriter(catalog_, columns_, speedRewrites_);
      if (head.isWord(u"INSERT") || head.isWord(u"UPDATE") || head.isWord(u"DELETE")) {
        script.statements.push_back(rewriter.statement(std::move(statement)));
      } else if (head.isWord(u"COMMIT") || head.isWord(u"ROLLBACK")) {
        script.statements.push_back(transaction(head));
      } else if (head.isName() && !(head.isToken(TokenKind::Word) &&
                                    (IsKeyword(head.token.text) || isProceduralWord(head.token.text)))) {
        script.statements.push_back(rewriter.call(std::move(statement)));
      } else {
        unsupported(QStringLiteral("comando não suportado em bloco anônimo: %1")
                        .arg(head.kind == Node::Kind::Token ? head.token.text : QStringLiteral("(")));
      }
    };
    // Index 0 is BEGIN and the last index is END, so only the nodes between them are split, and
    // only at top-level semicolons.
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
      if (nodes[i].isSymbol(u";")) {
        flush();
      } else {
        piece.push_back(std::move(nodes[i]));
      }
    }
    // The last statement needs no semicolon before END: BEGIN x; y END gives x and then y.
    flush();
    return script;
  }
  // Outside a block only one statement is allowed, and any top-level semicolon, even a trailing
  // one, is ORA-00911.
  if (!isDml(verb)) rejectCommand(verb);
  for (const Node& node : nodes) {
    if (node.isSymbol(u";")) throw EDatabaseError(QStringLiteral("ORA-00911: invalid character"));
  }
  // The whole tree goes to the rewriter, comments included, as one statement.
  script.statements.push_back(QueryRewriter(catalog_, columns_, speedRewrites_).statement(std::move(nodes)));
  return script;
}

}  // namespace db::sqlite
