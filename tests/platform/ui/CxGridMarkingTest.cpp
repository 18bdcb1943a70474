// The summary grid's check-box columns and status painting as a description gives
// them: a click edits only an editable check-box column, a toggle the query refuses is
// undone and reaches the dispatch point, and descriptions the grid cannot apply are
// refused when the window is created.
#include "platform/db/Fields.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "tests/platform/ui/GridTestDatabase.h"
#include "tests/platform/ui/GridTestWindows.h"
#include "tests/platform/ui/TestMain.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace ui;
using gridtest::GridWindow;

namespace {

// Codes 10, 20 and 30; 10 is marked and the only active row.
constexpr char kStatement[] =
    "select case when codigo = 10 then 1 else 0 end sel, codigo, nome from teste.produto order by codigo";

// Two columns show SEL. colMarca is the only one marked Editable, and its ValueChecked and
// ValueUnchecked are what a click writes ("1" or "0"). colMostra has an empty CheckBox and no
// Editable, so clicks on it change nothing. Grid column 0 is colMarca, 1 is colMostra and 2 is
// colNome.
const char kDescription[] = R"({ "Components": [
  { "Class": "TcxGrid", "Name": "cxGrid1", "Align": "alClient", "DataSource": "DS_Produto",
    "StatusColumn": "colMarca", "PaintStatus": true,
    "Columns": [ { "Name": "colMarca", "FieldName": "SEL", "Caption": "", "Editable": true,
                   "CheckBox": { "ValueChecked": "1", "ValueUnchecked": "0" } },
                 { "Name": "colMostra", "FieldName": "SEL", "CheckBox": {} },
                 { "Name": "colNome", "FieldName": "NOME" } ] } ] })";

// Reads SEL row by row through ReadRow and returns it in row order. Right after the query opens
// this gives {1, 0, 0}, because only code 10 is marked.
QList<int> marks(const db::Query& query) {
  QList<int> result;
  for (int row = 0; row < query.RecordCount(); ++row)
    query.ReadRow(row, [&] { result << static_cast<int>(query.FieldByName("SEL").AsInteger()); });
  return result;
}

}  // namespace

class CxGridMarkingTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<TApplication> app_;
  QStringList errors_;

  // Truncating drops whatever an earlier test wrote to the same file. Setting nextDescription
  // makes the next CreateForm<GridWindow> read this file. A failed QVERIFY here returns only from
  // this helper.
  void describe(const QByteArray& description) {
    const QString path = dir_.filePath("CxGridMarking.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(description);
    GridWindow::nextDescription = path;
  }

  // The statement is replaced before Open, so the grid sees this query and not the window's own.
  // cachedUpdates decides whether a toggle can be stored: true lets it through, false makes the
  // query refuse it.
  GridWindow* showWindow(bool cachedUpdates) {
    auto* form = app_->CreateForm<GridWindow>();
    form->query.SQL().Clear();
    form->query.SQL().Add(QString::fromUtf8(kStatement));
    form->query.SetCachedUpdates(cachedUpdates);
    form->query.Open();
    form->Show();
    // A window that does not become active is recorded in errors_ rather than checked here,
    // because QVERIFY cannot be used in a function that returns a value.
    if (!QTest::qWaitForWindowActive(form)) errors_ << QStringLiteral("a janela não ficou ativa");
    return form;
  }

  // Clicks the centre of the cell's visual rectangle, in viewport coordinates, so the click lands
  // on that row and column.
  void clickCell(TcxGrid& grid, int row, int column) {
    const QRect cell = grid.View().visualRect(grid.View().model()->index(row, column));
    QTest::mouseClick(grid.View().viewport(), Qt::LeftButton, {}, cell.center());
  }

 private slots:
  // Each test gets a fresh application. Its OnException collects messages so that tests can count
  // the errors that reach it.
  void init() {
    errors_.clear();
    app_ = std::make_unique<TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
  }
  // Clearing nextDescription keeps a later CreateForm from reading this test's file.
  void cleanup() {
    app_.reset();
    GridWindow::nextDescription.clear();
  }

  // With cached updates the query accepts edits. Clicks on the non-editable column 1 and on the
  // text column 2 leave {1, 0, 0}. Clicking column 0 on rows 2 and 0 then flips each of them,
  // giving {0, 0, 1}.
  void onlyAnEditableCheckBoxColumnEdits() {
    gridtest::TestDatabase data{QLatin1String(gridtest::kAlias)};
    describe(kDescription);
    GridWindow* form = showWindow(true);
    TcxGrid& grid = *form->cxGrid1;
    clickCell(grid, 1, 1);  // shown only
    clickCell(grid, 2, 2);  // text
    QCOMPARE(marks(form->query), QList<int>({1, 0, 0}));
    clickCell(grid, 2, 0);
    clickCell(grid, 0, 0);
    QCOMPARE(marks(form->query), QList<int>({0, 0, 1}));
    QVERIFY(grid.CellChecked(2, 1));  // both columns show the same field
    // The last click was on row 0, so the query stands on record 1.
    QCOMPARE(form->query.RecNo(), 1);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    // The status read from the mark column: rows not "1" in red, the current row in
    // the selection colours.
    QCOMPARE(grid.CellTextColor(1, 2), QColor(Qt::red));
    // Row 2 now holds "1", so it keeps the palette's normal text colour.
    QCOMPARE(grid.CellTextColor(2, 2), grid.View().palette().color(QPalette::Active, QPalette::Text));
    // Row 0 is the current row, so it takes the highlight background.
    QCOMPARE(grid.CellBackgroundColor(0, 2),
             grid.View().palette().color(QPalette::Active, QPalette::Highlight));
    // Once status painting is off, row 1 loses its red even though its SEL is still 0.
    grid.SetPaintStatus(false);
    QCOMPARE(grid.CellTextColor(1, 2), grid.View().palette().color(QPalette::Active, QPalette::Text));
  }

  // Without cached updates the query refuses the edit. The grid must undo the toggle and pass the
  // error to the application's OnException.
  void aToggleTheQueryRefusesIsUndoneAndSaid() {
    gridtest::TestDatabase data{QLatin1String(gridtest::kAlias)};
    describe(kDescription);
    GridWindow* form = showWindow(false);
    clickCell(*form->cxGrid1, 1, 0);
    QTest::keyClick(&form->cxGrid1->View(), Qt::Key_Space);
    // Exactly two messages reach errors_. The first is the query's read-only refusal.
    QCOMPARE(errors_.size(), 2);
    QCOMPARE(errors_.first(), QString("Não é possível modificar um conjunto de dados somente leitura"));
    // After the refusal the query is back in Browse and no mark has changed.
    QCOMPARE(form->query.State(), db::DataSetState::Browse);
    QCOMPARE(marks(form->query), QList<int>({1, 0, 0}));
  }

  // Each fragment is spliced into a TcxGrid component. Every one of them must make creating the
  // window fail.
  void descriptionsTheGridRefuses_data() {
    QTest::addColumn<QByteArray>("grid");
    QTest::newRow("unknown status column") << QByteArray(
        R"("StatusColumn": "nenhuma", "Columns": [ { "Name": "colNome", "FieldName": "NOME" } ])");
    QTest::newRow("unknown check-box key")
        << QByteArray(R"("Columns": [ { "FieldName": "SEL", "CheckBox": { "Checked": "S" } } ])");
    QTest::newRow("check box not an object")
        << QByteArray(R"("Columns": [ { "FieldName": "SEL", "CheckBox": "1" } ])");
    QTest::newRow("unknown colour") << QByteArray(R"("SelectionColor": "clNenhuma")");
  }
  void descriptionsTheGridRefuses() {
    QFETCH(QByteArray, grid);
    // The trailing "} ] }" closes the component, the Components array and the root object around
    // the fragment.
    describe(R"({ "Components": [ { "Class": "TcxGrid", "Name": "cxGrid1", )" + grid + "} ] }");
    QVERIFY_THROWS_EXCEPTION(EFormDescriptionError, app_->CreateForm<GridWindow>());
  }
};

ERP_QT_TEST(CxGridMarkingTest);

#include "CxGridMarkingTest.moc"
