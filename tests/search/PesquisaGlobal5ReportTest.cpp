// TF_PesquisaGlobal5Report with real key and mouse events: the layout a call's
// statement gives the grid, the status filter and its painting, marking with the mouse,
// the keyboard and the three buttons, the keys returned by ResultField, the reset of
// the parameters, statements the dialog cannot show, the keys by focus, and hostile
// search words.
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/search/SearchFixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// Codes 10, 20 and 40 are active, 30 and 50 inactive.
constexpr char kMarcacao[] = R"(select 0 sel, codigo "Código", nome "Nome", ativo from teste.produto)";
// Has no mark column, so grid column 0 stays empty and nothing can be marked.
constexpr char kSemMarcacao[] = R"(select codigo "Código", nome "Nome", ativo from teste.produto)";
// Has no ATIVO column. The status panel is hidden and no status line is added (see
// theCurrentRowAndAStatementWithoutStatus).
constexpr char kSemSituacao[] = R"(select codigo "Código", nome "Nome", preco "Preço" from teste.produto)";

// The marker lines the dialog writes around its WHERE and ORDER BY parts. Expected statements list
// them as whole lines.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The expected line list of the dialog's query: the call's statement wrapped as a derived table T,
// followed by `rest`, one entry per line.
QStringList wrapped(const QString& statement, const QStringList& rest) {
  return QStringList{"SELECT T.*  FROM (", statement, ") T "} + rest;
}

// The settings of one call.
struct Call {
  // Apart from Sql and marking, these defaults equal the values isReset expects. Tests that must
  // see a reset use other values (theParametersAreResetOnEveryWayOut).
  QString sql = QString::fromUtf8(kMarcacao);
  bool marcacao = true;
  int resultField = 1;
  int defaultField = 2;
  int defaultOperator = 3;
  QString nomeCampoAtivo;
};

// A call whose statement has no mark column, with marking off.
Call semMarcacao(const char* sql = kSemMarcacao) {
  Call call;
  call.sql = QString::fromUtf8(sql);
  call.marcacao = false;
  return call;
}

// Codes listed in `inactive` get ATIVO 0 and all others 1. For example, "30, 50" leaves 10, 20 and
// 40 active.
void addStatus(gridtest::TestDatabase& data, const QString& inactive) {
  data.ExecNative(QStringLiteral(R"(ALTER TABLE "TESTE.PRODUTO" ADD COLUMN ATIVO INTEGER)"));
  data.ExecNative(
      QStringLiteral(R"(UPDATE "TESTE.PRODUTO" SET ATIVO = CASE WHEN CODIGO IN (%1) THEN 0 ELSE 1 END)")
          .arg(inactive));
}

// The parameter values the dialog must hold after every use; finish checks them after each test.
bool isReset(const TParametrosPesquisa& p) {
  return p.Sql.isEmpty() && p.ResultField == 1 && p.DefaultField == 2 && p.DefaultOperator == 3 &&
         p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch && !p.utilizaMultiplasSelecao;
}

// The cell's centre in viewport coordinates, the space the mouse events below are sent in.
QPoint cellCentre(ui::TcxGrid& grid, int row, int column) {
  return grid.View().visualRect(grid.View().model()->index(row, column)).center();
}

void clickCell(ui::TcxGrid& grid, int row, int column) {
  QTest::mouseClick(grid.View().viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

// A plain click comes before the double-click, as with a real mouse, so the row is current before
// the double-click arrives.
void doubleClickCell(ui::TcxGrid& grid, int row, int column) {
  const QPoint at = cellCentre(grid, row, column);
  QTest::mouseClick(grid.View().viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid.View().viewport(), Qt::LeftButton, {}, at);
}

// The code of every row, without moving the query.
QList<int> Codigos(const db::Query& query) {
  QList<int> result;
  for (int row = 0; row < query.RecordCount(); ++row)
    query.ReadRow(row, [&] { result << static_cast<int>(query.FieldByName("Código").AsInteger()); });
  return result;
}

// The mark of every row, without moving the query.
QList<int> marks(const db::Query& query) {
  QList<int> result;
  for (int row = 0; row < query.RecordCount(); ++row)
    query.ReadRow(row, [&] { result << static_cast<int>(query.FieldByName("SEL").AsInteger()); });
  return result;
}

// The shared part of the two test classes: the application, the dialog, the message
// recorder and one call with `act` run on the shown dialog.
class DialogFixture {
 public:
  // Exceptions the application catches go to errors_. Tests that expect one (ResultField out of
  // range, too many columns, a refused statement) read it there and clear it.
  void create() {
    app_ = std::make_unique<ui::TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    app_->CreateForm(F_PesquisaGlobal5Report);
    dialog_ = F_PesquisaGlobal5Report;
  }
  // The global form pointer is cleared once the application that created the form is gone.
  void destroy() {
    app_.reset();
    F_PesquisaGlobal5Report = nullptr;
  }
  // The state a test starts from: nothing typed, upper case, only "Ativos".
  void start() {
    // A fresh recorder per test, so message counts start at zero.
    errors_.clear();
    recorder_.emplace();
    dialog_->Word_Search->Clear();
    // Upper case is why the expected WHERE lines read `Upper("Nome")` and the word "a" is searched
    // as '%A%'.
    dialog_->RadioMaiuscula->SetChecked(true);
    // Quietly: outside a use a box's click would search a statement not given yet.
    const QSignalBlocker ativos(dialog_->chkAtivos);
    const QSignalBlocker inativos(dialog_->chkInativos);
    dialog_->chkAtivos->setChecked(true);
    dialog_->chkInativos->setChecked(false);
  }
  void finish() {
    // Each test ends with: no dialog left open, no exception, the query closed, the dialog hidden
    // and the parameters reset.
    QVERIFY(!watchdogFired_);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QVERIFY(!dialog_->Query.Active());
    QVERIFY(!dialog_->isVisible());
    QVERIFY(isReset(dialog_->parametrosPesquisa));
    recorder_.reset();
  }

  // Open with `act` run on the shown dialog; closes it with Cancela when `act` left it
  // open.
  std::unique_ptr<QStringList> open(const std::function<void()>& act, const Call& call = Call()) {
    // Like the PesquisaGlobal2 helper, except that a fired watchdog is stored and reported by
    // finish rather than here.
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([&](QWidget& window) {
      if (!QTest::qWaitForWindowActive(&window)) errors_ << QStringLiteral("a janela não ficou ativa");
      act();
      if (dialog_->isVisible()) dialog_->B_Cancela->Click();
    });
    // A null pointer means the use gave no list: cancelled, refused or failed. An empty list means
    // confirmed with nothing to return.
    std::unique_ptr<QStringList> keys = openWithout(call);
    watchdogFired_ = watchdog.Fired();
    return keys;
  }
  // Open for a call that never shows the dialog, or closes it at once.
  std::unique_ptr<QStringList> openWithout(const Call& call) {
    // The dialog takes its whole call from parametrosPesquisa. These must be set before Open,
    // which reads them and resets them on the way out.
    TParametrosPesquisa& p = dialog_->parametrosPesquisa;
    p.Sql = call.sql;
    p.utilizaMultiplasSelecao = call.marcacao;
    p.ResultField = call.resultField;
    p.DefaultField = call.defaultField;
    p.DefaultOperator = call.defaultOperator;
    p.nomeCampoAtivo = call.nomeCampoAtivo;
    return dialog_->Open();
  }

  void type(const QString& word) {
    // SelectAll makes the typed word replace the previous one instead of being appended to it.
    dialog_->Word_Search->SetFocus();
    dialog_->Word_Search->SelectAll();
    QTest::keyClicks(dialog_->Word_Search, word);
  }
  void click(QWidget* widget) {
    // The click lands 5 pixels from the left edge, halfway down, so it hits even narrow widgets.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2));
  }

  std::unique_ptr<ui::TApplication> app_;
  QStringList errors_;
  std::optional<ui::MessageRecorder> recorder_;
  TF_PesquisaGlobal5Report* dialog_ = nullptr;
  bool watchdogFired_ = false;
};

}  // namespace

// init and cleanup wrap every test in start and finish, so each test begins with an empty word,
// upper case and only "Ativos" checked.
class PesquisaGlobal5ReportTest : public QObject, DialogFixture {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;

 private slots:
  void initTestCase() {
    data_ = searchtest::BaseDeProdutos();
    // Codes 30 and 50 become inactive for the whole class.
    addStatus(*data_, QStringLiteral("30, 50"));
    create();
  }
  void cleanupTestCase() {
    destroy();
    data_.reset();
  }
  void init() { start(); }
  void cleanup() { finish(); }

  // The default Call means a mark column, field 2 ("Nome") and operator 3 ("Contendo"). The empty
  // word searches LIKE '%%', and "Ativos" adds the ATIVO = 1 line, leaving codes 10, 20 and 40.
  // The status field sits in grid column 10.
  void theDialogAsDescribed() {
    open([&] {
      QCOMPARE(dialog_->Caption(), QString("Pesquisa "));
      QVERIFY(dialog_->Word_Search->hasFocus());
      QVERIFY(dialog_->Panel1->isVisible());
      QVERIFY(dialog_->B_Localiza->isVisible());
      QVERIFY(dialog_->pnlMultiplasSelecao->isVisible());
      QVERIFY(dialog_->pnlAtivo->isVisible());
      QCOMPARE(dialog_->ComboBox1->Items(), QStringList({"Código", "Nome"}));
      QCOMPARE(dialog_->ComboBox1->Text(), QString("Nome"));
      QCOMPARE(dialog_->ComboBox2->Text(), QString("Contendo"));
      QCOMPARE(dialog_->Query.SQL().Lines(),
               wrapped(kMarcacao, {kWhere, "WHERE Upper(\"Nome\") LIKE '%%' ", kOrderBy, " AND ATIVO = 1 "}));
      QCOMPARE(Codigos(dialog_->Query), QList<int>({10, 20, 40}));
      QCOMPARE(marks(dialog_->Query), QList<int>({0, 0, 0}));
      ui::TcxGrid& grid = *dialog_->cxGrid1;
      QCOMPARE(grid.ColumnCaption(0), QString());
      QCOMPARE(grid.ColumnCaption(1), QString("Código"));
      QCOMPARE(grid.ColumnCaption(2), QString("Nome"));
      QCOMPARE(grid.Model().CellText(1, 2), QString("Porca"));
      QCOMPARE(grid.ColumnFieldName(10), QString("ATIVO"));
      QVERIFY(!grid.CellChecked(0, 0));
    });
  }

  // Which grid columns show, and how wide, by the statement: the mark column counts,
  // the status column does not; more than three columns are fitted to their contents.
  void columnsShownAndSized_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("marcacao");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<bool>("autoWidth");
    // The expected list holds grid column indexes, with 0 being the mark column. Three shown
    // columns or fewer share the width; four or more are fitted (autoWidth false).
    QTest::newRow("mark, two data, status") << kMarcacao << true << QList<int>{0, 1, 2} << true;
    QTest::newRow("mark, three data, status")
        << R"(select 0 sel, codigo "Código", nome "Nome", preco "Preço", ativo from teste.produto)" << true
        << QList<int>{0, 1, 2, 3} << false;
    QTest::newRow("three data, status") << R"(select codigo "Código", nome "Nome", preco "Preço", ativo
        from teste.produto)" << false << QList<int>{1, 2, 3}
                                        << true;
    QTest::newRow("four data") << R"(select codigo "Código", nome "Nome", preco "Preço", cadastro "Data"
        from teste.produto)" << false
                               << QList<int>{1, 2, 3, 4} << false;
  }
  void columnsShownAndSized() {
    QFETCH(QString, sql);
    QFETCH(bool, marcacao);
    QFETCH(QList<int>, shown);
    QFETCH(bool, autoWidth);
    Call call;
    call.sql = sql;
    call.marcacao = marcacao;
    QList<int> visible;
    // Starts as the opposite of the expectation, so the comparison fails if `act` never ran.
    bool shared = !autoWidth;
    int nameWidth = 0;
    int nameText = 0;
    open(
        [&] {
          ui::TcxGrid& grid = *dialog_->cxGrid1;
          for (int column = 0; column < grid.ColumnCount(); ++column) {
            if (grid.ColumnVisible(column) && !grid.View().isColumnHidden(column)) visible << column;
          }
          shared = grid.ColumnAutoWidth();
          nameWidth = grid.ColumnWidth(2);  // "Nome", with or without the mark column
          // "Parafuso sextavado" is the longest name; its pixel width is the least the Nome column
          // may have.
          nameText = grid.View().fontMetrics().horizontalAdvance(QStringLiteral("Parafuso sextavado"));
        },
        call);
    QCOMPARE(visible, shown);
    QCOMPARE(shared, autoWidth);
    // Fitted or shared, the longest name is not cut here.
    QVERIFY2(nameWidth >= nameText, qPrintable(QStringLiteral("%1 < %2").arg(nameWidth).arg(nameText)));
  }

  // The two boxes, clicked with the mouse, from the start state "Ativos" only. Neither
  // box checked says so and leaves the statement and the rows as they were.
  void theStatusFilter_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("statusLine");
    QTest::addColumn<int>("messages");
    // Each click toggles one box, starting from only "Ativos". "Inativos" clicks chkInativos and
    // then chkAtivos, leaving only chkInativos. "neither" unchecks the only box, which gives one
    // message and keeps the ATIVO = 1 line and the three active rows.
    QTest::newRow("Ativos") << QStringList{} << QList<int>{10, 20, 40} << " AND ATIVO = 1 " << 0;
    QTest::newRow("Inativos") << QStringList{"chkInativos", "chkAtivos"} << QList<int>{30, 50}
                              << " AND ATIVO = 0 " << 0;
    QTest::newRow("both") << QStringList{"chkInativos"} << QList<int>{10, 20, 30, 40, 50} << "" << 0;
    QTest::newRow("neither") << QStringList{"chkAtivos"} << QList<int>{10, 20, 40} << " AND ATIVO = 1 " << 1;
  }
  void theStatusFilter() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, rows);
    QFETCH(QString, statusLine);
    QFETCH(int, messages);
    QList<int> found;
    QStringList lines;
    QList<bool> red;
    open(
        [&] {
          // Boxes are looked up by object name and clicked with the mouse, so their click handlers
          // run as for a user.
          for (const QString& name : clicks) click(dialog_->findChild<QWidget*>(name));
          found = Codigos(dialog_->Query);
          lines = dialog_->Query.SQL().Lines();
          // The name cell's text colour is recorded for every row found.
          for (int row = 0; row < found.size(); ++row)
            red << (dialog_->cxGrid1->CellTextColor(row, 2) == QColor(Qt::red));
        },
        semMarcacao());
    QCOMPARE(found, rows);
    QCOMPARE(lines,
             wrapped(kSemMarcacao, {kWhere, "WHERE Upper(\"Nome\") LIKE '%%' ", kOrderBy, statusLine}));
    QCOMPARE(recorder_->Count(), messages);
    if (messages > 0) {
      QCOMPARE(recorder_->Last().text, QString("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
      QCOMPARE(recorder_->Last().type, ui::mtInformation);
      QCOMPARE(recorder_->Last().buttons, ui::TMsgDlgButtons(ui::mbOK));
    }
    // Inactive rows in red, except the current (first) row, in the selection colours.
    for (int row = 0; row < found.size(); ++row) {
      const bool inactive = found[row] == 30 || found[row] == 50;
      // Row 0 is current, so it is painted in the selection colours even when inactive. With
      // "both", for example, 30 sits at row 2 and is red.
      QCOMPARE(red[row], inactive && row > 0);
    }
  }

  // Without an ATIVO column, pnlAtivo is hidden, no status line follows the ORDER BY marker, and
  // other rows stay black. The current row is white on RGB(10, 36, 106).
  void theCurrentRowAndAStatementWithoutStatus() {
    QColor currentText, currentBack, otherText;
    bool panel = true;
    QStringList lines;
    open(
        [&] {
          panel = dialog_->pnlAtivo->isVisible();
          lines = dialog_->Query.SQL().Lines();
          currentText = dialog_->cxGrid1->CellTextColor(0, 1);
          currentBack = dialog_->cxGrid1->CellBackgroundColor(0, 1);
          otherText = dialog_->cxGrid1->CellTextColor(2, 1);
        },
        semMarcacao(kSemSituacao));
    QVERIFY(!panel);
    QCOMPARE(lines, wrapped(kSemSituacao, {kWhere, "WHERE Upper(\"Nome\") LIKE '%%' ", kOrderBy}));
    QCOMPARE(currentText, QColor(Qt::white));
    QCOMPARE(currentBack, QColor(10, 36, 106));
    QCOMPARE(otherText, QColor(Qt::black));  // the status painting is off
  }

  // Reopened after a use that ended with only "Inativos": unchecking it first leaves
  // neither box checked, which is said once, then "Ativos" searches.
  void theBoxesCarryOverToTheNextUse() {
    // The first use ends with only chkInativos checked. The recorder is not renewed between the
    // two opens, so the single message is counted during the second use. That use comes back with
    // only "Ativos" checked and the active rows.
    open([&] {
      click(dialog_->chkInativos);
      click(dialog_->chkAtivos);
    });
    QCOMPARE(recorder_->Count(), 0);
    QList<int> found;
    bool ativos = false, inativos = true;
    open([&] {
      found = Codigos(dialog_->Query);
      ativos = dialog_->chkAtivos->Checked();
      inativos = dialog_->chkInativos->Checked();
    });
    QCOMPARE(recorder_->Count(), 1);
    QCOMPARE(recorder_->Last().text, QString("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    QCOMPARE(found, QList<int>({10, 20, 40}));
    QVERIFY(ativos);
    QVERIFY(!inativos);
  }

  void markingWithMouseAndKeyboard() {
    QList<int> afterClicks, afterKeys;
    auto keys = open([&] {
      // With both boxes checked all five rows show, in the order 10, 20, 30, 40, 50.
      click(dialog_->chkInativos);  // every row
      ui::TcxGrid& grid = *dialog_->cxGrid1;
      // Mark-column clicks toggle: row 1 is clicked twice (back to 0), row 3 once, and the data
      // cell marks nothing. This gives {0,0,0,1,0}.
      clickCell(grid, 1, 0);
      clickCell(grid, 3, 0);
      clickCell(grid, 1, 0);
      clickCell(grid, 2, 2);  // a data cell marks nothing
      afterClicks = marks(dialog_->Query);
      // After this click row 0 is marked, giving {1,0,0,1,0}. Four Downs reach row 4 and Space
      // marks it; Up and Space unmark row 3, leaving {1,0,0,0,1}.
      clickCell(grid, 0, 0);  // marks the first row, the mark column current
      QTest::keyClick(&grid.View(), Qt::Key_Down);
      QTest::keyClick(&grid.View(), Qt::Key_Down);
      QTest::keyClick(&grid.View(), Qt::Key_Down);
      QTest::keyClick(&grid.View(), Qt::Key_Down);
      QTest::keyClick(&grid.View(), Qt::Key_Space);  // marks the last row
      QTest::keyClick(&grid.View(), Qt::Key_Up);
      QTest::keyClick(&grid.View(), Qt::Key_Space);  // unmarks the fourth
      afterKeys = marks(dialog_->Query);
      // Enter in the grid confirms with the codes of the marked rows, 10 and 50.
      QTest::keyClick(&grid.View(), Qt::Key_Return);
    });
    QCOMPARE(afterClicks, QList<int>({0, 0, 0, 1, 0}));
    QCOMPARE(afterKeys, QList<int>({1, 0, 0, 0, 1}));
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"10", "50"}));
  }

  // The statement marks 20 and 40; the current row (the third) stays current.
  void theMarkingButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<QStringList>("keys");
    // Starting from {0,1,0,1,0}, "invert" gives {1,0,1,0,1}, whose codes are 10, 30 and 50.
    QTest::newRow("select all") << "b_SelecionarTodos" << QList<int>{1, 1, 1, 1, 1}
                                << QStringList{"10", "20", "30", "40", "50"};
    QTest::newRow("clear all") << "b_DesmarcarTodos" << QList<int>{0, 0, 0, 0, 0} << QStringList{};
    QTest::newRow("invert") << "b_InverterSelecao" << QList<int>{1, 0, 1, 0, 1}
                            << QStringList{"10", "30", "50"};
  }
  void theMarkingButtons() {
    QFETCH(QString, button);
    QFETCH(QList<int>, after);
    QFETCH(QStringList, keys);
    Call call;
    call.sql = QStringLiteral(
        R"(select case when codigo in (20, 40) then 1 else 0 end sel, codigo "Código", nome "Nome")"
        R"( from teste.produto)");
    QList<int> before, marked;
    int current = 0;
    auto result = open(
        [&] {
          before = marks(dialog_->Query);
          // Clicking a data cell makes the third row current without marking it. RecNo counts from
          // 1, hence 3.
          clickCell(*dialog_->cxGrid1, 2, 1);
          QTest::mouseClick(dialog_->findChild<QWidget*>(button), Qt::LeftButton);
          marked = marks(dialog_->Query);
          current = dialog_->Query.RecNo();
          QTest::mouseClick(dialog_->B_OK, Qt::LeftButton);
        },
        call);
    QCOMPARE(before, QList<int>({0, 1, 0, 1, 0}));
    QCOMPARE(marked, after);
    QCOMPARE(current, 3);
    QVERIFY(result);
    QCOMPARE(*result, keys);
  }

  // A double-click marks its row and confirms; without marking it confirms the row.
  void aDoubleClickConfirms() {
    // The first click marks row 0 (10). The double-click on row 2's name marks it (40) and
    // confirms, returning both codes.
    auto keys = open([&] {
      clickCell(*dialog_->cxGrid1, 0, 0);
      doubleClickCell(*dialog_->cxGrid1, 2, 2);
    });
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"10", "40"}));
    // Without marking, the double-clicked row itself (20) is returned.
    keys = open([&] { doubleClickCell(*dialog_->cxGrid1, 1, 2); }, semMarcacao());
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"20"}));
  }

  void okWithNothingMarkedGivesAnEmptyList() {
    // OK with no marks gives an empty, non-null list, unlike Cancela's null.
    auto keys = open([&] { QTest::mouseClick(dialog_->B_OK, Qt::LeftButton); });
    QVERIFY(keys);
    QVERIFY(keys->isEmpty());
  }

  // A search starts again from the statement: the marks are gone. The one row a search
  // finds is returned, marked or not.
  void aSearchDropsTheMarks() {
    QList<int> afterSearch;
    auto keys = open([&] {
      QTest::mouseClick(dialog_->b_SelecionarTodos, Qt::LeftButton);
      // "parafuso" finds 10 and 40 with all marks cleared. F3 then searches "porca", which finds
      // only 20 and returns it unmarked.
      type(QStringLiteral("parafuso"));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      afterSearch = marks(dialog_->Query);
      type(QStringLiteral("porca"));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_F3);
    });
    QCOMPARE(afterSearch, QList<int>({0, 0}));  // 10 and 40; 50 is inactive
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"20"}));
  }

  // The first search finds one row: the dialog closes at once with it.
  void oneRowAtTheFirstSearchClosesAtOnce() {
    // No WhenModal handler is set: the dialog must close by itself, or the watchdog fires.
    uitest::ModalWatchdog watchdog;
    Call call;
    call.sql =
        QStringLiteral(R"(select 0 sel, codigo "Código", nome "Nome" from teste.produto where codigo = 30)");
    auto keys = openWithout(call);
    QVERIFY(!watchdog.Fired());
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"30"}));
  }

  // Row 2 (code 20, "Porca") confirmed by a double-click on its name.
  void theResultField_data() {
    QTest::addColumn<bool>("marcacao");
    QTest::addColumn<int>("resultField");
    QTest::addColumn<QStringList>("keys");  // empty: no list, an error said why
    // ResultField follows the grid columns: 0 is the mark, 1 the code, 2 the name, with or without
    // a mark column in the statement. In "marking, 0" the double-click has marked the row, so "1"
    // comes back. Column 4 gives no key and an error that names the 4.
    QTest::newRow("without marking, 1") << false << 1 << QStringList{"20"};
    QTest::newRow("without marking, 2") << false << 2 << QStringList{"Porca"};
    QTest::newRow("without marking, 4") << false << 4 << QStringList{};
    QTest::newRow("marking, 0") << true << 0 << QStringList{"1"};
    QTest::newRow("marking, 1") << true << 1 << QStringList{"20"};
    QTest::newRow("marking, 2") << true << 2 << QStringList{"Porca"};
    QTest::newRow("marking, 4") << true << 4 << QStringList{};
  }
  void theResultField() {
    QFETCH(bool, marcacao);
    QFETCH(int, resultField);
    QFETCH(QStringList, keys);
    Call call = marcacao ? Call() : semMarcacao();
    call.resultField = resultField;
    auto result = open([&] { doubleClickCell(*dialog_->cxGrid1, 1, 2); }, call);
    if (keys.isEmpty()) {
      QVERIFY(!result);
      QCOMPARE(errors_.size(), 1);
      QVERIFY2(errors_.first().contains(QString::number(resultField)), qPrintable(errors_.first()));
      // Cleared so that finish, which fails on any error text, accepts the expected one.
      errors_.clear();
    } else {
      QVERIFY(result);
      QCOMPARE(*result, keys);
    }
  }

  // Every way out leaves the parameters reset (cleanup checks them).
  void theParametersAreResetOnEveryWayOut_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("Cancela") << "Cancela" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("close box") << "close" << false;
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Enter in the grid") << "Enter" << true;
  }
  void theParametersAreResetOnEveryWayOut() {
    QFETCH(QString, gesture);
    QFETCH(bool, confirmed);
    // Non-default values, so a missed reset shows. defaultField 1 selects "Código" and
    // defaultOperator 4 selects "=".
    Call call = semMarcacao();
    call.resultField = 2;
    call.defaultField = 1;
    call.defaultOperator = 4;
    call.nomeCampoAtivo = QStringLiteral("ATIVO");
    bool keptWhileOpen = false, resetAtClose = false;
    auto keys = open(
        [&] {
          keptWhileOpen = dialog_->parametrosPesquisa.ResultField == 2 &&
                          dialog_->ComboBox1->Text() == "Código" && dialog_->ComboBox2->Text() == "=";
          if (gesture == "Cancela") QTest::mouseClick(dialog_->B_Cancela, Qt::LeftButton);
          if (gesture == "Esc") QTest::keyClick(dialog_->Word_Search, Qt::Key_Escape);
          if (gesture == "close") dialog_->close();
          if (gesture == "OK") QTest::mouseClick(dialog_->B_OK, Qt::LeftButton);
          if (gesture == "Enter") QTest::keyClick(&dialog_->cxGrid1->View(), Qt::Key_Return);
          // Read right after the gesture, before Open has returned: a cancelled use is already
          // reset here.
          resetAtClose = isReset(dialog_->parametrosPesquisa);
        },
        call);
    QVERIFY(keptWhileOpen);
    // A confirmed use keeps them until its keys are read.
    QCOMPARE(resetAtClose, !confirmed);
    QCOMPARE(bool(keys), confirmed);
    // Searched "=" on "Código" with an empty word: no row.
    if (confirmed) QCOMPARE(*keys, QStringList());
  }

  // The grid has eleven columns; a statement that does not fit is refused with a clear
  // error and the dialog is not shown.
  void statementsTooWideForTheGrid_data() {
    // The grid has eleven columns and the last one is reserved for status. So 10 columns fit
    // without marking, and 11 with marking, since the mark takes column 0 and the data moves one
    // column right.
    QTest::addColumn<bool>("marcacao");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("fits");
    QTest::newRow("without marking, 10") << false << 10 << true;
    QTest::newRow("without marking, 11") << false << 11 << false;
    QTest::newRow("marking, 11") << true << 11 << true;
    QTest::newRow("marking, 12") << true << 12 << false;
  }
  void statementsTooWideForTheGrid() {
    QFETCH(bool, marcacao);
    QFETCH(int, columns);
    QFETCH(bool, fits);
    QStringList list;
    if (marcacao) list << QStringLiteral("0 sel");
    while (list.size() < columns) list << QStringLiteral("codigo c%1").arg(list.size());
    Call call;
    call.marcacao = marcacao;
    call.sql = QStringLiteral("select ") + list.join(", ") + QStringLiteral(" from teste.produto");
    bool shown = false;
    bool lastHidden = false;
    if (fits) {
      open(
          [&] {
            shown = true;
            // True when the statement's last column lands in grid column 10 and is hidden there,
            // while column 9 still shows.
            lastHidden = !dialog_->cxGrid1->ColumnVisible(10) && dialog_->cxGrid1->ColumnVisible(9);
          },
          call);
      QVERIFY(shown);
      QVERIFY(lastHidden);  // the column that lands in the status column's place
      return;
    }
    uitest::ModalWatchdog watchdog;
    // The refusal happens inside Open: no list, no modal window, and one error naming the column
    // count, for example "11 colunas".
    QVERIFY(!openWithout(call));
    QVERIFY(!watchdog.Fired());
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_.first().contains(QStringLiteral("%1 colunas").arg(columns)),
             qPrintable(errors_.first()));
    errors_.clear();
  }

  void aStatementTheServerRefusesIsSaid() {
    Call call;
    call.sql = QStringLiteral("select nada from teste.lugar_nenhum");
    // The error text comes from the database server and begins with "ORA-".
    QVERIFY(!openWithout(call));
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_.first().startsWith("ORA-"), qPrintable(errors_.first()));
    errors_.clear();
  }

  void keysByFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");  // "ok", "cancel", "search"
    // Enter, F3 or Esc is sent to the focused control. "search" keeps the dialog open and writes
    // the WHERE line for "a". "ok" confirms the current row, and "cancel" returns no list.
    QTest::newRow("word Enter") << "Word_Search" << int(Qt::Key_Return) << "search";
    QTest::newRow("word F3") << "Word_Search" << int(Qt::Key_F3) << "search";
    QTest::newRow("word Esc") << "Word_Search" << int(Qt::Key_Escape) << "cancel";
    QTest::newRow("grid Enter") << "grid" << int(Qt::Key_Return) << "ok";
    QTest::newRow("grid F3") << "grid" << int(Qt::Key_F3) << "search";
    QTest::newRow("grid Esc") << "grid" << int(Qt::Key_Escape) << "cancel";
    QTest::newRow("status box Enter") << "chkAtivos" << int(Qt::Key_Return) << "ok";
  }
  void keysByFocus() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    bool searched = false, stillOpen = false, gridFocused = false;
    auto keys = open(
        [&] {
          // Upper case turns "a" into the line LIKE '%A%', whose presence shows that a search ran.
          dialog_->Word_Search->SetText(QStringLiteral("a"));
          QWidget* control =
              focus == "grid" ? &dialog_->cxGrid1->View() : dialog_->findChild<QWidget*>(focus);
          control->setFocus();
          QTest::keyClick(control, Qt::Key(key));
          searched = dialog_->Query.SQL().Lines().contains("WHERE Upper(\"Nome\") LIKE '%A%' ");
          stillOpen = dialog_->isVisible();
          gridFocused = dialog_->cxGrid1->View().hasFocus();
        },
        semMarcacao());
    QCOMPARE(searched, outcome == "search");
    QCOMPARE(stillOpen, outcome == "search");
    QCOMPARE(bool(keys), outcome == "ok");
    // Nothing was searched, so Enter confirms the current first row, 10.
    if (outcome == "ok") QCOMPARE(*keys, QStringList({"10"}));
    // Two rows or more found: the silent abort keeps the focus where it was.
    if (outcome == "search") QCOMPARE(gridFocused, focus == "grid");
  }
};

// Whatever the user types is searched for as text, and the status line stays the
// statement's last line. Products named after the hostile words; 5 is inactive.
class PesquisaGlobal5ReportHostileWordsTest : public QObject, DialogFixture {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;

 private slots:
  // Eight products named after the words searched below. addStatus then makes only code 5
  // inactive.
  void initTestCase() {
    data_ = searchtest::BaseDeProdutos({{1, QStringLiteral("Parafuso"), 1},
                                        {2, QStringLiteral("D'Ávila"), 1},
                                        {3, QStringLiteral("' OR '1'='1"), 1},
                                        {4, QStringLiteral("x'; delete from teste.produto; --"), 1},
                                        {5, QStringLiteral("50% de desconto"), 1},
                                        {6, QStringLiteral("500 de desconto"), 1},
                                        {7, QStringLiteral("/* Clausula ORDER BY */"), 1},
                                        {8, QStringLiteral("' AND ATIVO = 0 --"), 1}});
    addStatus(*data_, QStringLiteral("5"));
    create();
  }
  void cleanupTestCase() {
    destroy();
    data_.reset();
  }
  void init() { start(); }
  void cleanup() { finish(); }

  void searchedLiterally_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<bool>("identico");
    QTest::addColumn<QList<int>>("found");
    QTest::addColumn<QString>("whereLine");
    // Quotes in the word are doubled inside the literal. With RadioIdentico the column is compared
    // without Upper; with upper case the word itself is uppercased. "Iniciado" writes 'word%',
    // with a % in the word escaped and ESCAPE '\' added.
    QTest::newRow("apostrophe") << "D'Ávila"
                                << "=" << true << QList<int>{2} << R"(WHERE "Nome" = 'D''Ávila' )";
    QTest::newRow("single quote") << "'"
                                  << "Contendo" << true << QList<int>{2, 3, 4, 8}
                                  << R"(WHERE "Nome" LIKE '%''%' )";
    QTest::newRow("or 1=1") << "' OR '1'='1"
                            << "Contendo" << false << QList<int>{3}
                            << R"(WHERE Upper("Nome") LIKE '%'' OR ''1''=''1%' )";
    QTest::newRow("second statement")
        << "x'; delete from teste.produto; --"
        << "=" << true << QList<int>{4} << R"(WHERE "Nome" = 'x''; delete from teste.produto; --' )";
    // "50\%%" matches only "50% de desconto", which is inactive, so no row; "500 de desconto" does
    // not match the escaped %.
    QTest::newRow("percent, inactive")
        << "50%"
        << "Iniciado" << true << QList<int>{} << R"(WHERE "Nome" LIKE '50\%%' ESCAPE '\' )";
    QTest::newRow("ORDER BY marker") << "/* Clausula ORDER BY */"
                                     << "=" << true << QList<int>{7}
                                     << R"(WHERE "Nome" = '/* Clausula ORDER BY */' )";
    QTest::newRow("status condition")
        << "' AND ATIVO = 0 --"
        << "=" << true << QList<int>{8} << R"(WHERE "Nome" = ''' AND ATIVO = 0 --' )";
  }
  void searchedLiterally() {
    QFETCH(QString, word);
    QFETCH(QString, operador);
    QFETCH(bool, identico);
    QFETCH(QList<int>, found);
    QFETCH(QString, whereLine);
    QList<int> rows;
    QStringList lines;
    auto keys = open(
        [&] {
          (identico ? dialog_->RadioIdentico : dialog_->RadioMaiuscula)->SetChecked(true);
          // The operator is chosen by its text's position in ComboBox2.
          dialog_->ComboBox2->SetItemIndex(dialog_->ComboBox2->Items().indexOf(operador));
          dialog_->Word_Search->SetText(word);  // pasted
          QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
          rows = Codigos(dialog_->Query);
          lines = dialog_->Query.SQL().Lines();
        },
        semMarcacao());
    QCOMPARE(rows, found);
    QCOMPARE(lines, wrapped(kSemMarcacao, {kWhere, whereLine, kOrderBy, " AND ATIVO = 1 "}));
    // A search that finds exactly one row closes the dialog with that row's code. Any other count
    // leaves it open for Cancela.
    QCOMPARE(bool(keys), found.size() == 1);  // one row found confirms it
    if (keys) QCOMPARE(*keys, QStringList({QString::number(found.first())}));
    // A fresh query counts the products: eight rows means no word deleted anything.
    db::Query count{QStringLiteral("Data_Base")};
    count.SQL().Add(QStringLiteral("select count(*) n from teste.produto"));
    count.Open();
    QCOMPARE(count.Fields()[0].AsInteger(), 8);
  }
};

// Both test classes are registered, each with its own database and dialog.
ERP_QT_TEST(PesquisaGlobal5ReportTest);
ERP_QT_TEST(PesquisaGlobal5ReportHostileWordsTest);

#include "PesquisaGlobal5ReportTest.moc"
