// A child report flowing inside a band: over pages, with the band's elements around it.
#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

constexpr double kEps = 1e-6;

Table Items(int count, int perKey) {
  Table table{{Number("KEY"), Text("ITEM")}, {}};
  for (int i = 1; i <= count; ++i)
    table.rows.push_back({double((i - 1) / perKey + 1), QStringLiteral("item %1").arg(i)});
  return table;
}

class SubReports : public ::testing::Test {
 protected:
  void Build(int childRows, int perKey = 1000) {
    UsePlainPage(report);
    main.SetQuery(&data.Open("main", Table{{Text("NAME")}, {{QStringLiteral("PRINCIPAL")}}}));
    child.SetQuery(&data.Open("child", Items(childRows, perKey)));
    report.SetDataPipeline(&main);
    AddLabel(report.AddBand(BandKind::Header, "header", 20), "h", "CAB", 0, 5);
    AddLabel(report.AddBand(BandKind::Footer, "footer", 10), "f", "RODAPE", 0, 3);
    AddField(report.AddBand(BandKind::Detail, "detail", 6), main, "NAME", 0, 0);

    summary = &report.AddBand(BandKind::Summary, "summary", 20);
    summary->SetPrintHeight(PrintHeight::Dynamic);
    AddLabel(*summary, "before", "ANTES", 0, 0);
    region = &summary->Add<TppRegion>("region");
    region->SetBoundsMm(0, 4, 190, 10);
    region->SetStretch(true);
    region->SetReprintOnOverFlow(true);
    AddLabel(*region, "columns", "COLUNAS", 0, 5);
    sub = &region->Add<TppSubReport>("sub");
    sub->SetBoundsMm(20, 10, 170, 4);
    AddLabel(*summary, "after", "DEPOIS", 0, 16).SetShiftRelativeTo(sub);

    TppReport& c = sub->ChildReport();
    c.SetDataPipeline(&child);
    AddField(c.AddBand(BandKind::Detail, "childDetail", 5), child, "ITEM", 0, 0);
    AddLabel(c.AddBand(BandKind::Summary, "childSummary", 5), "childTotal", "TOTAL FILHO", 0, 0);
    childGroup = &c.AddGroup("childGroup");
    childGroup->SetBreakName("KEY");
    childGroup->HeaderBand().SetHeightMm(5);
    AddField(childGroup->HeaderBand(), child, "KEY", 0, 0).SetDisplayFormat("'CHAVE '0");
  }

  TestDatabase data;
  TppReport report;
  TppDBPipeline& main = report.AddPipeline("main");
  TppDBPipeline& child = report.AddPipeline("child");
  TppBand* summary = nullptr;
  TppRegion* region = nullptr;
  TppSubReport* sub = nullptr;
  TppGroup* childGroup = nullptr;
};

TEST_F(SubReports, ChildBandsFlowAtTheSubreportAndShiftWhatFollows) {
  Build(3);
  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(Texts(*pages, 0), QStringList({"CAB", "PRINCIPAL", "ANTES", "COLUNAS", "CHAVE 1", "item 1",
                                           "item 2", "item 3", "TOTAL FILHO", "DEPOIS", "RODAPE"}));
  // The summary starts at 36 (10 margin + 20 header + 6 detail); the child at its top 10.
  const double childTop = 46;
  EXPECT_NEAR(FindRun(*pages, 0, "CHAVE 1")->top, childTop, kEps);
  EXPECT_NEAR(FindRun(*pages, 0, "CHAVE 1")->x, 10 + 20, kEps);  // the subreport's left
  EXPECT_NEAR(FindRun(*pages, 0, "item 3")->top, childTop + 5 + 10, kEps);
  EXPECT_NEAR(FindRun(*pages, 0, "TOTAL FILHO")->top, childTop + 20, kEps);
  EXPECT_NEAR(FindRun(*pages, 0, "DEPOIS")->top, childTop + 25 + 2, kEps);  // the designed 2 mm gap
}

TEST_F(SubReports, ChildCrossingPagesReprintsTheRegionHeadingAndItsGroupHeader) {
  Build(100);
  const auto pages = report.Generate();
  ASSERT_GE(pages->PageCount(), 3);
  const int last = pages->PageCount() - 1;
  for (int page = 0; page <= last; ++page) {
    const QStringList texts = Texts(*pages, page);
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.mid(0, 1), QStringList{"CAB"});
    if (page > 0) {
      EXPECT_EQ(texts.mid(1, 2), QStringList({"COLUNAS", "CHAVE 1"})) << "page " << page + 1;
    }
  }
  EXPECT_NEAR(FindRun(*pages, 1, "COLUNAS")->top, 31, kEps);  // heading part of the region: 5 mm in
  EXPECT_NEAR(FindRun(*pages, 1, "CHAVE 1")->top, 36, kEps);
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(PagesOf(*pages, QStringLiteral("item %1").arg(i)).size(), 1u) << i;
  EXPECT_EQ(PagesOf(*pages, "DEPOIS"), std::vector<int>{last});
  const TextRun* lastItem = FindRun(*pages, last, "item 100");
  ASSERT_TRUE(lastItem);
  EXPECT_NEAR(FindRun(*pages, last, "DEPOIS")->top, lastItem->top + 5 + 5 + 2, kEps);
}

TEST_F(SubReports, HeadingAtThePageBottomMovesWithTheFirstChildRow) {
  Build(2);
  // Push the summary down so only the heading part fits on page 1.
  report.Band(BandKind::Detail)->SetHeightMm(235);  // leaves 12 mm: the 10 mm heading, not the row
  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(PagesOf(*pages, "COLUNAS"), std::vector<int>{1});
  EXPECT_EQ(PagesOf(*pages, "ANTES"), std::vector<int>{1});
  EXPECT_EQ(PagesOf(*pages, "CHAVE 1"), std::vector<int>{1});
}

// The child's only row ends its group and the group's footer does not fit: the row goes
// down with the footer, and the heading printed for that row goes with them.
TEST_F(SubReports, ChildGroupFooterTakesItsRowAndTheHeadingAbove) {
  Build(1);
  childGroup->HeaderBand().SetVisible(false);
  childGroup->FooterBand().SetHeightMm(8);
  AddLabel(childGroup->FooterBand(), "childEnd", "FIM CHAVE", 0, 1);
  // The summary starts at 258: its 10 mm heading and the 5 mm row fit above 277, the
  // footer does not.
  report.Band(BandKind::Detail)->SetHeightMm(228);
  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(Texts(*pages, 0), QStringList({"CAB", "PRINCIPAL", "RODAPE"}));
  EXPECT_EQ(Texts(*pages, 1), QStringList({"CAB", "ANTES", "COLUNAS", "item 1", "FIM CHAVE", "TOTAL FILHO",
                                           "DEPOIS", "RODAPE"}));
  const TextRun* heading = FindRun(*pages, 1, "ANTES");
  ASSERT_TRUE(heading);
  EXPECT_NEAR(heading->top, 30, kEps);
  EXPECT_NEAR(FindRun(*pages, 1, "item 1")->top, 30 + 10, kEps);
}

TEST_F(SubReports, HiddenRegionLeavesOutTheChildReport) {
  Build(3);
  region->SetVisible(false);
  const auto pages = report.Generate();
  EXPECT_EQ(Texts(*pages, 0), QStringList({"CAB", "PRINCIPAL", "ANTES", "DEPOIS", "RODAPE"}));
  EXPECT_NEAR(FindRun(*pages, 0, "DEPOIS")->top, 36 + 16, kEps);  // its design place
}

}  // namespace
