#pragma once
// Rewrites one Oracle SQL statement (or one procedure call of a block) held as a node
// tree into SQLite text. Used by Dialect; see Dialect.h for the rules.
#include "platform/db/sqlite/Dialect.h"
#include "platform/db/sqlite/SqlTree.h"

#include <QSet>

namespace db::sqlite {

class QueryRewriter {
 public:
  QueryRewriter(const Catalog& catalog, const ColumnLookup& columns);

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
  };

  // Names, binds, literals, subqueries and keywords, then the operators of this level.
  void walk(Nodes& seq, Mode mode);
  int keyword(Nodes& seq, int i, Scope& scope);  // -1: not a clause keyword
  int withClause(Nodes& seq, int i);
  int parens(Nodes& seq, int i, const Scope& scope);
  int existsForCorrelatedIn(Nodes& seq, int i, const Scope& scope);
  int memoizedExists(Nodes& seq, int exists, int i, const Scope& scope);
  QString keptAnswer(const QString& exists, const QStringList& keys);
  QString runBind();
  int tableReference(Nodes& seq, int i, Scope& scope);
  int tableFunction(Nodes& seq, int i, int args);
  int afterTable(Nodes& seq, int i, Scope& scope, const QString& defaultAlias);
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

  const Catalog& catalog_;
  const ColumnLookup& columns_;
  QStringList binds_;
  bool memoize_ = false;  // a query: its EXISTS answers may be kept for the run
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
// Index of the alias node of an item (a trailing name after an operand), or -1.
int ItemAlias(const Nodes& seq, const SelectList::Item& item);

}  // namespace db::sqlite
