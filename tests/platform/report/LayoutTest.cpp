// Where bands and elements land on the page, in millimetres.
#include "ReportFixture.h"
#include "ReportTestSupport.h"
#include "platform/report/TextMeasurer.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

constexpr double kEps = 1e-6;

// One text column NAME, one row per string, in the given order.
Table Names(const QStringList& names) {
  Table table{{Text(QStringLiteral("NAME"))}, {}};
  for (const QString& name : names) table.rows.push_back({name});
  return table;
}

// Each test starts with a plain page and the rows A, B, C as the report's data; tests add their
// own bands.
class Layout : public ::testing::Test {
 protected:
  Layout() {
    UsePlainPage(report);
    pipeline.SetQuery(&data.Open(QStringLiteral("names"), Names({"A", "B", "C"})));
    report.SetDataPipeline(&pipeline);
  }
  TestDatabase data;
  TppReport report;
  TppDBPipeline& pipeline = report.AddPipeline(QStringLiteral("names"));
};

// Bands stack from the 10 mm top margin: header 10..30, title 30..40, then one 6 mm detail per
// row, then the summary.
TEST_F(Layout, BandsPrintInOrderAtTheirPositions) {
  AddLabel(report.AddBand(BandKind::Header, "header", 20), "h", "CAB", 0, 5);
  AddLabel(report.AddBand(BandKind::Title, "title", 10), "t", "TITULO", 0, 0);
  AddField(report.AddBand(BandKind::Detail, "detail", 6), pipeline, "NAME", 10, 1);
  AddLabel(report.AddBand(BandKind::Summary, "summary", 8), "s", "RESUMO", 0, 2);
  AddLabel(report.AddBand(BandKind::Footer, "footer", 10), "f", "RODAPE", 0, 3);

  const auto pages = report.Generate();
  ASSERT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(Texts(*pages, 0), QStringList({"CAB", "TITULO", "A", "B", "C", "RESUMO", "RODAPE"}));
  // Traced: detail rows start at 40, so A is at 40 + 1 = 41, B at 47 and C at 53; the summary
  // starts at 58, so RESUMO is at 60; left positions are the element's left plus the 10 mm margin.
  const struct {
    const char* text;
    double left, top;
  } expected[] = {
      {"CAB", 10, 15}, {"TITULO", 10, 30}, {"A", 20, 41},       {"B", 20, 47},
      {"C", 20, 53},   {"RESUMO", 10, 60}, {"RODAPE", 10, 280},  // 297 - 10 margin - 10 footer + 3
  };
  for (const auto& e : expected) {
    const TextRun* run = FindRun(*pages, 0, e.text);
    ASSERT_TRUE(run) << e.text;
    EXPECT_NEAR(run->x, e.left, kEps) << e.text;
    EXPECT_NEAR(run->top, e.top, kEps) << e.text;
  }
}

// Each label's box is 60 mm wide: "Esquerda" starts at 20 + 10 = 30, "Direita" ends at 20 + 60 +
// 10 = 90, and the centre box 100..160 puts "Centro" around 130 + 10 = 140.
TEST_F(Layout, AlignmentPlacesTextInsideItsBox) {
  auto& band = report.AddBand(BandKind::Title, "title", 10);
  AddLabel(band, "left", "Esquerda", 20, 0, 60).SetAlignment(Alignment::Left);
  AddLabel(band, "right", "Direita", 20, 5, 60).SetAlignment(Alignment::Right);
  AddLabel(band, "center", "Centro", 100, 0, 60).SetAlignment(Alignment::Center);

  const auto pages = report.Generate();
  const TextRun* left = FindRun(*pages, 0, "Esquerda");
  const TextRun* right = FindRun(*pages, 0, "Direita");
  const TextRun* center = FindRun(*pages, 0, "Centro");
  EXPECT_NEAR(left->x, 30, kEps);
  EXPECT_NEAR(right->x + right->width, 90, kEps);
  EXPECT_NEAR(center->x + center->width / 2, 140, kEps);
  // A real width rules out a zero-width run passing the right-edge check by accident.
  EXPECT_GT(right->width, 5);
}

// In inch units, setters take inches and convert to millimetres once: 0.5 in becomes 12.7 mm,
// while Top() still reads back the exact 0.1979 that was set.
TEST_F(Layout, InchesAreConvertedExactlyAtInput) {
  report.SetUnits(Units::Inches);
  auto& band = report.AddBand(BandKind::Title, "title", 0);
  band.SetHeight(0.5);
  auto& label = AddLabel(band, "label", "X", 0, 0);
  label.SetLeft(0.0937);
  label.SetTop(0.1979);
  EXPECT_DOUBLE_EQ(band.HeightMm(), 12.7);
  EXPECT_DOUBLE_EQ(label.BoundsMm().left(), 0.0937 * 25.4);
  EXPECT_DOUBLE_EQ(label.Top(), 0.1979);
  const auto pages = report.Generate();
  EXPECT_NEAR(FindRun(*pages, 0, "X")->x, 10 + 0.0937 * 25.4, kEps);
}

// The same query feeds one new report per mode, so band settings never carry over from the other
// mode.
TEST_F(Layout, DynamicBandGrowsWithItsMemoAndStaticBandKeepsItsHeight) {
  const QString longText = QStringLiteral("palavra ").repeated(30).trimmed();
  pipeline.SetQuery(&data.Open(QStringLiteral("memo"), Names({longText, "fim"})));
  for (PrintHeight mode : {PrintHeight::Dynamic, PrintHeight::Static}) {
    TppReport r;
    UsePlainPage(r);
    TppDBPipeline& p = r.AddPipeline("memo");
    p.SetQuery(pipeline.Query());
    r.SetDataPipeline(&p);
    auto& detail = r.AddBand(BandKind::Detail, "detail", 5);
    detail.SetPrintHeight(mode);
    auto& memo = detail.Add<TppDBMemo>("memo");
    memo.SetDataPipeline(&p);
    memo.SetDataField("NAME");
    memo.SetFont(Font(8));
    memo.SetBoundsMm(0, 0, 30, 4);

    const auto pages = r.Generate();
    const auto runs = Runs(*pages, 0);
    const TextRun* last = runs.back();
    ASSERT_EQ(last->text, "fim");
    // Every run before the closing "fim" is a line of the wrapped memo.
    const int memoLines = static_cast<int>(runs.size()) - 1;
    if (mode == PrintHeight::Dynamic) {
      EXPECT_GT(memoLines, 3);
      for (const TextRun* run : runs) EXPECT_LE(run->width, 30 + kEps);
      // The dynamic band grows to hold all memo lines, so "fim" starts at the 10 mm margin plus
      // the memo's lines times the line height.
      EXPECT_NEAR(last->top, 10 + memoLines * runs.front()->height, kEps);
    } else {
      // The static band stays 5 mm tall: the memo shows one line, and "fim" starts at 10 + 5 = 15.
      EXPECT_EQ(memoLines, 1);
      EXPECT_NEAR(last->top, 15, kEps);
    }
  }
}

TEST_F(Layout, RegionStretchesAroundItsChildrenAndShiftsWhatFollows) {
  const QString longText = QStringLiteral("linha ").repeated(40).trimmed();
  pipeline.SetQuery(&data.Open(QStringLiteral("one"), Names({longText})));
  auto& detail = report.AddBand(BandKind::Detail, "detail", 20);
  detail.SetPrintHeight(PrintHeight::Dynamic);
  auto& region = detail.Add<TppRegion>("region");
  region.SetBoundsMm(0, 2, 100, 6);
  region.SetStretch(true);
  auto& memo = region.Add<TppDBMemo>("memo");
  memo.SetDataField("NAME");
  memo.SetFont(Font(8));
  // Inside the region's 0..100 by 2..8 mm box, given in band coordinates, not region coordinates.
  memo.SetBoundsMm(5, 3, 30, 4);                             // inside the region, band coordinates
  auto& after = AddLabel(detail, "after", "DEPOIS", 0, 10);  // 2 mm below the region
  // The label keeps its gap below the region, so it moves down by as much as the region stretches.
  after.SetShiftRelativeTo(&region);
  AddLabel(detail, "beside", "AO LADO", 50, 10);  // not shifted

  const auto pages = report.Generate();
  const auto runs = Runs(*pages, 0);
  double memoBottom = 0;
  for (const TextRun* run : runs)
    if (run->text.startsWith("linha")) memoBottom = std::max(memoBottom, run->top + run->height);
  // The 2 mm design gap below the region is kept below the memo's last line.
  EXPECT_NEAR(FindRun(*pages, 0, "DEPOIS")->top, memoBottom + 2, kEps);
  // An unshifted label stays at its design top, 10 + 10 = 20.
  EXPECT_NEAR(FindRun(*pages, 0, "AO LADO")->top, 20, kEps);

  // A hidden region prints none of its children, and the label shifted by it falls back to its
  // design position.
  region.SetVisible(false);
  const auto hidden = report.Generate();
  EXPECT_EQ(Texts(*hidden, 0), QStringList({"DEPOIS", "AO LADO"}));
  EXPECT_NEAR(FindRun(*hidden, 0, "DEPOIS")->top, 20, kEps);  // the design position
}

TEST_F(Layout, ShapesLinesCheckBoxesAndStretchWithParent) {
  auto& detail = report.AddBand(BandKind::Title, "title", 12);
  // A dynamic band with no text keeps its design height of 12 mm.
  detail.SetPrintHeight(PrintHeight::Dynamic);
  auto& shape = detail.Add<TppShape>("shape");
  shape.SetBoundsMm(100, 1, 14.6, 5);
  shape.SetBrushColor(QColor(201, 201, 201));
  shape.SetOutline(false);
  auto& line = detail.Add<TppLine>("line");
  line.SetBoundsMm(0, 2, 50, 1);
  line.SetWeight(0.75);
  auto& frame = detail.Add<TppLine>("frame");
  frame.SetBoundsMm(60, 0, 1, 3);
  frame.SetPosition(LinePosition::Left);
  frame.SetStretchWithParent(true);
  detail.Add<TppCheckBox>("box").SetBoundsMm(120, 1, 3, 3);
  auto& ticked = detail.Add<TppCheckBox>("ticked");
  ticked.SetBoundsMm(130, 1, 3, 3);
  ticked.SetChecked(true);

  const auto pages = report.Generate();
  const auto& commands = pages->pages[0].commands;
  // Five commands, in the order the elements were added: shape, rule, frame, then the two check
  // boxes.
  ASSERT_EQ(commands.size(), 5u);
  const auto& rect = std::get<RectCmd>(commands[0]);
  // Page coordinates: the design position plus the 10 mm margins.
  EXPECT_EQ(rect.rect, QRectF(110, 11, 14.6, 5));
  // Turning the outline off gives a pen width of 0.
  EXPECT_EQ(rect.penWidth, 0);
  EXPECT_EQ(QColor::fromRgba(rect.fill), QColor(201, 201, 201));
  const auto& rule = std::get<LineCmd>(commands[1]);
  // Line weight is given in points and drawn in millimetres: 0.75 * 25.4 / 72 is about 0.265 mm.
  EXPECT_NEAR(rule.weight, 0.75 * 25.4 / 72, kEps);
  EXPECT_NEAR(rule.x2 - rule.x1, 50, kEps);
  const auto& vertical = std::get<LineCmd>(commands[2]);
  // The 3 mm frame stretches with its parent to the band's full 12 mm.
  EXPECT_NEAR(vertical.y2 - vertical.y1, 12, kEps);  // grown to the band's height
  EXPECT_FALSE(std::get<CheckBoxCmd>(commands[3]).checked);
  EXPECT_TRUE(std::get<CheckBoxCmd>(commands[4]).checked);
}

TEST_F(Layout, WordsWrapAtTheBoxWidthAndLongWordsBreakBetweenLetters) {
  TextMeasurer measurer;
  const FontId font = measurer.Intern(Font(8));
  // The explicit newline forces a break after "tres", and the 60-letter word cannot fit in 20 mm,
  // so it must be split between letters.
  const QStringList lines = measurer.Wrap(font, "um dois tres\nquatro " + QString(60, 'x'), 20);
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines.front(), "um dois tres");
  EXPECT_TRUE(lines[1].startsWith("quatro"));
  for (const QString& line : lines) EXPECT_LE(measurer.Width(font, line), 20 + kEps) << line.toStdString();
  // Joining the lines and dropping spaces gives back every letter in order, so wrapping loses and
  // repeats nothing.
  EXPECT_EQ(lines.join("").remove(' '), QString("umdoistresquatro") + QString(60, 'x'));
}

TEST_F(Layout, TextIsMeasuredWithoutLigaturesOrKerning) {
  TextMeasurer measurer;
  const FontId font = measurer.Intern(Font(12));
  // A pair's width equals the sum of its letters' widths, so no ligature or kerning is applied.
  EXPECT_DOUBLE_EQ(measurer.Width(font, u"fi"), measurer.Width(font, u"f") + measurer.Width(font, u"i"));
  EXPECT_DOUBLE_EQ(measurer.Width(font, u"AV"), measurer.Width(font, u"A") + measurer.Width(font, u"V"));
  const FontId bold = measurer.Intern(Font(12, true));
  EXPECT_GT(measurer.Width(bold, u"Relatório"), measurer.Width(font, u"Relatório"));
  // Interning an equal font a second time returns the same id.
  EXPECT_EQ(measurer.Intern(Font(12)), font);
}

}  // namespace
