// Keys and closing of the print form base: Enter moves on from an edit, adds a line in a
// memo and moves a data grid's selected column (wrapping); Esc is not bound; B_Sair,
// ToolButton6Click close; B_ConfiguraClick runs the printer set-up.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "tests/forms/PrintFormFixture.h"
#include "tests/platform/ui/TestMain.h"

#include <QTest>

using namespace ui;
using printformtest::GridDatabase;
using printformtest::PrintFormTestForm;

// Each test gets a fresh application and a shown PrintFormTestForm, while the grid's database is
// created once for the whole case and outlives every form.
class PrintFormKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<GridDatabase> data_;
  std::unique_ptr<TApplication> app_;
  PrintFormTestForm* form_ = nullptr;

 private slots:
  void initTestCase() { data_ = std::make_unique<GridDatabase>(); }
  void cleanupTestCase() { data_.reset(); }

  void init() {
    app_ = std::make_unique<TApplication>();
    form_ = app_->CreateForm<PrintFormTestForm>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

  void cleanup() {
    app_.reset();
    form_ = nullptr;
  }

  // Enter in an edit moves the focus to the next control and keeps the typed text; Edt_Codigo's
  // exit handler runs once as it loses the focus.
  void enterInAnEditMovesToTheNextControl() {
    form_->Edt_Codigo->SetFocus();
    QTest::keyClicks(form_->Edt_Codigo, "12");
    QTest::keyClick(form_->Edt_Codigo, Qt::Key_Return);
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->Edt_Nome));
    QCOMPARE(form_->Edt_Codigo->Text(), QString("12"));
    QCOMPARE(form_->log, QStringList{"Edt_CodigoExit"});
  }

  void enterInAMemoAddsALine() {
    form_->MLista->SetFocus();
    QTest::keyClicks(form_->MLista, "10");
    QTest::keyClick(form_->MLista, Qt::Key_Return);
    QTest::keyClicks(form_->MLista, "20");
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->MLista));
    QCOMPARE(form_->MLista->Lines().ToStringList(), QStringList({"10", "20"}));
  }

  // The grid's query is opened by hand; Enter moves the selected column 0, 1, 2, then wraps to 0,
  // keeping the focus in the grid and the record on the first row.
  void enterInAGridMovesOneColumnRightAndWraps() {
    form_->query.Open();
    form_->DBGrid1->SetFocus();
    QCOMPARE(form_->DBGrid1->FieldCount(), 3);
    QCOMPARE(form_->DBGrid1->SelectedIndex(), 0);
    for (int expected : {1, 2, 0, 1}) {
      QTest::keyClick(form_->DBGrid1, Qt::Key_Return);
      QCOMPARE(form_->DBGrid1->SelectedIndex(), expected);
    }
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->DBGrid1));
    QCOMPARE(form_->query.FieldByName("CODIGO").AsFloat(), 1.0);
  }

  // Unlike the preview window, Esc here leaves the form shown; only B_Sair closes it.
  void escapeIsNotBoundButSairCloses() {
    form_->Edt_Nome->SetFocus();
    QTest::keyClick(form_->Edt_Nome, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QTest::mouseClick(form_->B_Sair, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
  }

  void toolButton6ClickCloses() {
    form_->ToolButton6Click(form_);
    QVERIFY(!form_->isVisible());
  }

  // Install returns the hook it replaced, which is put back after the call; the hook returns
  // false, the dialog's result, and its options must be poPageNums alone.
  void configuraRunsThePrinterSetUpWithPageNumbers() {
    TPrintDialogOptions options = 0;
    int shown = 0;
    const auto previous = TPrintDialog::Install([&](TPrintDialog& dialog) {
      ++shown;
      options = dialog.Options();
      return false;
    });
    form_->B_ConfiguraClick(form_);
    TPrintDialog::Install(previous);
    QCOMPARE(shown, 1);
    QCOMPARE(options, TPrintDialogOptions(poPageNums));
  }
};

ERP_QT_TEST(PrintFormKeysTest);

#include "PrintFormKeysTest.moc"
