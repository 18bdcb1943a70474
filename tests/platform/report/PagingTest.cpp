// Page breaks: what moves to the next page, what is printed again there, what is never cut.
#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace reporttest;

namespace {

constexpr double kEps = 1e-6;
constexpr double kFooterTop = 297 - 10 - 10;  // A4, 10 mm margin, 10 mm footer

// rows: (group code, row name), n rows per group.
Table Grouped(int groups, int perGroup) {
  Table table{{Number("GRP"), Text("NAME")}, {}};
  for (int g = 1; g <= groups; ++g)
    for (int i = 1; i <= perGroup; ++i)
      table.rows.push_back({double(g), QStringLiteral("R%1.%2").arg(g).arg(i)});
  return table;
}

class Paging : public ::testing::Test {
 protected:
  void Build(Table table, bool withGroup) {
    UsePlainPage(report);
    pipeline.SetQuery(&data.Open(QStringLiteral("rows"), std::move(table)));
    report.SetDataPipeline(&pipeline);
    AddLabel(report.AddBand(BandKind::Header, "header", 20), "h", "CAB", 0, 5);
    AddField(report.AddBand(BandKind::Detail, "detail", 6), pipeline, "NAME", 10, 1);
    AddLabel(report.AddBand(BandKind::Footer, "footer", 10), "f", "RODAPE", 0, 3);
    if (!withGroup) return;
    group = &report.AddGroup("group");
    group->SetBreakName("GRP");
    group->HeaderBand().SetHeightMm(8);
    auto& caption = AddField(group->HeaderBand(), pipeline, "GRP", 0, 1);
    caption.SetDisplayFormat("'GRUPO '0");
    group->FooterBand().SetHeightMm(8);
    AddLabel(group->FooterBand(), "end", "FIM", 0, 1);
  }

  TestDatabase data;
  TppReport report;
  TppDBPipeline& pipeline = report.AddPipeline("rows");
  TppGroup* group = nullptr;
};

TEST_F(Paging, RowsFlowOverPagesUnderTheHeaderAndAboveTheFooter) {
  Build(Grouped(1, 100), false);
  const auto pages = report.Generate();
  // 297 - 2 * 10 margins - 20 header - 10 footer = 247 mm: 41 rows of 6 mm per page.
  ASSERT_EQ(pages->PageCount(), 3);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(Texts(*pages, page).front(), "CAB");
    EXPECT_EQ(Texts(*pages, page).back(), "RODAPE");
    EXPECT_LE(LowestContent(*pages, page, kFooterTop), kFooterTop + kEps);
  }
  EXPECT_NEAR(FindRun(*pages, 1, "R1.42")->top, 31, kEps);  // the first row of page 2, under the header
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(PagesOf(*pages, QStringLiteral("R1.%1").arg(i)).size(), 1u);
}

TEST_F(Paging, GroupBandsNeverOverlapThePageFooter) {
  Build(Grouped(12, 7), true);
  const auto pages = report.Generate();
  ASSERT_GT(pages->PageCount(), 2);
  for (int page = 0; page < pages->PageCount(); ++page)
    EXPECT_LE(LowestContent(*pages, page, kFooterTop), kFooterTop + kEps) << "page " << page + 1;
  EXPECT_EQ(PagesOf(*pages, "FIM").size(), 12u);
}

TEST_F(Paging, GroupHeaderIsReprintedOnTheFollowingPagesOfItsGroup) {
  Build(Grouped(2, 60), true);
  const auto pages = report.Generate();
  // Group 1 runs over pages 1 and 2: its header comes again right under the page header.
  EXPECT_EQ(PagesOf(*pages, "GRUPO 1"), (std::vector<int>{0, 1}));
  EXPECT_NEAR(FindRun(*pages, 1, "GRUPO 1")->top, 31, kEps);
  EXPECT_EQ(Texts(*pages, 1)[2], "R1.40");

  group->SetReprintOnSubsequentPage(false);
  const auto once = report.Generate();
  EXPECT_EQ(PagesOf(*once, "GRUPO 1"), std::vector<int>{0});
}

TEST_F(Paging, KeepTogetherMovesAGroupThatDoesNotFitToTheNextPage) {
  Build(Grouped(5, 10), true);  // 8 + 60 + 8 = 76 mm per group, three fit in 247 mm
  const auto loose = report.Generate();
  EXPECT_EQ(PagesOf(*loose, "GRUPO 4"), (std::vector<int>{0, 1}));
  EXPECT_EQ(PagesOf(*loose, "R4.10"), std::vector<int>{1});

  group->SetKeepTogether(true);
  const auto kept = report.Generate();
  EXPECT_EQ(PagesOf(*kept, "GRUPO 4"), std::vector<int>{1});
  EXPECT_NEAR(FindRun(*kept, 1, "GRUPO 4")->top, 31, kEps);
  EXPECT_EQ(PagesOf(*kept, "R4.1"), std::vector<int>{1});
  EXPECT_EQ(Texts(*kept, 0).filter("R4.").size(), 0);
}

TEST_F(Paging, KeepTogetherGroupLongerThanAPageStartsAfreshAndBreaksNormally) {
  Build(Grouped(2, 70), true);  // 70 rows: longer than a page
  group->SetKeepTogether(true);
  const auto pages = report.Generate();
  // Group 2 would start low on page 2: it moves to page 3 once, then breaks as usual.
  EXPECT_EQ(PagesOf(*pages, "GRUPO 2"), (std::vector<int>{2, 3}));
  EXPECT_NEAR(FindRun(*pages, 2, "GRUPO 2")->top, 31, kEps);
  for (int g = 1; g <= 2; ++g)
    for (int i = 1; i <= 70; ++i)
      ASSERT_EQ(PagesOf(*pages, QStringLiteral("R%1.%2").arg(g).arg(i)).size(), 1u);
}

// 8 mm header + 39 rows of 6 mm = 242 mm of the 247 mm body: the group's 8 mm footer would
// start page 2 alone. The last row that printed goes along with it.
TEST_F(Paging, GroupFooterNeverStartsAPageAloneItsLastRowGoesWithIt) {
  struct Case {
    const char* name;
    int rows;
    int hiddenRow;                      // hidden by the detail's BeforePrint; 0 = none
    QStringList firstPage, secondPage;  // the rows of each page
  };
  const Case cases[] = {
      {"o rodapé cabe", 38, 0, {"R1.1", "R1.38"}, {}},
      {"a última linha desce", 39, 0, {"R1.1", "R1.38"}, {"R1.39"}},
      {"desce a última linha impressa", 40, 40, {"R1.1", "R1.38"}, {"R1.39"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TppReport fresh;  // a definition per case
    TppDBPipeline& rows = fresh.AddPipeline("rows");
    UsePlainPage(fresh);
    rows.SetQuery(&data.Open(QStringLiteral("rows"), Grouped(1, c.rows)));
    fresh.SetDataPipeline(&rows);
    AddLabel(fresh.AddBand(BandKind::Header, "header", 20), "h", "CAB", 0, 5);
    TppBand& detail = fresh.AddBand(BandKind::Detail, "detail", 6);
    AddField(detail, rows, "NAME", 10, 1);
    detail.BeforePrint = [&] {
      detail.SetVisible(rows.FieldValue("NAME") != db::Value(QStringLiteral("R1.%1").arg(c.hiddenRow)));
    };
    AddLabel(fresh.AddBand(BandKind::Footer, "footer", 10), "f", "RODAPE", 0, 3);
    TppGroup& g = fresh.AddGroup("group");
    g.SetBreakName("GRP");
    g.HeaderBand().SetHeightMm(8);
    AddLabel(g.HeaderBand(), "caption", "GRUPO", 0, 1);
    g.FooterBand().SetHeightMm(8);
    AddLabel(g.FooterBand(), "end", "FIM", 0, 1);

    const auto pages = fresh.Generate();
    const auto rowsOf = [&](int page) { return Texts(*pages, page).filter(QStringLiteral("R1.")); };
    EXPECT_EQ(rowsOf(0).front(), c.firstPage.front());
    EXPECT_EQ(rowsOf(0).back(), c.firstPage.back());
    if (c.secondPage.isEmpty()) {
      EXPECT_EQ(pages->PageCount(), 1);
      continue;
    }
    ASSERT_EQ(pages->PageCount(), 2);
    // Under the page header and the reprinted group header, then the footer below the row.
    EXPECT_EQ(Texts(*pages, 1),
              QStringList({"CAB", "GRUPO"}) + c.secondPage + QStringList({"FIM", "RODAPE"}));
    EXPECT_EQ(PagesOf(*pages, "FIM"), std::vector<int>{1});
    const TextRun* row = FindRun(*pages, 1, c.secondPage.front());
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->top, 10 + 20 + 8 + 1, kEps);
    EXPECT_NEAR(FindRun(*pages, 1, "FIM")->top, 10 + 20 + 8 + 6 + 1, kEps);
  }
}

// Nested groups close inner first: an outer footer that does not fit takes the last row
// and the inner footer along, and the running totals move with them untouched.
TEST_F(Paging, OuterGroupFooterTakesTheLastRowAndTheInnerFooterAlong) {
  // 39 rows in one inner group of one outer group: 8 + 39 * 6 + 4 = 246 mm, then the
  // outer footer (8 mm) does not fit.
  Table table{{Number("GRP"), Number("SUB"), Text("NAME"), Number("VALUE")}, {}};
  for (int i = 1; i <= 39; ++i) table.rows.push_back({1.0, 1.0, QStringLiteral("R1.%1").arg(i), 1.0});
  Build(std::move(table), true);
  TppGroup& inner = report.AddGroup("inner");
  inner.SetBreakName("SUB");
  inner.FooterBand().SetHeightMm(4);
  AddLabel(inner.FooterBand(), "subtotal", "SUBTOTAL", 0, 0);
  auto& count = group->FooterBand().Add<TppDBCalc>("count");
  count.SetDataPipeline(&pipeline);
  count.SetDataField("VALUE");
  count.SetResetGroup(group);
  count.SetBoundsMm(60, 1, 20, 4);
  count.SetFont(Font());

  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(Texts(*pages, 0).filter("R1.").back(), "R1.38");
  EXPECT_EQ(Texts(*pages, 1), QStringList({"CAB", "GRUPO 1", "R1.39", "SUBTOTAL", "FIM", "39", "RODAPE"}));
  const TextRun* row = FindRun(*pages, 1, "R1.39");
  ASSERT_TRUE(row);
  EXPECT_NEAR(row->top, 10 + 20 + 8 + 1, kEps);
}

// A footer holding a subreport goes in two parts: the part above the subreport takes the
// last row along, and the child report follows it on the new page.
TEST_F(Paging, GroupFooterWithASubreportTakesTheLastRowAlong) {
  Build(Grouped(1, 39), true);  // 242 mm of rows, then the footer's 8 mm above the subreport
  TppDBPipeline& child = report.AddPipeline("child");
  child.SetQuery(&data.Open("child", Table{{Text("ITEM")}, {{QStringLiteral("filho")}}}));
  auto& sub = group->FooterBand().Add<TppSubReport>("sub");
  sub.SetBoundsMm(0, 8, 190, 4);
  sub.ChildReport().SetDataPipeline(&child);
  AddField(sub.ChildReport().AddBand(BandKind::Detail, "childDetail", 5), child, "ITEM", 0, 0);

  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(Texts(*pages, 0).filter("R1.").back(), "R1.38");
  EXPECT_EQ(Texts(*pages, 1), QStringList({"CAB", "GRUPO 1", "R1.39", "FIM", "filho", "RODAPE"}));
  const TextRun* item = FindRun(*pages, 1, "filho");
  ASSERT_TRUE(item);
  EXPECT_NEAR(item->top, 10 + 20 + 8 + 6 + 8, kEps);
}

TEST_F(Paging, GroupNewPageStartsEachGroupOnItsOwnPage) {
  Build(Grouped(3, 2), true);
  group->SetNewPage(true);
  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 3);
  for (int g = 1; g <= 3; ++g)
    EXPECT_EQ(PagesOf(*pages, QStringLiteral("GRUPO %1").arg(g)), std::vector<int>{g - 1});
}

TEST_F(Paging, BandTallerThanAPageIsSplitBetweenLines) {
  QStringList lines;
  for (int i = 1; i <= 150; ++i) lines << QStringLiteral("linha %1").arg(i);
  Table table{
      {Number("GRP"), Text("NAME"), Text("MEMO")},
      {{1.0, QStringLiteral("primeira"), lines.join('\n')}, {1.0, QStringLiteral("depois"), QString()}}};
  Build(std::move(table), false);
  auto& memo = report.Band(BandKind::Detail)->Add<TppDBMemo>("memo");
  memo.SetDataField("MEMO");
  memo.SetFont(Font(10));
  memo.SetBoundsMm(100, 0, 80, 5);
  report.Band(BandKind::Detail)->SetPrintHeight(PrintHeight::Dynamic);

  const auto pages = report.Generate();
  ASSERT_GE(pages->PageCount(), 3);
  int previousPage = 0;
  for (int i = 1; i <= 150; ++i) {
    const auto found = PagesOf(*pages, QStringLiteral("linha %1").arg(i));
    ASSERT_EQ(found.size(), 1u) << i;
    EXPECT_GE(found[0], previousPage);
    previousPage = found[0];
  }
  for (int page = 0; page < pages->PageCount(); ++page)
    EXPECT_LE(LowestContent(*pages, page, kFooterTop), kFooterTop + kEps);
  EXPECT_EQ(PagesOf(*pages, "depois"), std::vector<int>{previousPage});
}

TEST_F(Paging, StaticBandTallerThanAPageGetsAPageOfItsOwnWithoutEmptyPagesAfter) {
  Build(Grouped(1, 2), false);
  auto& tall = report.AddBand(BandKind::Summary, "summary", 600);
  AddLabel(tall, "s", "ALTO", 0, 0);
  const auto pages = report.Generate();
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(PagesOf(*pages, "ALTO"), std::vector<int>{1});
}

TEST_F(Paging, NoRoomBetweenHeaderAndFooterIsAnErrorNotALoop) {
  Build(Grouped(1, 3), false);
  report.Band(BandKind::Header)->SetHeightMm(200);
  report.Band(BandKind::Footer)->SetHeightMm(80);
  EXPECT_THROW(report.Generate(), std::runtime_error);
}

}  // namespace
