// Moving over an open result, events around open and close, Locate and bookmarks.
#include "Fixture.h"
#include "platform/db/DatabaseError.h"

namespace db::test {
namespace {

// A snapshot of RecNo, Bof and Eof, compared with the defaulted ==. PrintTo makes a failed
// comparison readable.
struct Position {
  int recNo;
  bool bof, eof;
  bool operator==(const Position&) const = default;
};

void PrintTo(const Position& p, std::ostream* os) {
  *os << "RecNo " << p.recNo << (p.bof ? " Bof" : "") << (p.eof ? " Eof" : "");
}

// Three companies answer every statement, and scrolls counts each AfterScroll.
class QueryNavigation : public AdoptedDatabase {
 protected:
  QueryNavigation() {
    answer(ThreeCompanies());
    query.SQL().Add(QStringLiteral("select codigo, nome from norva_fis.empresa"));
    query.AfterScroll = [this](Query&) { ++scrolls; };
  }

  Position at() const { return {query.RecNo(), query.Bof(), query.Eof()}; }

  Query query{QStringLiteral("Data_Base")};
  int scrolls = 0;
};

// Open sets Bof on row 1. Next past the last row raises Eof without moving, and Prior before the
// first raises Bof. MoveBy returns the rows actually moved: from row 1, +10 moves 2 and sets Eof.
// Last raises Eof and First raises Bof.
TEST_F(QueryNavigation, FollowsBofEofRulesAtBothEnds) {
  query.Open();
  EXPECT_EQ(at(), (Position{1, true, false}));
  query.Next();
  EXPECT_EQ(at(), (Position{2, false, false}));
  query.Next();
  EXPECT_EQ(at(), (Position{3, false, false}));
  query.Next();  // past the last row: Eof, stays
  EXPECT_EQ(at(), (Position{3, false, true}));
  query.Prior();
  EXPECT_EQ(at(), (Position{2, false, false}));
  query.Prior();
  EXPECT_EQ(at(), (Position{1, false, false}));
  query.Prior();  // before the first: Bof, stays
  EXPECT_EQ(at(), (Position{1, true, false}));
  EXPECT_EQ(query.MoveBy(10), 2);
  EXPECT_EQ(at(), (Position{3, false, true}));
  EXPECT_EQ(query.MoveBy(-10), -2);
  EXPECT_EQ(at(), (Position{1, true, false}));
  query.Last();
  EXPECT_EQ(at(), (Position{3, false, true}));
  query.First();
  EXPECT_EQ(at(), (Position{1, true, false}));
  query.SetRecNo(2);
  EXPECT_EQ(at(), (Position{2, false, false}));
}

// Eof rises only on a move attempted past the last row, so the loop visits all three rows. The
// null NOME reads as "".
TEST_F(QueryNavigation, WhileNotEofLoopVisitsEveryRowOnce) {
  query.Open();
  QStringList names;
  for (query.First(); !query.Eof(); query.Next()) names.append(query.FieldByName("nome").AsString());
  EXPECT_EQ(names, QStringList({"Alfa", "beta", ""}));
}

// Trace: Open gives 1 and Last gives 2, but Next against the raised Eof adds nothing. Prior gives
// 3, Next gives 4, and the Next that only raises Eof gives 5. A further Next and MoveBy(0) add
// nothing.
TEST_F(QueryNavigation, AfterScrollRunsOnEveryAttemptedMoveButNotAgainstARaisedFlag) {
  query.Open();
  EXPECT_EQ(scrolls, 1);  // the one after AfterOpen
  query.Last();           // raises Eof
  query.Next();
  EXPECT_EQ(scrolls, 2);
  query.Prior();
  query.Next();  // back on the last row
  query.Next();  // only raises Eof: still a move attempt
  EXPECT_EQ(scrolls, 5);
  EXPECT_TRUE(query.Eof());
  query.Next();
  query.MoveBy(0);
  EXPECT_EQ(scrolls, 5);
}

// An empty result is at RecNo 0 with both flags up. Open fires no AfterScroll here, Next against
// Eof does nothing, and only Last counts.
TEST_F(QueryNavigation, EmptyResultIsBofAndEof) {
  answer(Rows({{"CODIGO", FieldType::Float, 0}}, {}));
  query.Open();
  EXPECT_TRUE(query.IsEmpty());
  EXPECT_EQ(at(), (Position{0, true, true}));
  query.Next();
  query.Last();
  EXPECT_EQ(at(), (Position{0, true, true}));
  EXPECT_TRUE(query.FieldByName("CODIGO").IsNull());
  EXPECT_TRUE(query.GetBookmark().IsNull());
  EXPECT_EQ(scrolls, 1);  // Last only; none after AfterOpen
}

// A closed query reads as empty at RecNo 0, and every move throws.
TEST_F(QueryNavigation, ClosedQueryRefusesToMove) {
  EXPECT_TRUE(query.IsEmpty());
  EXPECT_EQ(query.RecNo(), 0);
  EXPECT_THROW(query.Next(), EDatabaseError);
  EXPECT_THROW(query.First(), EDatabaseError);
}

// BeforeOpen sees an inactive query. AfterOpen sees it active on row 1, followed by AfterScroll.
// Close fires BeforeClose while active and AfterClose after. The repeated Open and Close fire
// nothing.
TEST_F(QueryNavigation, OpenRunsEventsInOrderWithTheQueryOnItsFirstRow) {
  QStringList events;
  query.BeforeOpen = [&](Query& q) { events << QStringLiteral("BeforeOpen active=%1").arg(q.Active()); };
  query.AfterOpen = [&](Query& q) {
    events << QStringLiteral("AfterOpen active=%1 recno=%2 codigo=%3")
                  .arg(q.Active())
                  .arg(q.RecNo())
                  .arg(q.FieldByName("CODIGO").AsString());
  };
  query.AfterScroll = [&](Query&) { events << QStringLiteral("AfterScroll"); };
  query.BeforeClose = [&](Query& q) { events << QStringLiteral("BeforeClose active=%1").arg(q.Active()); };
  query.AfterClose = [&](Query& q) { events << QStringLiteral("AfterClose active=%1").arg(q.Active()); };
  query.Open();
  query.Open();  // already open: nothing
  query.Close();
  query.Close();
  EXPECT_EQ(events, QStringList({"BeforeOpen active=0", "AfterOpen active=1 recno=1 codigo=1", "AfterScroll",
                                 "BeforeClose active=1", "AfterClose active=0"}));
}

// A throwing AfterOpen propagates, yet the query stays open with its three rows, and the following
// AfterScroll never runs.
TEST_F(QueryNavigation, FailingAfterOpenPropagatesAndLeavesTheQueryOpen) {
  query.AfterOpen = [](Query&) { throw EDatabaseError(QStringLiteral("ORA-01427: subquery")); };
  EXPECT_THROW(query.Open(), EDatabaseError);
  EXPECT_TRUE(query.Active());
  EXPECT_EQ(query.RecordCount(), 3);
  EXPECT_EQ(scrolls, 0);
}

// AfterOpen already sits on row 1, so the detail query binds CODIGO 1.0 and runs as the second
// statement on the same connection.
TEST_F(QueryNavigation, AfterOpenCanOpenAnotherQueryOnTheSameAlias) {
  Query detail(QStringLiteral("Data_Base"));
  detail.SQL().Add(QStringLiteral("select * from detalhe where codigo = :codigo"));
  query.AfterOpen = [&](Query& q) {
    detail.ParamByName("codigo").SetAsFloat(q.FieldByName("CODIGO").AsFloat());
    detail.Open();
  };
  query.Open();
  EXPECT_TRUE(detail.Active());
  ASSERT_EQ(server->executed.size(), 2u);
  EXPECT_EQ(server->executed[1].params.at(0).value, Value(1.0));
}

// One Locate case. recNo is the expected row, or 0 when no row matches.
struct LocateCase {
  const char* field;
  Value key;
  int options;
  int recNo;  // 0: not found
};

class QueryLocate : public QueryNavigation, public ::testing::WithParamInterface<LocateCase> {};

// Each case starts on row 2. A match moves to the first matching row and returns true, and a miss
// stays on row 2.
TEST_P(QueryLocate, FindsFirstMatchingRowOrStays) {
  query.Open();
  query.Next();
  const LocateCase& c = GetParam();
  EXPECT_EQ(query.Locate(QString::fromUtf8(c.field), c.key, c.options), c.recNo != 0);
  EXPECT_EQ(query.RecNo(), c.recNo != 0 ? c.recNo : 2);
}

// The key is converted before comparing, so qint64 1 and "3" match Float cells. Text matches whole
// and case-sensitively unless loCaseInsensitive or loPartialKey (a prefix) is given. The field
// name ignores case. A null key finds the null NOME on row 3.
INSTANTIATE_TEST_SUITE_P(Table, QueryLocate,
                         ::testing::Values(LocateCase{"CODIGO", 3.0, 0, 3},
                                           LocateCase{"codigo", qint64(1), 0, 1},
                                           LocateCase{"CODIGO", QStringLiteral("3"), 0, 3},
                                           LocateCase{"CODIGO", 4.0, 0, 0},
                                           LocateCase{"NOME", QStringLiteral("alfa"), 0, 0},
                                           LocateCase{"NOME", QStringLiteral("alfa"), loCaseInsensitive, 1},
                                           LocateCase{"NOME", QStringLiteral("be"), loPartialKey, 2},
                                           LocateCase{"NOME", std::monostate{}, 0, 3}));

// An unknown field makes Locate throw with the field name quoted.
TEST_F(QueryNavigation, LocateOnUnknownFieldNamesIt) {
  query.Open();
  try {
    query.Locate(QStringLiteral("XPTO"), 1.0);
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Campo 'XPTO' não encontrado"));
  }
}

// A bookmark works only within the same Open. Returning to it clears Eof, and a null bookmark is a
// no-op. After a reopen it is invalid, and GotoBookmark throws "Registro não encontrado".
TEST_F(QueryNavigation, BookmarkReturnsToItsRowWithinTheSameOpenOnly) {
  query.Open();
  query.Next();
  const Bookmark mark = query.GetBookmark();
  query.Last();
  EXPECT_TRUE(query.BookmarkValid(mark));
  query.GotoBookmark(mark);
  EXPECT_EQ(query.RecNo(), 2);
  EXPECT_FALSE(query.Eof());

  query.GotoBookmark(Bookmark{});  // null: nothing happens
  EXPECT_EQ(query.RecNo(), 2);

  query.Close();
  query.Open();
  EXPECT_FALSE(query.BookmarkValid(mark));
  try {
    query.GotoBookmark(mark);
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Registro não encontrado"));
  }
}

}  // namespace
}  // namespace db::test
