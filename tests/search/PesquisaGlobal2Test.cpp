// TF_PesquisaGlobal2 where it differs from TF_PesquisaGlobal5: no initial order, ROWID
// shown and offered, "Contendo" first, the search button in the panel and always
// enabled, no single-row check, Enter anywhere in the search panel searches.
#include "platform/ui/Application.h"
#include "search/C_PesquisaGlobal2.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/search/SearchFixture.h"

#include <QTest>
#include <functional>

using searchtest::Codigos;

class PesquisaGlobal2Test : public QObject {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;
  std::unique_ptr<ui::TApplication> app_;
  QStringList errors_;
  TF_PesquisaGlobal2* dialog_ = nullptr;

  // Runs `act` once the modal dialog is active, then presses Cancela if `act` left it open so that
  // Open can return. The watchdog reports a dialog that stayed open anyway. The remaining Open
  // arguments are fixed at 1 and the word-search style.
  sys::Variant open(const QString& sql, int defaultField, const std::function<void()>& act) {
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([&](QWidget& window) {
      if (!QTest::qWaitForWindowActive(&window)) errors_ << QStringLiteral("a janela não ficou ativa");
      act();
      if (dialog_->isVisible()) dialog_->B_Cancela->Click();
    });
    const sys::Variant result = dialog_->Open(sql, 1, defaultField, 1, TF_PesquisaGlobal2::pgWordSearch);
    if (watchdog.Fired()) errors_ << QStringLiteral("a janela ficou aberta");
    return result;
  }

 private slots:
  // The database is built before the application. OnException turns every exception the
  // application catches into a line in errors_, which cleanup then fails on.
  void initTestCase() {
    data_ = searchtest::BaseDeProdutos();
    app_ = std::make_unique<ui::TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    app_->CreateForm(F_PesquisaGlobal2);
    dialog_ = F_PesquisaGlobal2;
  }
  void cleanupTestCase() {
    app_.reset();
    data_.reset();
  }
  // Each test passes only if no exception text was collected while it ran, including texts
  // collected inside the dialog's event loop.
  void cleanup() { QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n'))); }

  // The statement's ROWID becomes the first entry of the field list. Grid column 0, the rowid, is
  // not hidden, and B_Pesquisa is enabled with an empty word. The dialog's statement has five
  // lines.
  void rowIdIsShownAndOfferedAndContendoComesFirst() {
    QStringList items, lines;
    QString operador;
    bool rowIdShown = false, searchEnabled = false;
    open(QStringLiteral("select rowid, codigo \"Código\", nome \"Nome\" from teste.produto"), 1, [&] {
      items = dialog_->ComboBox1->Items();
      operador = dialog_->ComboBox2->Text();
      rowIdShown = !dialog_->DBGrid1->isColumnHidden(0);
      searchEnabled = dialog_->B_Pesquisa->Enabled() && dialog_->Word_Search->Text().isEmpty();
      lines = dialog_->Query.SQL().Lines();
    });
    QCOMPARE(items, QStringList({"ROWID", "Código", "Nome"}));
    QCOMPARE(operador, QString("Contendo"));
    QVERIFY(rowIdShown);
    QVERIFY(searchEnabled);
    QCOMPARE(lines.size(), 5);
  }

  // One row found stays on screen; Enter in the column list searched and moved the
  // focus to the grid, where Enter confirms.
  void oneRowIsNotConfirmedByItself() {
    QList<int> rows;
    bool stayed = false, gridFocused = false;
    // Field 2 with "porc" finds only code 20. Enter in ComboBox1 searches, yet the dialog stays
    // visible and moves the focus to the grid. A second Enter, in the grid, makes Open return 20.
    const sys::Variant result = open(QString::fromUtf8(searchtest::kProdutos), 2, [&] {
      dialog_->Word_Search->SetText(QStringLiteral("porc"));
      dialog_->ComboBox1->setFocus();
      QTest::keyClick(dialog_->ComboBox1, Qt::Key_Return);
      rows = Codigos(dialog_->Query);
      stayed = dialog_->isVisible();
      gridFocused = dialog_->DBGrid1->hasFocus();
      QTest::keyClick(dialog_->DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(rows, QList<int>({20}));
    QVERIFY(stayed);
    QVERIFY(gridFocused);
    QCOMPARE(result.toInt(), 20);
  }
};

ERP_QT_TEST(PesquisaGlobal2Test);

#include "PesquisaGlobal2Test.moc"
