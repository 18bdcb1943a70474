// Layout files: what they build, and how they report mistakes.
#include "ReportFixture.h"
#include "ReportTestSupport.h"
#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <stdexcept>

using namespace reporttest;

namespace {

constexpr double kEps = 1e-6;

// One layout with every element type, a group, a sub-report nested in a region and three named
// handlers; positions are in millimetres even though units are inches, as the title's left of 100
// reading back as 100 / 25.4 shows.
const char* const kLayout = R"({
  "name": "ppReport", "units": "Inches", "documentName": "Relatório",
  "paper": { "size": "Letter", "orientation": "Landscape",
             "margins": { "top": 6.35, "bottom": 6.35, "left": 6.35, "right": 6.35 } },
  "defaultFont": { "name": "Arial", "size": 7 },
  "device": "PDFFile", "showPrintDialog": false, "textFileName": "/tmp/x.pdf",
  "pipelines": [ "ppMain", "ppTotals", "ppChild" ],
  "pipeline": "ppMain",
  "beforePrint": "ReportBeforePrint",
  "bands": [
    { "kind": "Header", "name": "ppHeaderBand1", "height": 20, "elements": [
      { "type": "Label", "name": "ppTitle", "caption": "Título", "left": 100, "top": 2, "width": 166, "height": 6,
        "font": { "size": 14, "bold": true }, "alignment": "Right" },
      { "type": "Line", "name": "ppLine1", "left": 0, "top": 9, "width": 266, "height": 1, "weight": 0.75 },
      { "type": "Shape", "name": "ppShape1", "left": 252.3, "top": 10, "width": 14.6, "height": 5,
        "brushColor": 13224393, "outline": false },
      { "type": "CheckBox", "name": "ppCheck", "left": 149.5, "top": 10, "width": 3, "height": 3, "checked": true },
      { "type": "Image", "name": "ppLogo", "left": 0, "top": 0, "width": 50, "height": 20, "stretch": true, "center": true }
    ] },
    { "kind": "Detail", "name": "ppDetailBand1", "height": 3.7, "printHeight": "Dynamic",
      "afterPrint": "DetailAfterPrint", "elements": [
      { "type": "DBText", "name": "ppName", "field": "NAME", "left": 1, "top": 0, "width": 40, "height": 3.5 },
      { "type": "DBText", "name": "ppValue", "field": "VALUE", "displayFormat": "##,#0.00", "alignment": "Right",
        "left": 50, "top": 0, "width": 20, "height": 3.5 }
    ] },
    { "kind": "Footer", "name": "ppFooterBand1", "height": 4.5, "elements": [
      { "type": "SystemVariable", "name": "ppPage", "varType": "PageNo", "left": 260, "top": 0.5, "width": 6, "height": 3.5 }
    ] }
  ],
  "groups": [
    { "name": "ppGroup2", "breakName": "DATA_SAIDA", "keepTogether": true,
      "header": { "name": "ppGroupHeaderBand2", "height": 5, "elements": [
        { "type": "Label", "name": "ppCaption", "caption": "Grupos", "left": 0, "top": 0, "width": 20, "height": 4,
          "font": { "bold": true } } ] },
      "footer": { "name": "ppGroupFooterBand2", "height": 10, "printHeight": "Dynamic", "elements": [
        { "type": "DBCalc", "name": "ppTotal", "field": "VALUE", "resetGroup": "ppGroup2", "displayFormat": "##,#0.00",
          "left": 50, "top": 0, "width": 20, "height": 3.5 },
        { "type": "Region", "name": "ppRegion1", "left": 0, "top": 4, "width": 266, "height": 3, "stretch": true,
          "keepTogether": true, "reprintOnOverFlow": true, "visible": false, "elements": [
          { "type": "SubReport", "name": "ppSubReport1", "left": 0, "top": 4, "width": 266, "height": 2,
            "report": { "name": "ppChildReport1", "pipeline": "ppChild", "bands": [
              { "kind": "Detail", "name": "ppDetailBand2", "height": 3.2, "elements": [
                { "type": "DBText", "name": "ppChildItem", "field": "ITEM", "left": 3, "top": 0, "width": 30, "height": 3 }
              ] } ] } } ] },
        { "type": "Region", "name": "ppRegion2", "left": 100, "top": 7, "width": 166, "height": 3,
          "shiftRelativeTo": "ppSubReport1", "onPrint": "Region2Print", "elements": [
          { "type": "DBText", "name": "ppProfit", "pipeline": "ppTotals", "field": "PROFIT", "left": 245, "top": 7,
            "width": 20, "height": 3, "font": { "italic": true, "color": "#336699" } } ] }
      ] } }
  ]
})";

// Only tests that generate pages use the database.
class Loader : public ::testing::Test {
 protected:
  TestDatabase data;
};

TEST_F(Loader, BuildsTheDefinitionTheFileDescribes) {
  TppReport report;
  LoadLayoutFromJson(report, kLayout, "test");
  EXPECT_EQ(report.Name(), "ppReport");
  EXPECT_EQ(report.GetUnits(), Units::Inches);
  EXPECT_EQ(report.Paper().kind, PaperKind::Letter);
  // Letter in landscape: the portrait 215.9 by 279.4 mm with width and height swapped.
  EXPECT_EQ(report.Paper().SizeMm(), QSizeF(279.4, 215.9));
  EXPECT_EQ(report.GetDeviceType(), DeviceType::PDFFile);
  EXPECT_FALSE(report.ShowPrintDialog());
  // "pipeline" picks the report's data pipeline from the names declared under "pipelines".
  EXPECT_EQ(report.DataPipeline(), &report.Pipeline("ppMain"));

  auto& title = report.Component<TppLabel>("ppTitle");
  EXPECT_EQ(title.Caption(), "Título");
  EXPECT_EQ(title.Font().size, 14);
  EXPECT_TRUE(title.Font().bold);
  // Font fields the element leaves out come from defaultFont: the title sets size and bold but
  // takes the name Arial.
  EXPECT_EQ(title.Font().name, "Arial");
  EXPECT_EQ(title.GetAlignment(), Alignment::Right);
  EXPECT_NEAR(title.Left(), 100 / 25.4, kEps);                      // accessors speak the report's inches
  EXPECT_EQ(report.Component<TppDBText>("ppName").Font().size, 7);  // the default font
  EXPECT_EQ(report.Component<TppShape>("ppShape1").BrushColor(), QColor(201, 201, 201));
  EXPECT_TRUE(report.Component<TppCheckBox>("ppCheck").Checked());
  EXPECT_EQ(report.Component<TppDBText>("ppProfit").Font().color, QColor("#336699"));

  auto& group = report.Component<TppGroup>("ppGroup2");
  EXPECT_TRUE(group.KeepTogether());
  // A group's header band is a component under its own name and is the same object the group
  // returns.
  EXPECT_EQ(&group.HeaderBand(), &report.Component<TppBand>("ppGroupHeaderBand2"));
  EXPECT_EQ(report.Component<TppDBCalc>("ppTotal").ResetGroup(), &group);
  auto& sub = report.Component<TppSubReport>("ppSubReport1");
  EXPECT_EQ(report.Component<TppRegion>("ppRegion2").ShiftRelativeTo(), &sub);
  EXPECT_FALSE(report.Component<TppRegion>("ppRegion1").Visible());
  // The sub-report's child report uses its own pipeline, and bands declared under it belong to
  // that child.
  EXPECT_EQ(sub.ChildReport().DataPipeline(), &report.Pipeline("ppChild"));
  EXPECT_EQ(&report.Component<TppBand>("ppDetailBand2").Report(), &sub.ChildReport());
  EXPECT_THROW(report.Component<TppLabel>("ppName"), std::invalid_argument);  // a DBText
}

TEST_F(Loader, HandlersNamedInTheFileAreBoundByName) {
  TppReport report;
  LoadLayoutFromJson(report, kLayout);
  // Handler names from the file are listed unbound, in the order the file names them.
  EXPECT_EQ(report.UnboundHandlers(), QStringList({"ReportBeforePrint", "DetailAfterPrint", "Region2Print"}));
  int calls = 0;
  report.BindHandler("Region2Print", [&] { ++calls; });
  report.BindHandler("ReportBeforePrint", [&] { calls += 10; });
  EXPECT_EQ(report.UnboundHandlers(), QStringList{"DetailAfterPrint"});
  // Binding a name the file never uses throws invalid_argument.
  EXPECT_THROW(report.BindHandler("Nobody", [] {}), std::invalid_argument);

  report.Pipeline("ppMain").SetQuery(
      &data.Open("main", Table{{Text("NAME"), Number("VALUE")}, {{QStringLiteral("a"), 1.0}}}));
  report.Pipeline("ppTotals").SetQuery(&data.Open("totals", Table{{Number("PROFIT")}, {{5.0}}}));
  const auto pages = report.Generate();
  // 11 = 10 from ReportBeforePrint once plus 1 from Region2Print once; the still unbound
  // DetailAfterPrint does not stop Generate.
  EXPECT_EQ(calls, 11);
  // The PROFIT of 5.0 from the second pipeline is printed as "5".
  EXPECT_TRUE(Texts(*pages, 0).contains("5"));
  EXPECT_TRUE(Texts(*pages, 0).contains("Grupos"));
}

// A text handler rewrites what a text element prints; each kind of handler binds only to
// events of its own kind.
TEST_F(Loader, TextHandlersChangeWhatTheirElementPrints) {
  const char* const layout = R"({
    "pipelines": [ "ppMain" ], "pipeline": "ppMain", "beforePrint": "ReportBeforePrint",
    "bands": [ { "kind": "Detail", "name": "ppDetail", "height": 4, "elements": [
      { "type": "DBText", "name": "ppName", "field": "NAME", "onGetText": "NameGetText",
        "left": 0, "top": 0, "width": 40, "height": 4 } ] } ] })";
  TppReport report;
  LoadLayoutFromJson(report, layout);
  EXPECT_EQ(report.UnboundHandlers(), QStringList({"ReportBeforePrint", "NameGetText"}));
  // A handler must match its event's kind: NameGetText takes a QString&, and ReportBeforePrint
  // takes nothing.
  EXPECT_THROW(report.BindHandler("NameGetText", [] {}), std::invalid_argument);
  EXPECT_THROW(report.BindHandler("ReportBeforePrint", [](QString&) {}), std::invalid_argument);
  // A null NAME reaches the handler as empty text, so it prints "(sem nome)"; other names are
  // uppercased.
  report.BindHandler("NameGetText", [](QString& text) {
    text = text.isEmpty() ? QStringLiteral("(sem nome)") : text.toUpper();
  });
  EXPECT_EQ(report.UnboundHandlers(), QStringList{"ReportBeforePrint"});

  report.Pipeline("ppMain").SetQuery(&data.Open(
      "main", Table{{Text("NAME")}, {{QStringLiteral("alfa")}, {db::Value()}, {QStringLiteral("beta")}}}));
  EXPECT_EQ(Texts(*report.Generate(), 0), QStringList({"ALFA", "(sem nome)", "BETA"}));
}

// Each message starts with the file name and holds the specific complaint; unknown keys are
// reported with their path, which keys are allowed depends on the element type, and duplicate
// names clash whatever their case.
TEST_F(Loader, MistakesAreReportedWithTheirPlace) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"bands": [{"kind": "Detail", "heigth": 4}]})", "report.bands[0]: chave desconhecida 'heigth'"},
      {R"({"bands": [{"kind": "Detail", "elements": [{"type": "Labl"}]}]})",
       "tipo de elemento desconhecido: 'Labl'"},
      {R"({"pipeline": "nope"})", "pipeline 'nope' não declarado"},
      {R"({"bands": [{"kind": "Detail", "elements": [{"type": "Label", "shiftRelativeTo": "x"}]}]})",
       "elemento 'x' não encontrado"},
      {R"({"paper": {"size": "Legal"}})", "'size' inválido: 'Legal'"},
      {R"({"bands": [{"kind": "Detail", "height": "4"}]})", "'height' deve ser um número"},
      {R"({"bands": [{"kind": "Detail", "elements": [{"type": "Line", "onGetText": "x"}]}]})",
       "report.bands[0].elements[0]: chave desconhecida 'onGetText'"},
      {R"({"bands": [)", "JSON inválido"},
      {R"({"bands": [{"kind": "Detail", "elements": [{"type": "Label", "name": "a"}, {"type": "Label", "name": "A"}]}]})",
       "Nome de componente duplicado: 'A'"},
  };
  // A new report for each case, so components from an earlier case cannot cause a duplicate-name
  // error.
  for (const auto& c : cases) {
    TppReport report;
    try {
      LoadLayoutFromJson(report, c.json, "file.json");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const std::runtime_error& e) {
      const QString message = QString::fromUtf8(e.what());
      EXPECT_TRUE(message.startsWith("Layout 'file.json': ")) << e.what();
      EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << e.what();
    }
  }
}

TEST_F(Loader, ReadsAFileAndNamesItWhenItIsMissing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("layout.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kLayout);
  // Closing flushes the written layout before LoadLayout reads the file.
  file.close();
  TppReport report;
  LoadLayout(report, path);
  EXPECT_EQ(report.Name(), "ppReport");
  TppReport other;
  // A path with no file throws runtime_error.
  EXPECT_THROW(LoadLayout(other, dir.filePath("missing.json")), std::runtime_error);
}

}  // namespace
