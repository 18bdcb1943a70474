// The base form hierarchy: Enter in an edit, a memo and a data grid; Esc and the close
// button; the search button finishing a pending edit; sorting a grid's query by its
// column titles.
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "tests/forms/BaseFormsFixture.h"
#include "tests/platform/ui/GridTestDatabase.h"
#include "tests/platform/ui/TestMain.h"

#include <QHeaderView>
#include <QTest>

using namespace ui;
using baseformstest::AskingWindow;
using baseformstest::ConsultWindow;
using baseformstest::SingleWindow;

namespace {

// Clicks the middle of the given column's header section, in the header viewport's coordinates, so
// the grid handles the title click as it would from a real mouse.
void clickTitle(TDBGrid& grid, int column) {
  QHeaderView* header = grid.horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QStringList sqlLines(const db::Query& query) { return query.SQL().Lines(); }

}  // namespace

class BaseFormsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;
  // Made in init and dropped in cleanup, so each test starts with its own application; form_ is
  // cleared at the same time.
  std::unique_ptr<TApplication> app_;
  ConsultWindow* form_ = nullptr;
  // Holds the messages of exceptions that OnException caught during a test, so a test can check
  // whether a handler failed.
  QStringList errors_;

  // Waits until the window is active, because the key tests need it to have focus.
  void showConsult() {
    form_ = app_->CreateForm<ConsultWindow>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

 private slots:
  void initTestCase() {
    // The database under kAlias, which ConsultWindow's query names, lives for the whole test case.
    data_ = std::make_unique<gridtest::TestDatabase>(QLatin1String(baseformstest::kAlias));
  }
  void cleanupTestCase() { data_.reset(); }

  void init() {
    errors_.clear();
    app_ = std::make_unique<TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
  }

  void cleanup() {
    app_.reset();
    form_ = nullptr;
  }

  void theDescriptionsBuildTheToolBar() {
    showConsult();
    QCOMPARE(form_->B_Sair->Caption(), QString("&Sair"));
    QCOMPARE(form_->B_Sair->Hint(), QString("Fechar a janela"));
    QCOMPARE(form_->B_Localiza->Caption(), QString("&Localizar"));
    QVERIFY(!form_->b_grafico->Visible());
    // KeyPreview lets the form see keys before its controls do, and the Enter and Esc tests depend
    // on that.
    QVERIFY(form_->KeyPreview());
    // Left to right as their Left says: separator, close, divider, the consultation buttons.
    QVERIFY(form_->Panel_Separator_1->x() < form_->B_Sair->x());
    QVERIFY(form_->B_Sair->x() < form_->ToolButton1->x());
    QVERIFY(form_->ToolButton1->x() < form_->B_Localiza->x());
    QVERIFY(form_->B_Localiza->x() < form_->b_detalhe->x());
    QVERIFY(form_->b_detalhe->x() < form_->b_imprime->x());
    auto* single = app_->CreateForm<SingleWindow>();
    QCOMPARE(single->Caption(), QString("<Inserir um Título>"));
    QCOMPARE(single->B_Sair->Hint(), QString("Fechar a tela"));
  }

  void enterInAnEditMovesOnAndIsConsumed() {
    showConsult();
    form_->Edt_Um->SetFocus();
    QTest::keyClicks(form_->Edt_Um, "7");
    // Cleared after typing, so only what Enter causes is compared.
    form_->log.clear();
    QTest::keyClick(form_->Edt_Um, Qt::Key_Return);
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->Edt_Dois));
    // The edit never saw the key (nothing for it to beep about); its exit handler ran.
    QCOMPARE(form_->log, QStringList{"Edt_UmExit"});
    QCOMPARE(form_->Edt_Um->Text(), QString("7"));
  }

  void enterInAMemoStartsANewLine() {
    showConsult();
    form_->MObs->SetFocus();
    QTest::keyClicks(form_->MObs, "um");
    QTest::keyClick(form_->MObs, Qt::Key_Return);
    QTest::keyClicks(form_->MObs, "dois");
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->MObs));
    QCOMPARE(form_->MObs->Lines().ToStringList(), QStringList({"um", "dois"}));
  }

  void enterInAGridMovesTheSelectedColumnRight_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("first to second") << 0 << 1;
    QTest::newRow("middle to last") << 1 << 2;
    // The last column wraps round to the first instead of leaving the grid.
    QTest::newRow("last wraps to first") << 2 << 0;
  }

  void enterInAGridMovesTheSelectedColumnRight() {
    QFETCH(int, from);
    QFETCH(int, to);
    showConsult();
    form_->query.Open();
    form_->DBGrid1->SetFocus();
    form_->DBGrid1->SetSelectedIndex(from);
    QTest::keyClick(form_->DBGrid1, Qt::Key_Return);
    QCOMPARE(form_->DBGrid1->SelectedIndex(), to);
    QCOMPARE(form_->DBGrid1->currentIndex().column(), to);
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->DBGrid1));
    // Moving across columns must not change the record: the query stays on its first row.
    QCOMPARE(form_->query.RecNo(), 1);
  }

  void escClosesTheWindow_data() {
    QTest::addColumn<bool>("modal");
    QTest::newRow("shown") << false;
    QTest::newRow("modal") << true;
  }

  void escClosesTheWindow() {
    QFETCH(bool, modal);
    auto* form = app_->CreateForm<SingleWindow>();
    if (!modal) {
      form->Show();
      QVERIFY(QTest::qWaitForWindowActive(form));
      QTest::keyClick(form, Qt::Key_Escape);
      QVERIFY(!form->isVisible());
      return;
    }
    // WhenModal sends Esc to the window once it runs modally. The watchdog must not fire, which
    // shows that Esc alone ended the modal loop with mrCancel.
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); });
    QCOMPARE(form->ShowModal(), int(mrCancel));
    QVERIFY(!watchdog.Fired());
  }

  void escFollowsAChangedCloseButton() {
    auto* form = app_->CreateForm<AskingWindow>();
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Esc goes through the replaced B_SairClick, which counts the call and, with mayClose false,
    // leaves the window open.
    QTest::keyClick(form, Qt::Key_Escape);
    QCOMPARE(form->asked, 1);
    QVERIFY(form->isVisible());
    form->mayClose = true;
    // Clicking the button reaches the same override, and this time it calls the base B_SairClick,
    // which closes the window.
    QTest::mouseClick(form->B_Sair, Qt::LeftButton);
    QCOMPARE(form->asked, 2);
    QVERIFY(!form->isVisible());
  }

  void theSearchButtonFinishesAPendingEdit() {
    showConsult();
    form_->Edt_Um->SetFocus();
    form_->log.clear();
    // Clicking the search button takes focus off the edit, so the edit's exit handler runs and no
    // control is left active.
    QTest::mouseClick(form_->B_Localiza, Qt::LeftButton);
    QCOMPARE(form_->log, QStringList{"Edt_UmExit"});
    QCOMPARE(form_->ActiveControl(), nullptr);
  }

  void titleClicksKeepOneWhereMarkerAndOneSortBlock() {
    showConsult();
    form_->query.Open();
    // The statement line as written, before the title clicks add lines after it.
    const QString statement = form_->query.SQL()[0];
    clickTitle(*form_->DBGrid1, 1);  // NOME
    clickTitle(*form_->DBGrid1, 2);  // PRECO
    QCOMPARE(errors_, QStringList());
    // The second click replaces the first click's sort instead of adding another: one WHERE
    // marker, one ORDER BY marker and a single sort line.
    QCOMPARE(sqlLines(form_->query), QStringList({statement, "/* Clausula WHERE */",
                                                  "/* Clausula ORDER BY */", "ORDER BY \"PRECO\""}));
    QVERIFY(form_->query.Active());
    // Sorted by PRECO, Porca comes first and Parafuso third in the NOME column.
    QCOMPARE(form_->DBGrid1->Model().CellText(0, 1), QString("Porca"));
    QCOMPARE(form_->DBGrid1->Model().CellText(2, 1), QString("Parafuso"));
    // The cursor shown while the query reopens is back to the default afterwards.
    QCOMPARE(Screen().Cursor(), crDefault);
  }

  void aTitleClickReplacesTheSortOfAQueryWithItsOwnMarkers() {
    showConsult();
    // A text that already carries markers (as the search dialogs write them).
    form_->query.SQL().Assign({"select codigo, nome, preco from teste.produto", "/* Clausula WHERE */",
                               "where preco > 0.5", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""});
    form_->query.Open();
    // Only the line after the existing ORDER BY marker changes; the WHERE text stays, and its
    // filter still leaves 2 records.
    clickTitle(*form_->DBGrid1, 0);
    QCOMPARE(sqlLines(form_->query),
             QStringList({"select codigo, nome, preco from teste.produto", "/* Clausula WHERE */",
                          "where preco > 0.5", "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    QCOMPARE(form_->query.RecordCount(), 2);
    QCOMPARE(form_->DBGrid1->Model().CellText(0, 0), QString("10"));
  }

  void aQuoteInTheFieldNameIsDoubled() {
    showConsult();
    form_->query.SQL().Assign({"select nome \"Nome \"\"curto\"\"\" from teste.produto"});
    form_->query.Open();
    // Calls CliqueTitulo directly with the first column, whose field name contains quotes.
    form_->CliqueTitulo(form_->DBGrid1->Columns()[0]);
    // Each double quote inside the name is doubled again within the quoted identifier.
    QCOMPARE(form_->query.SQL().Lines().last(), QString("ORDER BY \"Nome \"\"curto\"\"\""));
    QVERIFY(form_->query.Active());
    QCOMPARE(form_->DBGrid1->Model().CellText(0, 0), QString("Arruela"));
  }

  void theCursorComesBackWhenTheOpenFails() {
    showConsult();
    form_->query.Open();
    TCursor whileOpening = crDefault;
    // BeforeOpen records the cursor during the reopen and then fails the open the way a database
    // error would.
    form_->query.BeforeOpen = [&](db::Query&) {
      whileOpening = Screen().Cursor();
      throw std::runtime_error("ORA-00904: \"PRECO\": invalid identifier");
    };
    clickTitle(*form_->DBGrid1, 2);
    QCOMPARE(whileOpening, crSQLWait);
    // The cursor is restored even though the open threw; the error reaches OnException and the
    // query is left closed.
    QCOMPARE(Screen().Cursor(), crDefault);
    QCOMPARE(errors_, QStringList{"ORA-00904: \"PRECO\": invalid identifier"});
    QVERIFY(!form_->query.Active());
  }
};

ERP_QT_TEST(BaseFormsTest);

#include "BaseFormsTest.moc"
