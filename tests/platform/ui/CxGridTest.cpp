// The summary grid: columns and footer as a description gives them, the footer's count
// of rows with its mask, and the grid following the query both ways.
#include "platform/ui/Application.h"
#include "tests/platform/ui/GridTestDatabase.h"
#include "tests/platform/ui/GridTestWindows.h"
#include "tests/platform/ui/TestMain.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace ui;
using gridtest::GridWindow;

namespace {

// The first two columns have fixed widths and the third has none. The footer counts CODIGO with
// the format "Total:,0", whose ",0" groups thousands. For 1234 rows that gives "Total:1.234", as a
// test below expects.
const char kDescription[] = R"({ "KeyPreview": true, "OnKeyPress": "FormKeyPress", "Components": [
  { "Class": "TcxGrid", "Name": "cxGrid1", "Align": "alClient", "DataSource": "DS_Produto",
    "LookAndFeel": "Office11", "ReadOnly": true,
    "Columns": [ { "Caption": "Código", "FieldName": "CODIGO", "Width": 76, "HeaderAlignment": "taCenter" },
                 { "Caption": "Nome", "FieldName": "NOME", "Width": 120, "HeaderAlignment": "taCenter" },
                 { "Caption": "Preço", "FieldName": "PRECO", "HeaderAlignment": "taCenter" } ],
    "Footer": true,
    "FooterSummary": [ { "FieldName": "CODIGO", "Kind": "skCount", "Format": "Total:,0" } ] } ] })";

// Builds rows numbered 1 to count, with names "Produto i" and prices i. A count of 0 gives an
// empty table.
std::vector<gridtest::Product> products(int count) {
  std::vector<gridtest::Product> result;
  for (int i = 1; i <= count; ++i) result.push_back({i, QStringLiteral("Produto %1").arg(i), double(i)});
  return result;
}

}  // namespace

class CxGridTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<TApplication> app_;
  // Set by showWindow and cleared in cleanup, so no pointer outlives its application.
  GridWindow* form_ = nullptr;
  TcxGrid* grid_ = nullptr;

  void showWindow() {
    form_ = app_->CreateForm<GridWindow>();
    grid_ = form_->cxGrid1;
    QVERIFY(grid_);
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

 private slots:
  // The description is written once. nextDescription stays set for the whole test case, so every
  // window made by showWindow reads it.
  void initTestCase() {
    const QString path = dir_.filePath("CxGridWindow.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kDescription);
    GridWindow::nextDescription = path;
  }

  // Cleared so that no later test case reads this file.
  void cleanupTestCase() { GridWindow::nextDescription.clear(); }

  void init() { app_ = std::make_unique<TApplication>(); }

  void cleanup() {
    app_.reset();
    form_ = nullptr;
    grid_ = nullptr;
  }

  // Uses the default test database. Its three rows give "Total:3" and a first NOME of "Parafuso".
  void theDescriptionGivesColumnsAndFooter() {
    gridtest::TestDatabase data{QLatin1String(gridtest::kAlias)};
    showWindow();
    form_->query.Open();
    QAbstractItemModel& model = *grid_->View().model();
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Nome"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
    // Both widths come from the description. Together, 76 + 120 = 196 is what the third column's
    // check below subtracts from the viewport width.
    QCOMPARE(grid_->ColumnWidth(0), 76);
    QCOMPARE(grid_->ColumnWidth(1), 120);
    // The last column takes what is left.
    QCOMPARE(grid_->ColumnWidth(2), grid_->View().viewport()->width() - 196);
    QVERIFY(grid_->Footer());
    QCOMPARE(grid_->FooterText(0), QString("Total:3"));
    // Only the CODIGO column has a summary, so column 1's footer stays empty.
    QCOMPARE(grid_->FooterText(1), QString());
    QCOMPARE(grid_->Model().CellText(0, 1), QString("Parafuso"));
  }

  void theFooterCountsTheRows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "Total:0";
    QTest::newRow("one") << 1 << "Total:1";
    QTest::newRow("thousands") << 1234 << "Total:1.234";
  }

  // The footer shows a count only while the query is open. It is empty before Open and empty again
  // after Close.
  void theFooterCountsTheRows() {
    QFETCH(int, rows);
    QFETCH(QString, text);
    gridtest::TestDatabase data(QLatin1String(gridtest::kAlias), products(rows));
    showWindow();
    QCOMPARE(grid_->FooterText(0), QString());
    form_->query.Open();
    QCOMPARE(grid_->FooterText(0), text);
    form_->query.Close();
    QCOMPARE(grid_->FooterText(0), QString());
  }

  // Moving the query moves the grid's current row (Next gives row 1). Clicking row 2 makes record
  // 3 current, since RecNo counts from 1, and also gives the grid focus.
  void theGridFollowsTheQueryBothWays() {
    gridtest::TestDatabase data{QLatin1String(gridtest::kAlias)};
    showWindow();
    form_->query.Open();
    form_->query.Next();
    QCOMPARE(grid_->View().currentIndex().row(), 1);
    const QRect cell = grid_->View().visualRect(grid_->View().model()->index(2, 1));
    QTest::mouseClick(grid_->View().viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(form_->query.RecNo(), 3);
    QVERIFY(grid_->Focused());
  }

  // KeyPreview sends Return to FormKeyPress, which logs it as 13. The grid does not move on
  // Return, so only the Down key brings the query to record 2.
  void keysGoThroughTheWindowsPreview() {
    gridtest::TestDatabase data{QLatin1String(gridtest::kAlias)};
    showWindow();
    form_->query.Open();
    grid_->SetFocus();
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(grid_));
    QTest::keyClick(&grid_->View(), Qt::Key_Return);
    QTest::keyClick(&grid_->View(), Qt::Key_Down);
    QCOMPARE(form_->log, QStringList({"FormKeyPress:13"}));
    QCOMPARE(form_->query.RecNo(), 2);
  }
};

ERP_QT_TEST(CxGridTest);

#include "CxGridTest.moc"
