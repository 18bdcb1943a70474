// TF_PesquisaMultiplaSelecao5 with real mouse and key events: the selected rows'
// keys, select all, the current row when one is selected, the fresh instance of each
// call, and a search clearing the selection.
#include "platform/db/DatabaseError.h"
#include "platform/ui/Application.h"
#include "search/C_PesquisaMultiplaSelecao5.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/search/SearchFixture.h"

#include <QTest>
#include <functional>

// Tests the multiple-selection search through PesquisaMultiplaSelecao. Each call creates a new
// TF_PesquisaMultiplaSelecao5 and returns the chosen keys as a list of strings, or a null pointer
// when the form was cancelled or closed. choose runs the test's actions from a callback on the
// modal window, cancels the form if it is still shown and records a watchdog timeout. dialog_ is
// set inside the callback because the instance exists only while the call runs. cleanup requires
// the global form reference to be cleared at once and, once pending events are processed, no form
// left in the application.
class PesquisaMultiplaTest : public QObject {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;
  std::unique_ptr<ui::TApplication> app_;
  QStringList errors_;
  TF_PesquisaMultiplaSelecao5* dialog_ = nullptr;

  // One call as the income statement's list buttons make it, ordered by code.
  std::unique_ptr<QStringList> choose(const std::function<void()>& act,
                                      const QString& sql = QString::fromUtf8(searchtest::kProdutos)) {
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([&](QWidget& window) {
      if (!QTest::qWaitForWindowActive(&window)) errors_ << QStringLiteral("a janela não ficou ativa");
      // Each call makes a new instance, so the pointer is taken here; one kept from an earlier
      // call would point at a released form.
      dialog_ = F_PesquisaMultiplaSelecao5;
      act();
      if (dialog_->isVisible()) dialog_->B_Cancela->Click();
    });
    // The arguments are result field 1, default search field 1 and operator 1, ordered by
    // "Código".
    auto keys =
        PesquisaMultiplaSelecao(*app_, sql, 1, 1, 1, pgWordSearchMultiplaSelecao, QStringLiteral("Código"));
    if (watchdog.Fired()) errors_ << QStringLiteral("a janela ficou aberta");
    return keys;
  }

 private slots:
  void initTestCase() {
    data_ = searchtest::BaseDeProdutos();
    app_ = std::make_unique<ui::TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
  }
  void cleanupTestCase() {
    app_.reset();
    data_.reset();
  }
  void init() { errors_.clear(); }
  void cleanup() {
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    // Released once pending events ran; the reference is cleared at once.
    QVERIFY(!F_PesquisaMultiplaSelecao5);
    ui::TApplication::ProcessMessages();
    QCOMPARE(app_->FormCount(), 0);
  }

  void selectAllGivesEveryKeyInResultOrder() {
    bool lastCurrent = false;
    auto keys = choose([&] {
      QTest::mouseClick(dialog_->B_SelecionarTudo, Qt::LeftButton);
      // Select all leaves the current row on the fifth and last row.
      lastCurrent = dialog_->QueryConsulta.RecNo() == 5;
      QTest::mouseClick(dialog_->B_OK, Qt::LeftButton);
    });
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"10", "20", "30", "40", "50"}));
    QVERIFY(lastCurrent);
  }

  void ctrlClicksChooseSeveralRows() {
    auto keys = choose([&] {
      searchtest::ClickRow(*dialog_->DBGrid1, 3);
      // The Ctrl click adds row 0 to row 3, yet the keys come back in result order, 10 then 40,
      // not in click order.
      searchtest::ClickRow(*dialog_->DBGrid1, 0, Qt::ControlModifier);
      dialog_->DBGrid1->setFocus();
      QTest::keyClick(dialog_->DBGrid1, Qt::Key_Return);
    });
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"10", "40"}));
  }

  void noRowSelectedGivesAnEmptyList() {
    // OK with nothing selected gives an empty list, not a null pointer.
    auto keys = choose([&] { QTest::mouseClick(dialog_->B_OK, Qt::LeftButton); });
    QVERIFY(keys);
    QVERIFY(keys->isEmpty());
  }

  // Selected: the first row; current: the third, selected and unselected again.
  void oneSelectedRowGivesTheCurrentRow() {
    auto keys = choose([&] {
      searchtest::ClickRow(*dialog_->DBGrid1, 0);
      searchtest::ClickRow(*dialog_->DBGrid1, 2, Qt::ControlModifier);
      searchtest::ClickRow(*dialog_->DBGrid1, 2, Qt::ControlModifier);
      QTest::mouseClick(dialog_->B_OK, Qt::LeftButton);
    });
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"30"}));
  }

  void aDoubleClickGivesThatRowAlone() {
    auto keys = choose([&] {
      QTest::mouseClick(dialog_->B_SelecionarTudo, Qt::LeftButton);
      // The double click returns only the row clicked, even though every row was selected.
      searchtest::DoubleClickRow(*dialog_->DBGrid1, 3);
    });
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"40"}));
  }

  void aSearchClearsTheSelection() {
    int selectedAfter = -1;
    auto keys = choose([&] {
      QTest::mouseClick(dialog_->B_SelecionarTudo, Qt::LeftButton);
      dialog_->ComboBox1->SetItemIndex(1);  // Nome
      QTest::keyClicks(dialog_->Word_Search, QStringLiteral("parafuso"));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      // The new search must leave no row selected.
      selectedAfter = dialog_->DBGrid1->SelectedRows().Count();
      QTest::keyClick(dialog_->DBGrid1, Qt::Key_Escape);
    });
    QCOMPARE(selectedAfter, 0);
    QVERIFY(!keys);
  }

  // The one row a search finds is the row returned.
  void aSearchFindingOneRowReturnsIt() {
    auto keys = choose([&] {
      QTest::mouseClick(dialog_->B_SelecionarTudo, Qt::LeftButton);
      dialog_->ComboBox1->SetItemIndex(1);
      QTest::keyClicks(dialog_->Word_Search, QStringLiteral("porca"));
      // There is no OK click: the search that finds only "Porca" closes the form with 20, even
      // though select all was pressed before.
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
    });
    QVERIFY(keys);
    QCOMPARE(*keys, QStringList({"20"}));
  }

  void rowIdIsShownButNotOffered() {
    QStringList items;
    bool shown = false;
    choose(
        [&] {
          items = dialog_->ComboBox1->Items();
          // Unlike TF_PesquisaGlobal5, the ROWID column stays visible here while still left out of
          // ComboBox1.
          shown = !dialog_->DBGrid1->isColumnHidden(0);
        },
        QStringLiteral("select rowid, codigo \"Código\" from teste.produto"));
    QCOMPARE(items, QStringList({"Código"}));
    QVERIFY(shown);
  }

  void cancelEscAndCloseGiveNoList() {
    QVERIFY(!choose([&] { QTest::mouseClick(dialog_->B_Cancela, Qt::LeftButton); }));
    QVERIFY(!choose([&] { QTest::keyClick(dialog_->Word_Search, Qt::Key_Escape); }));
    QVERIFY(!choose([&] { dialog_->close(); }));
  }

  void aRefusedStatementReachesTheCallerAndTheDialogGoes() {
    // The refused statement throws out of PesquisaMultiplaSelecao, and cleanup then checks that
    // the form it created was released.
    QVERIFY_THROWS_EXCEPTION(db::EDatabaseError,
                             PesquisaMultiplaSelecao(*app_, QStringLiteral("select x from teste.nada"), 1, 1,
                                                     1, pgWordSearchMultiplaSelecao, QString()));
  }
};

ERP_QT_TEST(PesquisaMultiplaTest);

#include "PesquisaMultiplaTest.moc"
