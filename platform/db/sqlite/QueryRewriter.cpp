#include "platform/db/sqlite/QueryRewriter.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleSyntax.h"
#include "platform/db/sqlite/SubqueryMemo.h"

#include <QRegularExpression>
#include <algorithm>

namespace db::sqlite {

namespace {

[[noreturn]] void unsupported(const QString& detail) { throw EDatabaseError(Unsupported(detail)); }

bool isTableOrView(const CatalogEntry* entry) {
  return entry && (entry->kind == ObjectKind::Table || entry->kind == ObjectKind::View);
}

// Words that end a table reference instead of naming its alias.
bool endsTableReference(const QString& word) {
  static const QSet<QString> words = {
      QStringLiteral("WHERE"),   QStringLiteral("GROUP"),     QStringLiteral("ORDER"),
      QStringLiteral("HAVING"),  QStringLiteral("UNION"),     QStringLiteral("INTERSECT"),
      QStringLiteral("MINUS"),   QStringLiteral("EXCEPT"),    QStringLiteral("JOIN"),
      QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),     QStringLiteral("FULL"),
      QStringLiteral("INNER"),   QStringLiteral("CROSS"),     QStringLiteral("NATURAL"),
      QStringLiteral("OUTER"),   QStringLiteral("ON"),        QStringLiteral("USING"),
      QStringLiteral("CONNECT"), QStringLiteral("START"),     QStringLiteral("SET"),
      QStringLiteral("VALUES"),  QStringLiteral("FOR"),       QStringLiteral("WINDOW"),
      QStringLiteral("LIMIT"),   QStringLiteral("RETURNING"), QStringLiteral("SELECT"),
      QStringLiteral("INTO"),    QStringLiteral("FETCH"),     QStringLiteral("OFFSET"),
      QStringLiteral("WITH"),    QStringLiteral("PIVOT"),     QStringLiteral("UNPIVOT"),
      QStringLiteral("MODEL"),   QStringLiteral("SAMPLE"),    QStringLiteral("PARTITION"),
  };
  return words.contains(word);
}

// Oracle's old outer join marker: `a.x(+) = b.x`.
void rejectOuterJoinMarker(const Nodes& inner) {
  const int first = NextSignificant(inner, 0);
  if (first >= 0 && inner[first].isSymbol(u"+") && NextSignificant(inner, first + 1) < 0) {
    unsupported(QStringLiteral("junção externa (+) não suportada: use LEFT JOIN"));
  }
}

// A dotted name starting at `i`: its parts and the index of its last node.
struct DottedName {
  QStringList parts;
  int last = -1;
  QString joined() const { return parts.join(QLatin1Char('.')); }
};

DottedName dottedName(const Nodes& seq, int i) {
  DottedName name;
  name.parts << seq[i].name();
  name.last = i;
  for (;;) {
    const int dot = NextSignificant(seq, name.last + 1);
    if (dot < 0 || !seq[dot].isSymbol(u".")) break;
    const int part = NextSignificant(seq, dot + 1);
    if (part < 0 || !seq[part].isName()) break;
    name.parts << seq[part].name();
    name.last = part;
  }
  return name;
}

// Replaces nodes[first..last] by one node; returns its index.
int replaceRange(Nodes& seq, int first, int last, Node node) {
  if (last < first) throw EDatabaseError(QStringLiteral("ORA-00936: missing expression"));
  seq.erase(seq.begin() + first, seq.begin() + last + 1);
  seq.insert(seq.begin() + first, std::move(node));
  return first;
}

bool namesColumnOf(const Nodes& nodes, const QSet<QString>& aliases) {
  for (int k = 0; k < int(nodes.size()); ++k) {
    const Node& n = nodes[k];
    if (n.kind == Node::Kind::Parens || n.kind == Node::Kind::Case) {
      if (namesColumnOf(n.children, aliases)) return true;
      continue;
    }
    if (!n.isName() || !aliases.contains(n.name())) continue;
    const int dot = NextSignificant(nodes, k + 1);
    if (dot >= 0 && nodes[dot].isSymbol(u".")) return true;
  }
  return false;
}

// Whether nodes[k] stands where a FROM clause names a table's alias: after the table, a
// bracketed subquery or AS.
bool declaresAlias(const Nodes& nodes, int k) {
  int prev = PrevSignificant(nodes, k);
  if (prev >= 0 && nodes[prev].isWord(u"AS")) prev = PrevSignificant(nodes, prev);
  return prev >= 0 && (IsWrittenTable(nodes[prev]) || nodes[prev].kind == Node::Kind::Parens);
}

// The aliases one SELECT (nodes[first..last)) gives its tables in its own FROM clause.
QSet<QString> aliasesOfSelect(const Nodes& nodes, int first, int last) {
  QSet<QString> aliases;
  bool from = false;
  for (int k = first; k < last; ++k) {
    const Node& n = nodes[k];
    if (!n.significant()) continue;
    if (n.isWord(u"FROM") || n.isWord(u"JOIN")) from = true;
    if (EndsFromClause(n)) from = false;
    if (!from || !declaresAlias(nodes, k)) continue;
    if (n.isName()) aliases.insert(n.name());
    if (IsWrittenAlias(n)) aliases.insert(n.token.text.trimmed());
  }
  return aliases;
}

// The aliases a translated subquery gives its tables, in every SELECT at any depth.
void collectAliases(const Nodes& nodes, QSet<QString>& aliases) {
  aliases += aliasesOfSelect(nodes, 0, int(nodes.size()));
  for (const Node& n : nodes) {
    if (n.kind == Node::Kind::Parens || n.kind == Node::Kind::Case) collectAliases(n.children, aliases);
  }
}

// Whether a subquery names a column of a table of the level around it (alias.column), at
// any depth. An alias the subquery declares itself hides the outer one.
bool readsTableOf(const Nodes& subquery, QSet<QString> outerAliases) {
  QSet<QString> own;
  collectAliases(subquery, own);
  outerAliases.subtract(own);
  return !outerAliases.isEmpty() && namesColumnOf(subquery, outerAliases);
}

// The columns a translated subquery reads from the level around it (`outer`), as
// alias.column; false when its text leaves that in doubt: a name without its alias, an
// alias of no level in sight, text the adapter wrote from other parts. `visible` holds the
// aliases of the subquery's own enclosing SELECTs; each SELECT of a UNION sees its own.
bool outerColumns(const Nodes& nodes, const QSet<QString>& visible, const QSet<QString>& outer,
                  QStringList& columns) {
  int first = 0;
  for (int end = 0; end <= int(nodes.size()); ++end) {
    if (end < int(nodes.size()) && !IsSetOperator(nodes[end])) continue;
    const QSet<QString> own = aliasesOfSelect(nodes, first, end);
    const QSet<QString> seen = visible + own;
    bool from = false;
    for (int k = first; k < end; ++k) {
      const Node& n = nodes[k];
      if (!n.significant()) continue;
      if (n.isWord(u"FROM") || n.isWord(u"JOIN")) from = true;
      if (EndsFromClause(n)) from = false;
      if (n.kind == Node::Kind::Parens && from && IsSubquery(n)) {
        // A subquery in FROM sees none of the names around it: all it reads is its own.
        if (!outerColumns(n.children, {}, {}, columns)) return false;
        continue;
      }
      if (n.kind == Node::Kind::Parens || n.kind == Node::Kind::Case) {
        if (!outerColumns(n.children, seen, outer, columns)) return false;
        continue;
      }
      if (n.kind == Node::Kind::Raw) {
        if (IsWrittenTable(n) || IsWrittenAlias(n) || n.token.text == QLatin1String("SYSDATE()")) continue;
        return false;
      }
      if (!n.isName()) continue;
      const int next = NextSignificant(nodes, k + 1);
      if (next >= 0 && nodes[next].isSymbol(u".")) {
        const int column = NextSignificant(nodes, next + 1);
        if (column < 0 || !nodes[column].isName()) return false;
        const int after = NextSignificant(nodes, column + 1);
        if (after >= 0 && (nodes[after].isSymbol(u".") || nodes[after].kind == Node::Kind::Parens))
          return false;
        if (!seen.contains(n.name())) {
          if (!outer.contains(n.name())) return false;
          const QString reference = RenderCompact(nodes, k, column);
          if (!columns.contains(reference)) columns << reference;
        }
        k = column;
        continue;
      }
      if (n.isToken(TokenKind::Word) && (IsKeyword(n.token.text) || n.isWord(u"NULL"))) continue;
      if (n.isToken(TokenKind::Word) && next >= 0 && nodes[next].kind == Node::Kind::Parens)
        continue;  // a call
      if (own.contains(n.name()) && declaresAlias(nodes, k)) continue;
      return false;
    }
    first = end + 1;
  }
  return true;
}

// A subquery reading more columns of the row at hand than this is asked row by row.
constexpr int kMostKeptColumns = 8;

// The words that end a WHERE clause at its level.
bool endsWhere(const Node& node) {
  return node.isWord(u"GROUP") || node.isWord(u"HAVING") || node.isWord(u"ORDER") || node.isWord(u"UNION") ||
         node.isWord(u"INTERSECT") || node.isWord(u"EXCEPT") || node.isWord(u"MINUS") ||
         node.isWord(u"WINDOW") || node.isWord(u"CONNECT") || node.isWord(u"START") || node.isWord(u"FOR");
}

// `column` or `table.column`, as RenderCompact writes it.
bool isColumnReference(const QString& text) {
  static const QRegularExpression reference(QStringLiteral(
      "^(?:[A-Za-z_][A-Za-z0-9_$#]*|\"[^\"]+\")(?:\\.(?:[A-Za-z_][A-Za-z0-9_$#]*|\"[^\"]+\"))?$"));
  return reference.match(text).hasMatch();
}

}  // namespace

bool IsWrittenTable(const Node& node) {
  return node.kind == Node::Kind::Raw && node.token.text.size() > 2 && node.token.text.startsWith(u'"') &&
         node.token.text.endsWith(u'"') && node.token.text.count(u'"') == 2;
}

bool IsWrittenAlias(const Node& node) {
  static const QRegularExpression alias(QStringLiteral("^ [A-Z_][A-Z0-9_$#]*$"));
  return node.kind == Node::Kind::Raw && alias.match(node.token.text).hasMatch();
}

bool EndsFromClause(const Node& node) {
  return node.isWord(u"WHERE") || node.isWord(u"ON") || node.isWord(u"USING") || node.isWord(u"GROUP") ||
         node.isWord(u"HAVING") || node.isWord(u"ORDER") || node.isWord(u"UNION") ||
         node.isWord(u"INTERSECT") || node.isWord(u"EXCEPT") || node.isWord(u"SELECT") ||
         node.isWord(u"WINDOW");
}

bool IsSetOperator(const Node& node) {
  return node.isWord(u"UNION") || node.isWord(u"INTERSECT") || node.isWord(u"EXCEPT") ||
         node.isWord(u"MINUS");
}

QueryRewriter::QueryRewriter(const Catalog& catalog, const ColumnLookup& columns, bool speedRewrites)
    : catalog_(catalog), columns_(columns), speed_(speedRewrites) {}

SqliteStatement QueryRewriter::statement(Nodes nodes) {
  SqliteStatement result;
  const int first = NextSignificant(nodes, 0);
  if (first >= 0 && nodes[first].isWord(u"INSERT")) result.kind = StatementKind::Insert;
  if (first >= 0 && nodes[first].isWord(u"UPDATE")) result.kind = StatementKind::Update;
  if (first >= 0 && nodes[first].isWord(u"DELETE")) result.kind = StatementKind::Delete;

  ColumnNaming naming;
  if (result.kind == StatementKind::Query) naming = columnNaming(nodes);
  memoize_ = speed_ && result.kind == StatementKind::Query;
  walk(nodes, Mode::Query);
  if (result.kind == StatementKind::Insert) coerceInsert(nodes);
  if (result.kind == StatementKind::Update) coerceSet(nodes);
  if (result.kind == StatementKind::Query) {
    applyNaming(nodes, naming);
    result.dateColumns = naming.dates;
  }
  result.sql = Render(nodes);
  result.binds = binds_;
  result.target = targetOracle_;
  return result;
}

SqliteStatement QueryRewriter::call(Nodes nodes) {
  const int first = NextSignificant(nodes, 0);
  const DottedName name = dottedName(nodes, first);
  const int args = NextSignificant(nodes, name.last + 1);
  const bool hasArgs = args >= 0 && nodes[args].kind == Node::Kind::Parens;
  const int end = NextSignificant(nodes, (hasArgs ? args : name.last) + 1);
  if (end >= 0 || (args >= 0 && !hasArgs)) {
    unsupported(QStringLiteral("comando não suportado em bloco anônimo: %1")
                    .arg(RenderCompact(nodes, 0, int(nodes.size()) - 1)));
  }
  const CatalogEntry* entry = catalog_.find(name.joined());
  if (!entry) {
    throw EDatabaseError(
        QStringLiteral("ORA-06550: line 1, column 7: PLS-00201: identifier '%1' must be declared")
            .arg(name.joined().toUpper()));
  }
  if (entry->kind != ObjectKind::Procedure) {
    throw EDatabaseError(
        QStringLiteral("ORA-06550: line 1, column 7: PLS-00221: '%1' is not a procedure or is undefined")
            .arg(name.parts.last().toUpper()));
  }
  QString arguments = QStringLiteral("()");
  if (hasArgs) {
    walk(nodes[args].children, Mode::Expression);
    arguments = Render(nodes[args]);
  }
  SqliteStatement result;
  result.kind = StatementKind::Call;
  result.sql = QStringLiteral("SELECT ") + entry->target + arguments;
  result.binds = binds_;
  return result;
}

void QueryRewriter::walk(Nodes& seq, Mode mode) {
  Scope scope;
  scope.mode = mode;
  scope.sources.complete = mode == Mode::Expression;  // an expression level has no sources
  scopes_.push_back(&scope);
  struct Leave {
    std::vector<const Scope*>& scopes;
    ~Leave() { scopes.pop_back(); }
  } leave{scopes_};
  for (int i = 0; i < int(seq.size()); ++i) {
    Node& node = seq[i];
    if (!node.significant()) continue;
    if (scope.expectTable) {
      scope.expectTable = false;
      i = tableReference(seq, i, scope);
      continue;
    }
    switch (node.kind) {
      case Node::Kind::Raw:
        continue;
      case Node::Kind::Case:
        walk(node.children, Mode::Expression);
        continue;
      case Node::Kind::Parens:
        i = parens(seq, i, scope);
        continue;
      case Node::Kind::Token:
        break;
    }
    if (AdaptOracleToken(seq, i)) continue;
    switch (node.token.kind) {
      case TokenKind::Bind:
        bind(node);
        break;
      case TokenKind::String:
        if (node.token.text == QLatin1String("''"))
          node.token.text = QStringLiteral("NULL");  // Oracle: '' is null
        break;
      case TokenKind::Symbol:
        if (node.isSymbol(u"@")) unsupported(QStringLiteral("database link (@) não suportado"));
        if (node.isSymbol(u":=")) unsupported(QStringLiteral("atribuição (:=) não suportada"));
        if (node.isSymbol(u"^=")) node.token.text = QStringLiteral("<>");
        // Characters Oracle refuses but SQLite would read as operators or quotes.
        if (QStringLiteral("?[]`%&|~{}\\").contains(node.token.text)) {
          throw EDatabaseError(QStringLiteral("ORA-00911: invalid character"));
        }
        if (node.isSymbol(u",") && mode == Mode::Query && scope.fromList) {
          scope.expectTable = true;
          scope.use = TableUse::FromList;
        }
        break;
      case TokenKind::QuotedName:
        i = expressionName(seq, i);
        break;
      case TokenKind::Word: {
        if (mode == Mode::Query) {
          const int next = keyword(seq, i, scope);
          if (next >= 0) {
            i = next;
            break;
          }
        }
        const QString& word = node.token.text;
        if (word == QLatin1String("ROWNUM"))
          unsupported(QStringLiteral("ROWNUM não suportado: use ROW_NUMBER() OVER (...)"));
        if (word == QLatin1String("PRIOR"))
          unsupported(QStringLiteral("consulta hierárquica (CONNECT BY) não suportada"));
        if (!IsKeyword(word)) i = expressionName(seq, i);
        break;
      }
      default:
        break;
    }
  }
  arithmetic(seq);
  if (mode == Mode::Query) {
    orderByNulls(seq);
    checkGrouping(seq, scope.aliases);
  }
}

int QueryRewriter::keyword(Nodes& seq, int i, Scope& scope) {
  const QString word = seq[i].token.text;
  const int next = NextSignificant(seq, i + 1);
  auto nextIs = [&](QStringView w) { return next >= 0 && seq[next].isWord(w); };

  if (word == QLatin1String("SELECT")) {
    scope.clause = Clause::Select;
    scope.fromList = false;
    scope.where = false;
    scope.sources = Sources();
    if (nextIs(u"UNIQUE")) seq[next].token.text = QStringLiteral("DISTINCT");
    return i;
  }
  if (word == QLatin1String("FROM") || word == QLatin1String("JOIN")) {
    scope.where = false;
    if (scope.clause != Clause::Delete) {
      scope.clause = Clause::From;
      scope.fromList = true;
      scope.expectTable = true;
      scope.use = TableUse::FromList;
    }
    return i;
  }
  if (word == QLatin1String("ON") || word == QLatin1String("USING")) {
    scope.clause = Clause::Condition;
    scope.where = false;
    return i;
  }
  if (word == QLatin1String("WHERE") || word == QLatin1String("GROUP") || word == QLatin1String("HAVING") ||
      word == QLatin1String("ORDER") || word == QLatin1String("PARTITION")) {
    scope.clause = Clause::Condition;
    scope.fromList = false;
    scope.where = word == QLatin1String("WHERE");
    scope.sources.complete = scope.sources.complete || word != QLatin1String("PARTITION");
    return i;
  }
  if (word == QLatin1String("UNION") || word == QLatin1String("INTERSECT") ||
      word == QLatin1String("EXCEPT") || word == QLatin1String("MINUS")) {
    if (word == QLatin1String("MINUS")) seq[i].token.text = QStringLiteral("EXCEPT");
    scope.clause = Clause::None;
    scope.fromList = false;
    scope.where = false;
    return i;
  }
  if (word == QLatin1String("INSERT")) {
    scope.clause = Clause::Insert;
    return i;
  }
  if (word == QLatin1String("INTO") && scope.clause == Clause::Insert) {
    scope.expectTable = true;
    scope.use = TableUse::InsertTarget;
    return i;
  }
  if (word == QLatin1String("VALUES")) {
    scope.clause = Clause::Values;
    return i;
  }
  if (word == QLatin1String("UPDATE") && scope.clause == Clause::None) {
    scope.clause = Clause::Update;
    scope.expectTable = true;
    scope.use = TableUse::DmlTarget;
    return i;
  }
  if (word == QLatin1String("SET")) {
    scope.clause = Clause::Set;
    return i;
  }
  if (word == QLatin1String("DELETE") && scope.clause == Clause::None) {
    scope.clause = Clause::Delete;
    scope.expectTable = true;
    scope.use = TableUse::DmlTarget;
    if (nextIs(u"FROM")) return next;
    seq.insert(seq.begin() + i + 1, Node::raw(QStringLiteral(" FROM")));  // Oracle's FROM is optional
    return i + 1;
  }
  if (word == QLatin1String("WITH")) return withClause(seq, i);
  if ((word == QLatin1String("CONNECT") && nextIs(u"BY")) ||
      (word == QLatin1String("START") && nextIs(u"WITH"))) {
    unsupported(QStringLiteral("consulta hierárquica (CONNECT BY) não suportada"));
  }
  if (word == QLatin1String("FOR") && nextIs(u"UPDATE")) {
    unsupported(QStringLiteral("SELECT ... FOR UPDATE não suportado"));
  }
  if (word == QLatin1String("RETURNING")) unsupported(QStringLiteral("RETURNING não suportado"));
  if ((word == QLatin1String("PIVOT") || word == QLatin1String("UNPIVOT") ||
       word == QLatin1String("MODEL")) &&
      next >= 0 && seq[next].kind == Node::Kind::Parens) {
    unsupported(QStringLiteral("%1 não suportado").arg(word));
  }
  return -1;
}

int QueryRewriter::withClause(Nodes& seq, int i) {
  int at = NextSignificant(seq, i + 1);
  for (;;) {
    if (at < 0 || !seq[at].isName()) return at < 0 ? int(seq.size()) : at - 1;
    ctes_.insert(seq[at].name().toUpper());  // known before its body: a query may read itself
    int next = NextSignificant(seq, at + 1);
    if (next >= 0 && seq[next].kind == Node::Kind::Parens) {
      walk(seq[next].children, Mode::Expression);
      next = NextSignificant(seq, next + 1);
    }
    if (next < 0 || !seq[next].isWord(u"AS")) return next < 0 ? int(seq.size()) : next - 1;
    const int body = NextSignificant(seq, next + 1);
    if (body < 0 || seq[body].kind != Node::Kind::Parens) return body < 0 ? int(seq.size()) : body - 1;
    walk(seq[body].children, Mode::Query);
    const int comma = NextSignificant(seq, body + 1);
    if (comma < 0 || !seq[comma].isSymbol(u",")) return body;
    at = NextSignificant(seq, comma + 1);
  }
}

int QueryRewriter::parens(Nodes& seq, int i, const Scope& scope) {
  Nodes& inner = seq[i].children;
  rejectOuterJoinMarker(inner);
  const int first = NextSignificant(inner, 0);
  const bool isQuery = first >= 0 && (inner[first].isWord(u"SELECT") || inner[first].isWord(u"WITH"));
  if (!isQuery) {
    walk(inner, Mode::Expression);
    return i;
  }
  bool scalar = true;
  if (scope.mode == Mode::Query && (scope.clause == Clause::None || scope.clause == Clause::Insert)) {
    scalar = false;  // an operand of UNION, or the rows of INSERT ... (SELECT ...)
  } else {
    const int prev = PrevSignificant(seq, i);
    if (prev >= 0) {
      const Node& p = seq[prev];
      scalar = !(p.isWord(u"IN") || p.isWord(u"EXISTS") || p.isWord(u"ANY") || p.isWord(u"ALL") ||
                 p.isWord(u"SOME"));
    }
  }
  walk(inner, Mode::Query);
  if (scalar) {
    guardScalar(inner);
  } else {
    const int prev = PrevSignificant(seq, i);
    if (memoize_ && prev >= 0 && seq[prev].isWord(u"EXISTS")) return memoizedExists(seq, prev, i, scope);
    if (prev >= 0 && seq[prev].isWord(u"IN")) {
      i = compareInAsOracle(seq, i);
      if (speed_ && scope.where && scope.mode == Mode::Query) return existsForCorrelatedIn(seq, i, scope);
    }
  }
  return i;
}

// A correlated EXISTS of a query is asked once per distinct value of the columns it reads
// from the row at hand, within one run (SubqueryMemo): the subquery runs only when no answer
// is kept. Only a subquery whose every column is named through its table's alias is
// rewritten, so that the columns it reads from outside are known for certain; anything the
// text cannot vouch for is left as written.
int QueryRewriter::memoizedExists(Nodes& seq, int exists, int i, const Scope& scope) {
  const Nodes& inner = seq[i].children;
  QStringList keys;
  if (!outerColumns(inner, {}, scope.aliases, keys) || keys.isEmpty() || keys.size() > kMostKeptColumns) {
    return i;
  }
  return replaceRange(seq, exists, i,
                      Node::raw(keptAnswer(QStringLiteral("EXISTS ") + Render(seq[i]), keys)));
}

// `exists`, asked through the answers kept for this run by the values of `keys`.
QString QueryRewriter::keptAnswer(const QString& exists, const QStringList& keys) {
  const QString lookup =
      QStringLiteral("%1, %2, %3").arg(runBind(), QString::number(memoIds_++), keys.join(u", "));
  return QStringLiteral("CASE ORA$MEMO_GET(%1) WHEN 1 THEN 1 WHEN 0 THEN 0 ELSE ORA$MEMO_PUT(%1, %2) END")
      .arg(lookup, exists);
}

QString QueryRewriter::runBind() {
  qsizetype index = binds_.indexOf(QLatin1String(kRunBind));
  if (index < 0) {
    binds_ << QLatin1String(kRunBind);
    index = binds_.size() - 1;
  }
  return QLatin1Char('?') + QString::number(index + 1);
}

// `column IN (subquery)` whose subquery reads a table of this level runs the subquery for
// every row, and SQLite builds a temporary index of its rows each time. As a condition of
// WHERE joined to the others by AND alone, unknown and false both drop the row, so
// EXISTS with an equality keeps the same rows without the index. Anything else is left
// as written. Returns the index of the last node it handled.
int QueryRewriter::existsForCorrelatedIn(Nodes& seq, int i, const Scope& scope) {
  Nodes& inner = seq[i].children;
  if (!readsTableOf(inner, scope.aliases)) return i;
  const SelectList list = FindSelectList(inner);
  const int firstWord = NextSignificant(inner, 0);
  if (list.select < 0 || list.items.size() != 1 || inner[firstWord].isWord(u"WITH") ||
      inner[list.items.front().last].isSymbol(u"*")) {
    return i;
  }
  // The WHERE clause of this level and the conditions AND joins in it (the AND of a
  // BETWEEN joins nothing); any OR leaves the statement as written.
  int where = PrevSignificant(seq, i);
  while (where >= 0 && !seq[where].isWord(u"WHERE")) where = PrevSignificant(seq, where);
  if (where < 0) return i;
  std::vector<int> starts{NextSignificant(seq, where + 1)};
  int end = int(seq.size());
  bool between = false;
  for (int k = where + 1; k < int(seq.size()); ++k) {
    const Node& n = seq[k];
    if (n.isWord(u"OR")) return i;
    if (n.isWord(u"BETWEEN")) between = true;
    if (n.isWord(u"AND")) {
      if (between) {
        between = false;
      } else {
        starts.push_back(NextSignificant(seq, k + 1));
      }
    }
    if (endsWhere(n)) {
      end = k;
      break;
    }
  }
  const int in = PrevSignificant(seq, i);
  const int column = PrevSignificant(seq, in);
  if (column < 0 || seq[column].isWord(u"NOT")) return i;
  int first = column;
  while (first >= 0 && std::find(starts.begin(), starts.end(), first) == starts.end()) {
    first = PrevSignificant(seq, first);
  }
  const int after = NextSignificant(seq, i + 1);
  const bool lastOfCondition = after < 0 || after >= end || seq[after].isWord(u"AND");
  const QString operand = RenderCompact(seq, first, column);
  if (first < 0 || !lastOfCondition || !isColumnReference(operand)) return i;

  // The list's one column is named ORA$V, a name no column of the level around has: under
  // its own name it would hide the operand's column of the same name.
  for (int k = 0; k < int(inner.size()); ++k) {
    if (inner[k].isWord(u"ORDER")) return i;  // it might sort by that name
  }
  const int alias = ItemAlias(inner, list.items.front());
  if (alias >= 0) {
    inner[alias] = Node::raw(QStringLiteral(" ORA$V"));  // written as the adapter writes an alias
    if (!inner[alias - 1].significant()) inner.erase(inner.begin() + alias - 1);
  } else {
    inner.insert(inner.begin() + list.items.front().last + 1, Node::raw(QStringLiteral(" ORA$V")));
  }
  const QString exists = QStringLiteral("EXISTS (SELECT 1 FROM (%1) ORA$IN WHERE ORA$IN.ORA$V = %2)")
                             .arg(Render(inner), operand);
  // Its answer depends on the operand and on what the subquery reads from this level.
  QStringList keys{operand};
  if (memoize_ && outerColumns(inner, {}, scope.aliases, keys) && keys.size() <= kMostKeptColumns) {
    return replaceRange(seq, first, i, Node::raw(keptAnswer(exists, keys)));
  }
  return replaceRange(seq, first, i, Node::raw(exists));
}

int QueryRewriter::tableReference(Nodes& seq, int i, Scope& scope) {
  const TableUse use = scope.use;
  Node& node = seq[i];
  if (node.kind == Node::Kind::Parens) {
    walk(node.children, Mode::Query);  // inline view
    return afterTable(seq, i, scope, QString(), QString());
  }
  if (node.isWord(u"TABLE")) {
    const int args = NextSignificant(seq, i + 1);
    if (args >= 0 && seq[args].kind == Node::Kind::Parens) {
      return afterTable(seq, tableFunction(seq, i, args), scope, QString(), QString());
    }
  }
  if (!node.isName()) return i - 1;  // not a table reference: let the walk look at it
  const DottedName name = dottedName(seq, i);
  QString alias;
  const CatalogEntry* entry = nullptr;
  if (name.parts.size() == 1) {
    const QString upper = name.parts[0].toUpper();
    if (ctes_.contains(upper)) {
      seq[i].token.text = upper;
      return afterTable(seq, i, scope, upper, QString());
    }
    if (!upper.contains(QLatin1Char('.'))) entry = catalog_.find(upper);  // a public synonym such as DUAL
  } else if (name.parts.size() == 2) {
    entry = catalog_.find(name.joined());
  }
  // Oracle's text does not say which table; ours does, after it.
  if (!isTableOrView(entry))
    throw EDatabaseError(
        QStringLiteral("%1 (%2)").arg(QString::fromUtf8(ora::kTableNotFound), name.joined().toUpper()));
  if (use != TableUse::FromList) {
    targetOracle_ = name.joined().toUpper();
    targetSqlite_ = entry->target;
  }
  replaceRange(seq, i, name.last, Node::raw(QuoteName(entry->target)));
  return afterTable(seq, i, scope, name.parts.last().toUpper(), entry->target);
}

int QueryRewriter::tableFunction(Nodes& seq, int i, int args) {
  Nodes& inner = seq[args].children;
  const int first = NextSignificant(inner, 0);
  if (first < 0 || !inner[first].isName()) unsupported(QStringLiteral("TABLE(...) espera uma função"));
  const DottedName name = dottedName(inner, first);
  const int callArgs = NextSignificant(inner, name.last + 1);
  if (callArgs < 0 || inner[callArgs].kind != Node::Kind::Parens ||
      NextSignificant(inner, callArgs + 1) >= 0) {
    unsupported(QStringLiteral("TABLE(...) espera uma chamada de função"));
  }
  const CatalogEntry* entry = catalog_.find(name.joined());
  if (!entry || entry->kind != ObjectKind::TableFunction)
    throw EDatabaseError(InvalidIdentifier(name.joined()));
  walk(inner[callArgs].children, Mode::Expression);
  Node call = std::move(inner[callArgs]);
  replaceRange(seq, i, args, Node::raw(entry->target));
  seq.insert(seq.begin() + i + 1, std::move(call));
  return i + 1;
}

int QueryRewriter::afterTable(Nodes& seq, int i, Scope& scope, const QString& defaultAlias,
                              const QString& sqliteTable) {
  const auto source = [&](const QString& alias) {
    if (sqliteTable.isEmpty()) {
      scope.sources.others.insert(alias);
    } else {
      scope.sources.tables.insert(alias, sqliteTable);
    }
  };
  int next = NextSignificant(seq, i + 1);
  const bool as = next >= 0 && seq[next].isWord(u"AS");
  if (as) next = NextSignificant(seq, next + 1);
  if (next >= 0 && (seq[next].isToken(TokenKind::QuotedName) ||
                    (seq[next].isToken(TokenKind::Word) && !endsTableReference(seq[next].token.text)))) {
    scope.aliases.insert(seq[next].name());
    source(seq[next].name());
    if (scope.use == TableUse::DmlTarget && !as) {
      seq[next].token.text.prepend(QStringLiteral("AS "));  // SQLite wants AS here
    }
    return next;
  }
  if (scope.use == TableUse::FromList && !defaultAlias.isEmpty()) {
    // `empresa.codigo_empresa` must keep working after FROM norva_fis.empresa.
    scope.aliases.insert(defaultAlias);
    source(defaultAlias);
    seq.insert(seq.begin() + i + 1, Node::raw(QLatin1Char(' ') + defaultAlias));
    return i + 1;
  }
  if (!sqliteTable.isEmpty()) {
    source(defaultAlias);  // the target of UPDATE, DELETE or INSERT
  } else {
    scope.sources.unnamed = true;
  }
  return i;
}

int QueryRewriter::expressionName(Nodes& seq, int i) {
  const DottedName name = dottedName(seq, i);
  const int after = NextSignificant(seq, name.last + 1);
  const bool isCall = after >= 0 && seq[after].kind == Node::Kind::Parens;

  if (name.parts.size() == 1 && seq[i].isToken(TokenKind::Word)) {
    const QString& word = seq[i].token.text;
    if (!isCall && (word == QLatin1String("SYSDATE") || word == QLatin1String("CURRENT_DATE") ||
                    word == QLatin1String("SYSTIMESTAMP") || word == QLatin1String("CURRENT_TIMESTAMP"))) {
      seq[i] = Node::raw(QStringLiteral("SYSDATE()"));
      return i;
    }
    if (!isCall && word == QLatin1String("USER")) {
      seq[i] = Node::raw(QStringLiteral("ORA$USER()"));
      return i;
    }
    if (word == QLatin1String("DATE") && after >= 0 && seq[after].isToken(TokenKind::String)) {
      return replaceRange(seq, i, after,
                          Node::raw(QStringLiteral("TO_DATE(%1, 'YYYY-MM-DD')").arg(seq[after].token.text)));
    }
  }

  if (isCall && name.parts.size() == 1 && seq[i].isWord(u"DECODE")) return decode(seq, i, after);

  const CatalogEntry* entry = catalog_.find(name.joined());
  if (isCall && !entry && name.parts.size() == 1) RejectSqliteOnlyCall(seq, i, after);
  if (entry && entry->kind == ObjectKind::Function) {
    const int at = replaceRange(seq, i, name.last,
                                Node::raw(isCall ? entry->target : entry->target + QStringLiteral("()")));
    return isCall ? callArguments(seq, at + 1 + (after - name.last - 1)) : at;
  }
  if (name.parts.size() > 1) {
    if (entry && (entry->kind == ObjectKind::Procedure || entry->kind == ObjectKind::TableFunction)) {
      throw EDatabaseError(InvalidIdentifier(name.joined()));
    }
    if (!entry && name.parts.size() == 3 &&
        isTableOrView(catalog_.find(name.parts[0] + QLatin1Char('.') + name.parts[1]))) {
      // schema.table.column: the table's own name is its alias
      return replaceRange(seq, i, name.last,
                          Node::raw(name.parts[1].toUpper() + QLatin1Char('.') + seq[name.last].token.text));
    }
    if (!entry && catalog_.hasSchema(name.parts[0])) throw EDatabaseError(InvalidIdentifier(name.joined()));
  }
  return isCall ? callArguments(seq, after) : name.last;
}

// DECODE becomes CASE: Oracle evaluates only the branch it picks, so that
// decode(x, 0, 0, y / x) never divides by zero.
int QueryRewriter::decode(Nodes& seq, int i, int args) {
  Nodes& inner = seq[args].children;
  walk(inner, Mode::Expression);
  const std::vector<NodeRange> items = SplitList(inner, 0, int(inner.size()));
  if (items.size() < 3) throw EDatabaseError(QStringLiteral("ORA-00938: not enough arguments for function"));
  auto text = [&](size_t k) { return Render(inner, items[k].first, items[k].last); };
  const QString expression = text(0);
  QString result = QStringLiteral("CASE");
  size_t k = 1;
  for (; k + 1 < items.size(); k += 2) {
    result += QStringLiteral(" WHEN ORA$DECODE_EQ(%1, %2) THEN %3").arg(expression, text(k), text(k + 1));
  }
  if (k < items.size()) result += QStringLiteral(" ELSE ") + text(k);
  return replaceRange(seq, i, args, Node::raw(result + QStringLiteral(" END")));
}

int QueryRewriter::callArguments(Nodes& seq, int parensIndex) {
  rejectOuterJoinMarker(seq[parensIndex].children);  // column(+) reads like a call
  walk(seq[parensIndex].children, Mode::Expression);
  const int over = NextSignificant(seq, parensIndex + 1);
  if (over >= 0 && seq[over].isWord(u"OVER")) {
    const int window = NextSignificant(seq, over + 1);
    if (window >= 0 && seq[window].kind == Node::Kind::Parens) {
      walk(seq[window].children, Mode::Query);
      return window;
    }
  }
  return parensIndex;
}

void QueryRewriter::bind(Node& node) {
  const QString name = node.token.bindName();
  qsizetype index = binds_.indexOf(name);
  if (index < 0) {
    binds_ << name;
    index = binds_.size() - 1;
  }
  node.token.text = QLatin1Char('?') + QString::number(index + 1);
}

}  // namespace db::sqlite
