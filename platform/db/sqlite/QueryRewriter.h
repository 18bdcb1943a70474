#pragma once
// Rewrites one Oracle SQL statement (or one procedure call of a block) held as a node
// tree into SQLite text. Used by Dialect; see Dialect.h for the rules.
#include "platform/db/sqlite/Dialect.h"
#include "platform/db/sqlite/SqlTree.h"

#include <QHash>
#include <QSet>

namespace db::sqlite {

// The kind of value an expression gives, as far as its text tells.
enum class ValueKind { Unknown, Number, Text, Date };

// The tables a level of a query reads, for the kinds of its columns.
struct Sources {
  QHash<QString, QString> tables;  // alias -> SQLite table, for tables of the catalog
  QSet<QString> others;            // aliases of queries, WITH names and table functions
  bool unnamed = false;            // a source without an alias: unqualified columns are uncertain
  bool complete = false;           // all of the level's sources are known
};

class QueryRewriter {
 public:
  QueryRewriter(const Catalog& catalog, const ColumnLookup& columns, bool speedRewrites = true);

  // SELECT, WITH, INSERT, UPDATE or DELETE.
  SqliteStatement statement(Nodes nodes);
  // A procedure call inside BEGIN ... END: `name` or `name(arguments)`.
  SqliteStatement call(Nodes nodes);

 private:
  enum class Mode { Query, Expression };
  enum class Clause { None, Select, From, Condition, Insert, Values, Update, Set, Delete };
  enum class TableUse { FromList, DmlTarget, InsertTarget };

  struct Scope {
    Mode mode = Mode::Query;
    Clause clause = Clause::None;
    bool fromList = false;  // inside FROM ... up to WHERE/GROUP/ORDER/...: a comma starts a table
    bool expectTable = false;
    bool where = false;  // in the WHERE clause of this level
    TableUse use = TableUse::FromList;
    QSet<QString> aliases;  // the tables of this level, as its columns name them
    Sources sources;        // those of the SELECT being walked
  };

  // Names, binds, literals, subqueries and keywords, then the operators of this level.
  void walk(Nodes& seq, Mode mode);
  int keyword(Nodes& seq, int i, Scope& scope);  // -1: not a clause keyword
  int withClause(Nodes& seq, int i);
  int parens(Nodes& seq, int i, const Scope& scope);
  int existsForCorrelatedIn(Nodes& seq, int i, const Scope& scope);
  int compareInAsOracle(Nodes& seq, int i);
  int memoizedExists(Nodes& seq, int exists, int i, const Scope& scope);
  QString keptAnswer(const QString& exists, const QStringList& keys);
  QString runBind();
  int tableReference(Nodes& seq, int i, Scope& scope);
  int tableFunction(Nodes& seq, int i, int args);
  int afterTable(Nodes& seq, int i, Scope& scope, const QString& defaultAlias, const QString& sqliteTable);
  int expressionName(Nodes& seq, int i);
  int callArguments(Nodes& seq, int parens);
  int decode(Nodes& seq, int i, int args);
  void bind(Node& node);

  // Passes over one level (QueryPasses.cpp).
  void arithmetic(Nodes& seq);
  void orderByNulls(Nodes& seq);
  void guardScalar(Nodes& query);
  void coerceInsert(Nodes& seq);
  void coerceSet(Nodes& seq);
  void checkGrouping(const Nodes& seq, const QSet<QString>& aliases) const;
  struct ColumnNaming {
    std::vector<QString> names;  // Oracle's name for unaliased expressions; empty: none needed
    std::vector<bool> dates;
  };
  ColumnNaming columnNaming(const Nodes& seq) const;
  void applyNaming(Nodes& seq, const ColumnNaming& naming) const;

  // Kinds of values (ValueKinds.cpp). `levels`: the sources in sight, innermost first.
  using Levels = std::vector<const Sources*>;
  ValueKind kindOf(const Nodes& seq, int first, int last, const Levels& levels) const;
  ValueKind primaryKind(const Nodes& seq, const std::vector<int>& at, const Levels& levels) const;
  ValueKind columnKind(const QString& alias, const QString& column, const Levels& levels) const;
  ValueKind declaredKind(const QString& sqliteTable, const QString& column) const;
  const std::vector<TableColumn>& columns(const QString& sqliteTable) const;
  Levels levelsInSight() const;

  const Catalog& catalog_;
  const ColumnLookup& columns_;
  const bool speed_;  // the rewrites for speed alone (Dialect.h)
  QStringList binds_;
  bool memoize_ = false;              // a query: its EXISTS answers may be kept for the run
  std::vector<const Scope*> scopes_;  // the levels being walked, outermost first
  mutable QHash<QString, std::vector<TableColumn>> tableColumns_;
  int memoIds_ = 0;
  QSet<QString> ctes_;
  QString targetOracle_;  // DML target
  QString targetSqlite_;
};

// The select list of the first SELECT of a query level: item ranges of significant nodes.
struct SelectList {
  int select = -1;  // index of the SELECT word; -1 when the level has none
  bool distinct = false;
  bool compound = false;
  struct Item {
    int first, last;
  };
  std::vector<Item> items;
};
SelectList FindSelectList(const Nodes& seq);
// The select list of the SELECT in nodes[from..to) (one arm of a compound query).
SelectList FindSelectList(const Nodes& seq, int from, int to);
// Index of the alias node of an item (a trailing name after an operand), or -1.
int ItemAlias(const Nodes& seq, const SelectList::Item& item);

// A table as the adapter writes it: its quoted SQLite name.
bool IsWrittenTable(const Node& node);
// The alias the adapter writes after a table that has none: " NAME".
bool IsWrittenAlias(const Node& node);
bool IsSetOperator(const Node& node);
// Words that end the FROM clause of a SELECT.
bool EndsFromClause(const Node& node);
// The kind of value a column declared with this type holds.
ValueKind KindOfDeclaration(const QString& declaredType);

}  // namespace db::sqlite
