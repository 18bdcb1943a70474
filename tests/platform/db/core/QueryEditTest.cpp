// Cached in-memory edits: they change the fetched rows and never reach the server.
#include "Fixture.h"
#include "platform/db/DatabaseError.h"

namespace db::test {
namespace {

// Opens three rows with SEL values 0, 0, 1 and cached updates on, the condition under which Edit
// is allowed.
class QueryEdit : public AdoptedDatabase {
 protected:
  QueryEdit() {
    answer(Rows({{"SEL", FieldType::Float, 0}, {"CODIGO", FieldType::Float, 0}},
                {{0.0, 10.0}, {0.0, 20.0}, {1.0, 30.0}}));
    query.SQL().Add(QStringLiteral("select 0 sel, codigo from material"));
    query.SetCachedUpdates(true);
    query.Open();
  }
  Field& sel() { return query.FieldByName(QStringLiteral("SEL")); }
  // The walk starts at First and stops at Eof, so it leaves the cursor past the last row.
  QList<qint64> marks() {
    QList<qint64> result;
    for (query.First(); !query.Eof(); query.Next()) result.append(sel().AsInteger());
    return result;
  }

  Query query{QStringLiteral("Data_Base")};
};

// Post writes into the fetched rows only, so the server still has just the one select.
TEST_F(QueryEdit, PostKeepsTheChangeInTheFetchedRowsOnly) {
  query.Edit();
  EXPECT_EQ(query.State(), DataSetState::Edit);
  sel().SetAsInteger(1);
  query.Post();
  EXPECT_EQ(query.State(), DataSetState::Browse);
  EXPECT_EQ(marks(), QList<qint64>({1, 0, 1}));
  EXPECT_EQ(server->executed.size(), 1u);  // only the select
}

// While editing, fields read the edit buffer, and Cancel throws it away. Moving with Next posts a
// pending edit before it moves.
TEST_F(QueryEdit, CancelRevertsAndMovingPostsFirst) {
  query.Edit();
  sel().SetAsInteger(1);
  EXPECT_EQ(sel().AsInteger(), 1);  // the edit buffer is what the field reads
  query.Cancel();
  EXPECT_EQ(sel().AsInteger(), 0);

  query.Edit();
  sel().SetAsString(QStringLiteral("1"));
  query.Next();  // posts
  EXPECT_EQ(query.State(), DataSetState::Browse);
  EXPECT_EQ(marks(), QList<qint64>({1, 0, 1}));
}

// The bookmark on row 2 still lands on CODIGO 20 after every row was edited and posted. Toggling
// 0, 0, 1 gives 1, 1, 0.
TEST_F(QueryEdit, InvertingEveryRowWithABookmarkRoundTrip) {
  query.Next();
  const Bookmark mark = query.GetBookmark();
  for (query.First(); !query.Eof(); query.Next()) {
    query.Edit();
    sel().SetAsInteger(sel().AsInteger() != 0 ? 0 : 1);
    query.Post();
  }
  query.GotoBookmark(mark);
  EXPECT_EQ(query.FieldByName("CODIGO").AsInteger(), 20);
  EXPECT_EQ(marks(), QList<qint64>({1, 1, 0}));
}

// Close discards cached edits, and the next Open refetches the server's 0, 0, 1.
TEST_F(QueryEdit, CloseDropsTheEdits) {
  query.Edit();
  sel().SetAsInteger(1);
  query.Post();
  query.Close();
  query.Open();
  EXPECT_EQ(marks(), QList<qint64>({0, 0, 1}));
}

// Setting a field in Browse state throws. With cached updates off, Edit itself is refused, and the
// state stays Browse.
TEST_F(QueryEdit, RefusedWithoutCachedUpdatesOrOutsideEditState) {
  try {
    sel().SetAsInteger(1);
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("O conjunto de dados não está em modo de edição"));
  }
  query.SetCachedUpdates(false);
  try {
    query.Edit();
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
  }
  EXPECT_EQ(query.State(), DataSetState::Browse);
}

// With no rows there is no record to edit, so Edit throws.
TEST_F(QueryEdit, EmptyResultCannotBeEdited) {
  answer(Rows({{"SEL", FieldType::Float, 0}}, {}));
  query.Close();
  query.Open();
  EXPECT_THROW(query.Edit(), EDatabaseError);
}

}  // namespace
}  // namespace db::test
