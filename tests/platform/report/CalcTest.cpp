// Sums and counts: when a row counts, when a sum starts again.
#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace reporttest;

namespace {

// Top of the 10 mm footer band on the plain page: 297 - 10 - 10 = 277 mm; a run at or below it is
// footer output.
constexpr double kFooterTop = 297 - 10 - 10;

// Row i is named "Ri" and has VALUE i; GRP changes every perGroup rows.
Table Values(int count, int perGroup) {
  // For Values(9, 3), (i - 1) / 3 + 1 gives GRP 1 for rows 1..3, 2 for rows 4..6 and 3 for rows
  // 7..9.
  Table table{{Number("GRP"), Text("NAME"), Number("VALUE")}, {}};
  for (int i = 1; i <= count; ++i)
    table.rows.push_back({double((i - 1) / perGroup + 1), QStringLiteral("R%1").arg(i), double(i)});
  return table;
}

class Calcs : public ::testing::Test {
 protected:
  // The detail prints only NAME; the group, breaking on GRP, has a sum and a count in its footer
  // that restart with each group; the summary holds a total over all rows; the page footer holds a
  // sum that restarts on each page.
  void Build(int count, int perGroup) {
    UsePlainPage(report);
    pipeline.SetQuery(&data.Open("values", Values(count, perGroup)));
    report.SetDataPipeline(&pipeline);
    AddField(report.AddBand(BandKind::Detail, "detail", 6), pipeline, "NAME", 0, 1);
    group = &report.AddGroup("group");
    group->SetBreakName("GRP");
    group->FooterBand().SetHeightMm(6);
    // The two footer calcs sit at different left positions, 0 and 50 mm, so their runs do not
    // overlap.
    groupSum = &addCalc(group->FooterBand(), "groupSum", 0);
    groupSum->SetResetGroup(group);
    groupCount = &addCalc(group->FooterBand(), "groupCount", 50);
    groupCount->SetResetGroup(group);
    // Only this calc counts rows; the others keep their default type, which these tests read as a
    // sum of VALUE.
    groupCount->SetCalcType(CalcType::Count);
    total = &addCalc(report.AddBand(BandKind::Summary, "summary", 6), "total", 0);
    auto& footer = report.AddBand(BandKind::Footer, "footer", 10);
    pageSum = &addCalc(footer, "pageSum", 0);
    pageSum->SetResetOnPage(true);
  }

  // Each calc reads VALUE from the shared pipeline; the quoted 'S=' prefix lets the tests tell
  // calc output from row names, which start with 'R'.
  TppDBCalc& addCalc(ElementContainer& band, const QString& name, double left) {
    auto& calc = band.Add<TppDBCalc>(name);
    calc.SetDataPipeline(&pipeline);
    calc.SetDataField("VALUE");
    calc.SetFont(Font());
    calc.SetBoundsMm(left, 1, 40, 4);
    calc.SetDisplayFormat("'S='0");
    return calc;
  }

  // Sum of i over the rows "Ri" printed on the page.
  static int RowsOnPage(const PageModel& pages, int page) {
    int sum = 0;
    for (const QString& text : Texts(pages, page))
      if (text.startsWith('R')) sum += text.mid(1).toInt();
    return sum;
  }
  // Returns the page subtotal run, the first "S=" run at or below the footer top, or null when the
  // page has none.
  static const TextRun* FooterRun(const PageModel& pages, int page) {
    for (const TextRun* run : Runs(pages, page))
      if (run->top >= kFooterTop && run->text.startsWith("S=")) return run;
    return nullptr;
  }

  TestDatabase data;
  TppReport report;
  // Initialized from report, so report must be declared before this member.
  TppDBPipeline& pipeline = report.AddPipeline("values");
  TppGroup* group = nullptr;
  TppDBCalc *groupSum = nullptr, *groupCount = nullptr, *total = nullptr, *pageSum = nullptr;
};

TEST_F(Calcs, GroupSumsStartAgainAtEachGroupAndTheTotalRunsOverAll) {
  Build(9, 3);
  // The count gets its own "N=" prefix here so it is left out of the "S=" list below.
  groupCount->SetDisplayFormat("'N='0");
  const auto pages = report.Generate();
  const QStringList texts = Texts(*pages, 0);
  // Each group of three rows counts 3.
  EXPECT_EQ(texts.filter("N=").join(","), "N=3,N=3,N=3");
  // Groups 1..3, 4..6, 7..9; then the total; the page subtotal comes last, in the footer.
  EXPECT_EQ(texts.filter("S=").join(","), "S=6,S=15,S=24,S=45,S=45");
}

TEST_F(Calcs, DisplayFormatAppliesToTheSum) {
  Build(3, 3);
  // The sum below is 1234.5 + 1000 = 2234.5, printed as "2.234,50" with '.' grouping thousands and
  // ',' before the decimals.
  total->SetDisplayFormat("##,#0.00");
  // The old query is closed before the pipeline takes the new table.
  pipeline.Query()->Close();
  pipeline.SetQuery(
      &data.Open("big", Table{{Number("GRP"), Text("NAME"), Number("VALUE")},
                              {{1.0, QStringLiteral("R1"), 1234.5}, {1.0, QStringLiteral("R2"), 1000.0}}}));
  const auto pages = report.Generate();
  EXPECT_TRUE(Texts(*pages, 0).contains("2.234,50"));
}

TEST_F(Calcs, PageSubtotalHoldsTheRowsPrintedOnThatPage) {
  // perGroup 1000 keeps all 120 rows in one group, so only page breaks restart the page sum.
  Build(120, 1000);
  const auto pages = report.Generate();
  ASSERT_GE(pages->PageCount(), 3);
  int grand = 0;
  for (int page = 0; page < pages->PageCount(); ++page) {
    const TextRun* subtotal = FooterRun(*pages, page);
    ASSERT_TRUE(subtotal) << page;
    EXPECT_EQ(subtotal->text, QStringLiteral("S=%1").arg(RowsOnPage(*pages, page))) << "page " << page + 1;
    grand += RowsOnPage(*pages, page);
  }
  // 120 * 121 / 2 = 7260: the subtotals together count every row on exactly one page.
  EXPECT_EQ(grand, 120 * 121 / 2);
}

TEST_F(Calcs, RowsMovedWithAKeptGroupCountOnTheirNewPage) {
  // Keeping groups together moves a whole group to a new page, and each page's subtotal must
  // follow the rows that moved with it.
  Build(60, 12);  // groups of 12 rows + 6 mm footers
  group->SetKeepTogether(true);
  group->HeaderBand().SetHeightMm(6);
  const auto pages = report.Generate();
  ASSERT_GE(pages->PageCount(), 2);
  for (int page = 0; page < pages->PageCount(); ++page)
    EXPECT_EQ(FooterRun(*pages, page)->text, QStringLiteral("S=%1").arg(RowsOnPage(*pages, page)))
        << "page " << page + 1;
  // A group is never split: the rows of each group share one page.
  for (int g = 0; g < 5; ++g)
    EXPECT_EQ(PagesOf(*pages, QStringLiteral("R%1").arg(g * 12 + 1)),
              PagesOf(*pages, QStringLiteral("R%1").arg(g * 12 + 12)));
}

// Hidden detail rows print nothing but still feed every calc: 1 + 2 + 3 + 4 = 10, and the count of
// 4 shows with the default "S=" format.
TEST_F(Calcs, HiddenRowsStillCount) {
  Build(4, 1000);
  report.Band(BandKind::Detail)->SetVisible(false);
  const auto pages = report.Generate();
  EXPECT_TRUE(Texts(*pages, 0).filter("R").isEmpty());
  // Group sum, group count, total, page subtotal.
  EXPECT_EQ(Texts(*pages, 0).filter("S=").join(","), "S=10,S=4,S=10,S=10");
}

// An unknown data field fails only at Generate, with the field's name in the message.
TEST_F(Calcs, MissingFieldIsAnError) {
  Build(2, 1000);
  total->SetDataField("NO_SUCH_FIELD");
  try {
    report.Generate();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf("NO_SUCH_FIELD"), -1) << e.what();
  }
}

}  // namespace
