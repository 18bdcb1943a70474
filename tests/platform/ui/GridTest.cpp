// The data grid over a query of three products: columns from the fields, following the
// query both ways, the selected column, title clicks, multi-row selection, and the grid
// as a form description builds it.
#include "platform/db/Fields.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "tests/platform/ui/GridTestDatabase.h"
#include "tests/platform/ui/GridTestWindows.h"
#include "tests/platform/ui/TestMain.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

using namespace ui;
using gridtest::GridWindow;

namespace {

// The point is in the viewport's coordinates. modifiers carries Ctrl or Shift for the
// multi-selection test.
void clickCell(TDBGrid& grid, int row, int column, Qt::KeyboardModifiers modifiers = {}) {
  const QRect cell = grid.visualRect(grid.model()->index(row, column));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
}

// Clicks the middle of the column's header section, measured in the header viewport's coordinates.
void clickTitle(TDBGrid& grid, int column) {
  QHeaderView* header = grid.horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Returns the title captions in column order.
QStringList titles(const TDBGrid& grid) {
  QStringList result;
  for (int i = 0; i < grid.Columns().Count(); ++i) result << grid.Columns()[i].Title().Caption();
  return result;
}

// The selected rows as their CODIGO values, in the order the grid keeps them.
QStringList selectedCodes(TDBGrid& grid, db::Query& query) {
  QStringList codes;
  // Reading each selected row moves the query with GotoBookmark. The position saved here is
  // restored afterwards, so callers can go on checking RecNo.
  const db::Bookmark position = query.GetBookmark();
  for (int i = 0; i < grid.SelectedRows().Count(); ++i) {
    query.GotoBookmark(grid.SelectedRows()[i]);
    codes << query.FieldByName("CODIGO").AsString();
  }
  query.GotoBookmark(position);
  return codes;
}

}  // namespace

class GridTest : public QObject {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;
  // Rebuilt in init for each test. Its OnException fills errors_.
  std::unique_ptr<TApplication> app_;
  GridWindow* form_ = nullptr;
  TDBGrid* grid_ = nullptr;
  QStringList errors_;

  void showWindow() {
    form_ = app_->CreateForm<GridWindow>();
    grid_ = form_->DBGrid1;
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

 private slots:
  // One test database is created for the whole test case and shared by every test.
  void initTestCase() { data_ = std::make_unique<gridtest::TestDatabase>(QLatin1String(gridtest::kAlias)); }
  void cleanupTestCase() { data_.reset(); }

  void init() {
    errors_.clear();
    // Clears a description left by an earlier test, such as aDescriptionSetsUpTheGrid or
    // descriptionErrors, before any window is made.
    GridWindow::nextDescription.clear();
    app_ = std::make_unique<TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
  }

  void cleanup() {
    app_.reset();
    form_ = nullptr;
    grid_ = nullptr;
  }

  // With no columns in the description, the grid makes one column per field when the query opens
  // and drops them all on Close. A DisplayLabel set in AfterOpen becomes the column title. Columns
  // made this way are not Customized.
  void aColumnPerFieldWhileTheQueryIsOpen() {
    showWindow();
    QCOMPARE(grid_->Columns().Count(), 0);
    QCOMPARE(grid_->FieldCount(), 0);
    form_->query.AfterOpen = [](db::Query& query) { query.FieldByName("PRECO").SetDisplayLabel("Preço"); };
    form_->query.Open();
    QCOMPARE(titles(*grid_), QStringList({"CODIGO", "NOME", "Preço", "CADASTRO"}));
    QCOMPARE(grid_->FieldCount(), 4);
    QCOMPARE(grid_->Columns()[1].FieldName(), QString("NOME"));
    QCOMPARE(grid_->Columns()[1].Field(), &form_->query.FieldByName("NOME"));
    QCOMPARE(grid_->model()->headerData(2, Qt::Horizontal).toString(), QString("Preço"));
    QVERIFY(!grid_->Columns().Customized());
    form_->query.Close();
    QCOMPARE(grid_->Columns().Count(), 0);
    QCOMPARE(grid_->FieldCount(), 0);
  }

  void cellsShowTheFieldsDisplayTexts() {
    showWindow();
    // Set after the grid heard of the open: the rows are read when first shown.
    form_->query.AfterOpen = [](db::Query& query) {
      query.FieldByName("PRECO").SetDisplayFormat("#,##0.00");
    };
    form_->query.Open();
    QCOMPARE(grid_->model()->rowCount(), 3);
    QCOMPARE(grid_->Model().CellText(0, 1), QString("Parafuso"));
    // The PRECO display format is applied, with a comma as the decimal separator.
    QCOMPARE(grid_->Model().CellText(1, 2), QString("0,10"));
    QCOMPARE(grid_->Model().CellText(2, 0), QString("30"));
    const auto alignment = grid_->model()->data(grid_->model()->index(0, 2), Qt::TextAlignmentRole);
    // The number column is aligned right.
    QVERIFY(alignment.value<Qt::Alignment>().testFlag(Qt::AlignRight));
    // Reading the rows leaves the query where it was.
    QCOMPARE(form_->query.RecNo(), 1);
    QVERIFY(form_->query.Bof());
  }

  void theGridFollowsTheQuery() {
    showWindow();
    form_->query.Open();
    QCOMPARE(grid_->currentIndex().row(), 0);
    form_->query.Next();
    QCOMPARE(grid_->currentIndex().row(), 1);
    QCOMPARE(grid_->model()->headerData(1, Qt::Vertical).toString(), QString("\u25B6"));
    QCOMPARE(grid_->model()->headerData(0, Qt::Vertical).toString(), QString());
    form_->query.Last();
    QCOMPARE(grid_->currentIndex().row(), 2);
    form_->query.Close();
    QCOMPARE(grid_->model()->rowCount(), 0);
    QVERIFY(!grid_->currentIndex().isValid());
  }

  // A click on row 2, column 1 makes record 3 current and selects column 1. Up moves back to
  // record 2 and Right selects column 2. No error may reach OnException.
  void theQueryFollowsTheGrid() {
    showWindow();
    form_->query.Open();
    grid_->SetFocus();
    clickCell(*grid_, 2, 1);
    QCOMPARE(form_->query.RecNo(), 3);
    QCOMPARE(grid_->SelectedIndex(), 1);
    QTest::keyClick(grid_, Qt::Key_Up);
    QCOMPARE(form_->query.RecNo(), 2);
    QTest::keyClick(grid_, Qt::Key_Right);
    QCOMPARE(grid_->SelectedIndex(), 2);
    QCOMPARE(form_->query.FieldByName("NOME").AsString(), QString("Porca"));
    QCOMPARE(errors_, QStringList());
  }

  void theSelectedColumn() {
    showWindow();
    form_->query.Open();
    form_->query.Next();
    // Column 3 on record 2 becomes the current index (1, 3).
    grid_->SetSelectedIndex(3);
    QCOMPARE(grid_->SelectedIndex(), 3);
    QCOMPARE(grid_->currentIndex(), grid_->model()->index(1, 3));
    grid_->SetSelectedIndex(4);  // no such column
    QCOMPARE(grid_->SelectedIndex(), 3);
    form_->query.Close();
    form_->query.Open();
    // The selected column survives closing and reopening the query, and the current row goes back
    // to 0.
    QCOMPARE(grid_->currentIndex(), grid_->model()->index(0, 3));
  }

  void aTitleClickNamesItsColumn() {
    showWindow();
    form_->query.Open();
    QStringList clicked;
    // Logs the column's index followed by its field name, so a click on title 1 gives "1NOME".
    grid_->OnTitleClick = [&](TColumn& column) {
      clicked << QString::number(column.Index()) + column.FieldName();
    };
    clickTitle(*grid_, 1);
    clickTitle(*grid_, 3);
    QCOMPARE(clicked, QStringList({"1NOME", "3CADASTRO"}));
    // Without dgTitleClick, title clicks no longer reach OnTitleClick, so the log keeps its two
    // entries.
    grid_->SetOptions(grid_->Options() & ~TDBGridOptions(dgTitleClick));
    clickTitle(*grid_, 2);
    QCOMPARE(clicked.size(), 2);
  }

  void showingTheRowsDoesNotMoveTheQuery() {
    showWindow();
    auto* second = new TDBGrid(form_);  // owned by the window
    second->SetDataSource(&form_->source);
    second->setGeometry(0, 150, 400, 150);
    second->show();
    int moves = 0;
    form_->query.AfterScroll = [&](db::Query&) { ++moves; };
    form_->query.Open();
    form_->query.Next();
    // Taken after Open and Next, so the count can only change if painting scrolls the query.
    const int settled = moves;
    const auto paintBoth = [&] {
      grid_->viewport()->repaint();
      second->viewport()->repaint();
    };
    paintBoth();
    QCOMPARE(grid_->Model().CellText(2, 1), second->Model().CellText(2, 1));
    QVERIFY(!grid_->Model().CellText(2, 1).isEmpty());
    // Two grids over one query read its rows without scrolling it, round after round.
    paintBoth();
    paintBoth();
    QCOMPARE(moves, settled);
    QCOMPARE(form_->query.RecNo(), 2);
    QVERIFY(!form_->query.Bof());
    QVERIFY(!form_->query.Eof());
  }

  // Cached updates let the query be edited. The grid shows the new NOME while the record is still
  // being edited and keeps it after Post. The next row is untouched.
  void aRowContentChangeIsShown() {
    showWindow();
    form_->query.SetCachedUpdates(true);
    form_->query.Open();
    QCOMPARE(grid_->Model().CellText(0, 1), QString("Parafuso"));
    form_->query.Edit();
    form_->query.FieldByName("NOME").SetAsString("Prego");
    QCOMPARE(grid_->Model().CellText(0, 1), QString("Prego"));
    form_->query.Post();
    QCOMPARE(grid_->Model().CellText(0, 1), QString("Prego"));
    QCOMPARE(grid_->Model().CellText(1, 1), QString("Porca"));
  }

  // Traced click by click: a click on row 0 gives {10}. Ctrl-clicking row 2 adds 30, and
  // Ctrl-clicking row 0 removes 10.
  void multiSelectionByMouseAndKeys() {
    showWindow();
    grid_->SetOptions(grid_->Options() | dgMultiSelect);
    form_->query.Open();
    grid_->SetFocus();
    db::Query& query = form_->query;
    clickCell(*grid_, 0, 0);
    QCOMPARE(selectedCodes(*grid_, query), QStringList({"10"}));
    clickCell(*grid_, 2, 0, Qt::ControlModifier);
    QCOMPARE(selectedCodes(*grid_, query), QStringList({"10", "30"}));
    QVERIFY(grid_->selectionModel()->isRowSelected(2, {}));
    clickCell(*grid_, 0, 1, Qt::ControlModifier);
    QCOMPARE(selectedCodes(*grid_, query), QStringList({"30"}));
    QVERIFY(!grid_->selectionModel()->isRowSelected(0, {}));
    // Shift with a click leaves only the clicked row here, {20}, rather than a range.
    clickCell(*grid_, 1, 1, Qt::ShiftModifier);
    QCOMPARE(selectedCodes(*grid_, query), QStringList({"20"}));
    // Shift+Down adds row 2 and moves the query to record 3. Shift+Up takes it off again, and a
    // plain Up clears the selection and goes to record 1.
    QTest::keyClick(grid_, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(selectedCodes(*grid_, query), QStringList({"20", "30"}));
    QCOMPARE(query.RecNo(), 3);
    QTest::keyClick(grid_, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(selectedCodes(*grid_, query), QStringList({"20"}));
    QTest::keyClick(grid_, Qt::Key_Up);
    QCOMPARE(grid_->SelectedRows().Count(), 0);
    QCOMPARE(query.RecNo(), 1);
  }

  void selectingFromCodeAndClosingEmptiesTheSelection() {
    showWindow();
    grid_->SetOptions(grid_->Options() | dgMultiSelect);
    db::Query& query = form_->query;
    query.Open();
    // Each row is visited through the query and marked with SetCurrentRowSelected, so all three
    // codes end up selected.
    for (query.First(); !query.Eof(); query.Next()) grid_->SelectedRows().SetCurrentRowSelected(true);
    QCOMPARE(selectedCodes(*grid_, query), QStringList({"10", "20", "30"}));
    QVERIFY(grid_->SelectedRows().CurrentRowSelected());
    query.Close();
    // Closing the query empties the selection, and reopening it does not bring the selection back.
    QCOMPARE(grid_->SelectedRows().Count(), 0);
    query.Open();
    QCOMPARE(grid_->SelectedRows().Count(), 0);
    QVERIFY(!grid_->SelectedRows().CurrentRowSelected());
  }

  void aDescriptionSetsUpTheGrid() {
    QTemporaryDir dir;
    const QString path = dir.filePath("GridWindow.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The columns come from the description, so there are two of them in this order. CODIGO is
    // hidden, and NOME has a title, alignment and width of its own. The handlers named here write
    // to the window's log.
    file.write(R"({ "KeyPreview": true, "OnKeyPress": "FormKeyPress", "Components": [
      { "Class": "TDBGrid", "Name": "DBGrid1", "Align": "alClient", "DataSource": "DS_Produto",
        "Options": ["dgTitles", "dgIndicator", "dgColLines", "dgRowLines", "dgTitleClick", "dgMultiSelect"],
        "Columns": [ { "FieldName": "NOME", "Title": { "Caption": "Produto", "Alignment": "taCenter" },
                       "Width": 150 },
                     { "FieldName": "CODIGO", "Visible": false } ],
        "ReadOnly": true, "OnTitleClick": "DBGrid1TitleClick", "OnDblClick": "DBGrid1DblClick" } ] })");
    file.close();
    GridWindow::nextDescription = path;
    showWindow();
    QVERIFY(grid_->Options().testFlag(dgMultiSelect));
    form_->query.Open();
    QVERIFY(grid_->Columns().Customized());
    QCOMPARE(titles(*grid_), QStringList({"Produto", "CODIGO"}));
    QCOMPARE(grid_->Columns()[0].Title().Alignment(), taCenter);
    QCOMPARE(grid_->Columns()[0].Width(), 150);
    // The column's Width also sets the header section size.
    QCOMPARE(grid_->horizontalHeader()->sectionSize(0), 150);
    QVERIFY(grid_->isColumnHidden(1));
    QCOMPARE(grid_->Model().CellText(2, 0), QString("Arruela"));
    clickTitle(*grid_, 0);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {},
                       grid_->visualRect(grid_->model()->index(1, 0)).center());
    QCOMPARE(form_->log, QStringList({"TitleClick:NOME", "DblClick:DBGrid1"}));
    // The window's key preview sees Enter before the grid, which leaves it alone.
    form_->log.clear();
    grid_->SetFocus();
    QTest::keyClick(grid_, Qt::Key_Return);
    QCOMPARE(form_->log, QStringList({"FormKeyPress:13"}));
    // The double click on row 1 made record 2 current, and Enter, seen by the key preview first,
    // left it there.
    QCOMPARE(form_->query.RecNo(), 2);
  }

  // Each fragment is spliced into a TDBGrid component. Every one must make creating the window
  // throw EFormDescriptionError.
  void descriptionErrors_data() {
    QTest::addColumn<QString>("property");
    QTest::newRow("unknown option") << R"("Options": ["dgNoSuchOption"])";
    QTest::newRow("unknown data source") << R"("DataSource": "DS_Nenhum")";
    QTest::newRow("unknown column property") << R"("Columns": [{ "FieldName": "NOME", "Color": "clRed" }])";
    QTest::newRow("unknown title alignment") << R"("Columns": [{ "Title": { "Alignment": "taMiddle" } }])";
  }

  void descriptionErrors() {
    QFETCH(QString, property);
    QTemporaryDir dir;
    const QString path = dir.filePath("Broken.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // %1 takes the fragment, which is written as UTF-8 so the description reads back unchanged.
    file.write(QStringLiteral(R"({ "Components": [ { "Class": "TDBGrid", "Name": "DBGrid1", %1 } ] })")
                   .arg(property)
                   .toUtf8());
    file.close();
    GridWindow::nextDescription = path;
    QVERIFY_THROWS_EXCEPTION(EFormDescriptionError, app_->CreateForm<GridWindow>());
  }
};

ERP_QT_TEST(GridTest);

#include "GridTest.moc"
