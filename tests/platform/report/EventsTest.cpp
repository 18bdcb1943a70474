// Print-time events, page numbers and the print date: what changes while the report runs.
#include "ReportFixture.h"
#include "ReportTestSupport.h"
#include "platform/db/Fields.h"
#include "platform/sys/DateTime.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

constexpr double kEps = 1e-6;

Table Rows(int count) {
  Table table{{Text("NAME"), Number("LINES")}, {}};
  for (int i = 1; i <= count; ++i) table.rows.push_back({QStringLiteral("R%1").arg(i), double(i % 3)});
  return table;
}

class Events : public ::testing::Test {
 protected:
  void Build(int rows) {
    UsePlainPage(report);
    pipeline.SetQuery(&data.Open("rows", Rows(rows)));
    report.SetDataPipeline(&pipeline);
    AddLabel(report.AddBand(BandKind::Header, "header", 20), "h", "CAB", 0, 5);
    detail = &report.AddBand(BandKind::Detail, "detail", 6);
    name = &AddField(*detail, pipeline, "NAME", 0, 0);
    footer = &report.AddBand(BandKind::Footer, "footer", 10);
  }
  double lines() const { return pipeline.FindField("LINES")->AsFloat(); }

  TestDatabase data;
  TppReport report;
  TppDBPipeline& pipeline = report.AddPipeline("rows");
  TppBand* detail = nullptr;
  TppDBText* name = nullptr;
  TppBand* footer = nullptr;
};

TEST_F(Events, BeforePrintSetsTheHeightAndVisibilityOfEachRow) {
  Build(4);
  detail->BeforePrint = [&] {
    detail->SetHeightMm(5 + 2 * lines());  // 7, 9, 5, 7
    name->SetVisible(lines() != 2);
  };
  const auto pages = report.Generate();
  EXPECT_EQ(Texts(*pages, 0), QStringList({"CAB", "R1", "R3", "R4"}));
  EXPECT_NEAR(FindRun(*pages, 0, "R1")->top, 30, kEps);
  EXPECT_NEAR(FindRun(*pages, 0, "R3")->top, 30 + 7 + 9, kEps);
  EXPECT_NEAR(FindRun(*pages, 0, "R4")->top, 30 + 7 + 9 + 5, kEps);
}

TEST_F(Events, ReportBeforePrintRunsOncePerRunBeforeTheFirstPage) {
  Build(2);
  auto& run = AddLabel(*report.Band(BandKind::Header), "run", "", 100, 5);
  int runs = 0;
  report.BeforePrint = [&] { run.SetCaption(QStringLiteral("Execução %1").arg(++runs)); };
  EXPECT_TRUE(Texts(*report.Generate(), 0).contains("Execução 1"));
  EXPECT_TRUE(Texts(*report.Generate(), 0).contains("Execução 2"));
  EXPECT_EQ(runs, 2);
}

// A table heading reprinted on every page until the rows of another section start; a
// later region makes it visible again for the next run.
TEST_F(Events, AfterPrintHidesAReprintedHeaderAndOnPrintRestoresIt) {
  Build(100);
  auto& group = report.AddGroup("whole");
  group.SetBreakName("NO_SUCH_COLUMN");  // never breaks
  group.HeaderBand().SetHeightMm(6);
  AddLabel(group.HeaderBand(), "columns", "COLUNAS", 0, 1);
  detail->AfterPrint = [&] {
    if (pipeline.RecNo() >= 50) group.HeaderBand().SetVisible(false);
  };
  auto& summary = report.AddBand(BandKind::Summary, "summary", 6);
  auto& region = summary.Add<TppRegion>("region");
  region.SetBoundsMm(0, 0, 100, 6);
  region.OnPrint = [&] { group.HeaderBand().SetVisible(true); };

  const auto first = report.Generate();
  ASSERT_EQ(first->PageCount(), 3);
  EXPECT_EQ(PagesOf(*first, "COLUNAS"), (std::vector<int>{0, 1}));  // row 50 is on page 2
  const auto second = report.Generate();
  EXPECT_EQ(PagesOf(*second, "COLUNAS"), (std::vector<int>{0, 1}));
}

// A band that does not fit below the page's content is laid out again on the next page,
// so what its events change is seen by that page's reprinted headers.
TEST_F(Events, EventsOfABandMovedToTheNextPageRunThere) {
  Build(40);  // the header and 40 rows fill page 1 to 1 mm above its footer
  auto& group = report.AddGroup("whole");
  group.SetBreakName("NO_SUCH_COLUMN");
  group.HeaderBand().SetHeightMm(6);
  AddLabel(group.HeaderBand(), "columns", "COLUNAS", 0, 1);
  detail->AfterPrint = [&] { group.HeaderBand().SetVisible(false); };
  TppBand& closing = group.FooterBand();
  closing.SetHeightMm(10);
  int layouts = 0;
  closing.BeforePrint = [&] { ++layouts; };
  auto& region = closing.Add<TppRegion>("region");
  region.SetBoundsMm(0, 0, 100, 10);
  region.OnPrint = [&] { group.HeaderBand().SetVisible(true); };
  AddLabel(region, "end", "FIM", 0, 2);

  for (int run = 1; run <= 2; ++run) {
    layouts = 0;
    const auto pages = report.Generate();
    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(PagesOf(*pages, "FIM"), std::vector<int>{1});
    EXPECT_EQ(PagesOf(*pages, "COLUNAS"), std::vector<int>{0}) << "run " << run;
    // The group's last row goes along, so that its footer does not start the page alone.
    const TextRun* last = FindRun(*pages, 1, "R40");
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->top, 30, kEps);
    EXPECT_NEAR(FindRun(*pages, 1, "FIM")->top, 30 + 6 + 2, kEps);
    EXPECT_EQ(layouts, 2);
  }
}

TEST_F(Events, RegionOnPrintMayHideItsChildren) {
  Build(4);
  auto& region = detail->Add<TppRegion>("region");
  region.SetBoundsMm(50, 0, 50, 6);
  AddLabel(region, "mark", "MARCA", 50, 0);
  // Events run for what is visible: the band shows the region again on each row.
  detail->BeforePrint = [&] { region.SetVisible(true); };
  region.OnPrint = [&] { region.SetVisible(static_cast<int>(lines()) == 1); };
  const auto pages = report.Generate();
  EXPECT_EQ(Texts(*pages, 0), QStringList({"CAB", "R1", "MARCA", "R2", "R3", "R4", "MARCA"}));
}

TEST_F(Events, PageNumbersAreCountedOverTheWholeRun) {
  Build(100);
  auto& number = footer->Add<TppSystemVariable>("pageNo");
  number.SetVarType(SystemVarType::PageNo);
  number.SetAlignment(Alignment::Right);
  number.SetFont(Font());
  number.SetBoundsMm(150, 1, 40, 4);
  auto& desc = footer->Add<TppSystemVariable>("pageDesc");
  desc.SetVarType(SystemVarType::PageNoDesc);
  desc.SetFont(Font());
  desc.SetBoundsMm(0, 1, 40, 4);

  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 3);
  for (int page = 0; page < 3; ++page) {
    const TextRun* no = FindRun(*pages, page, QString::number(page + 1));
    ASSERT_TRUE(no);
    EXPECT_NEAR(no->x + no->width, 10 + 190, kEps);
    EXPECT_NEAR(no->top, 297 - 10 - 10 + 1, kEps);
    EXPECT_TRUE(FindRun(*pages, page, QStringLiteral("Página %1 de 3").arg(page + 1)));
  }
}

TEST_F(Events, PrintDateTimeIsTakenOncePerRun) {
  Build(100);
  int clockReads = 0;
  report.Clock = [&] {
    ++clockReads;
    return sys::EncodeDateTime(2024, 3, 5, 14, 7, 59);
  };
  auto& printed = footer->Add<TppSystemVariable>("printed");
  printed.SetVarType(SystemVarType::PrintDateTime);
  printed.SetDisplayFormat("dd/mm/yyyy hh:nn");
  printed.SetFont(Font());
  printed.SetBoundsMm(100, 1, 40, 4);

  const auto pages = report.Generate();
  EXPECT_EQ(clockReads, 1);
  EXPECT_EQ(PagesOf(*pages, "05/03/2024 14:07"), (std::vector<int>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(report.PrintDateTime(), sys::EncodeDateTime(2024, 3, 5, 14, 7, 59));
}

}  // namespace
