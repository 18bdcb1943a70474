// TF_PesquisaGlobal5 with real key and mouse events: the two sections after a search
// and a title click, the case modes and operators, the single-row check, ROWID, the
// keys by focus, cancel, and the state one use leaves to the next.
#include "platform/db/DatabaseError.h"
#include "platform/ui/Application.h"
#include "search/C_PesquisaGlobal5.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/search/SearchFixture.h"

#include <QTest>
#include <functional>

using searchtest::Codigos;

namespace {

// Drives the one shared TF_PesquisaGlobal5 form through Open and checks the rows and SQL lines it
// leaves in Query, using real key and mouse events. Each test goes through open, which registers a
// callback for the next modal window and runs the test's actions inside Open's modal loop. If
// those actions leave the form shown, open cancels it, so Open always returns to the test. Because
// the form is created once and reused, init resets the word and case mode. cleanup fails on a
// watchdog timeout, on any exception reported through OnException and on a Query left open. kWhere
// and kOrderBy are the marker lines after which the form's SQL is expected to carry its WHERE and
// ORDER BY clauses.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// Builds the lines the form is expected to put in Query: the caller's statement wrapped as a
// subquery, followed by the marker and clause lines given in rest.
QStringList wrapped(const QString& statement, const QStringList& rest) {
  return QStringList{"SELECT * FROM (", statement, ")"} + rest;
}

// The arguments of one Open.
struct Call {
  // The defaults make an ordinary word search over the product statement, and tests change single
  // members. Field numbers count from 1, so defaultField 2 shows as "Nome". defaultOperator 1
  // shows as "Iniciado", the operator list's index 0.
  QString sql = QString::fromUtf8(searchtest::kProdutos);
  int resultField = 1;
  int defaultField = 2;
  int defaultOperator = 1;
  pgStyle style = pgWordSearch;
  QString orderField = QStringLiteral("Código");
};

}  // namespace

class PesquisaGlobal5Test : public QObject {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;
  std::unique_ptr<ui::TApplication> app_;
  QStringList errors_;
  // Points at the global form created in initTestCase; every test reuses that same instance.
  TF_PesquisaGlobal5* dialog_ = nullptr;
  // Set by each open and checked in cleanup, so a form that had to be forced closed fails the test
  // that opened it.
  bool watchdogFired_ = false;

  // Open with `act` run on the shown dialog; closes it with Cancela when `act` left it
  // open.
  sys::Variant open(const std::function<void()>& act, const Call& call = Call()) {
    uitest::ModalWatchdog watchdog;
    // The callback runs once the form is shown modally, so act works on the live form while Open
    // is still blocked in its loop.
    uitest::WhenModal([&](QWidget& window) {
      if (!QTest::qWaitForWindowActive(&window)) errors_ << QStringLiteral("a janela não ficou ativa");
      act();
      // Click rather than a mouse event closes the form whatever has the focus, letting Open
      // return with a null result.
      if (dialog_->isVisible()) dialog_->B_Cancela->Click();
    });
    const sys::Variant result = dialog_->Open(call.sql, call.resultField, call.defaultField,
                                              call.defaultOperator, call.style, call.orderField);
    // Only the last open's watchdog state is kept, so cleanup sees the most recent use.
    watchdogFired_ = watchdog.Fired();
    return result;
  }

  // Focusing and selecting all before typing makes the keys replace a word left from an earlier
  // use rather than append to it.
  void type(const QString& word) {
    dialog_->Word_Search->SetFocus();
    dialog_->Word_Search->SelectAll();
    QTest::keyClicks(dialog_->Word_Search, word);
  }

 private slots:
  void initTestCase() {
    data_ = searchtest::BaseDeProdutos();
    app_ = std::make_unique<ui::TApplication>();
    // Exceptions raised in event handlers reach OnException rather than the test, so they are
    // collected here for cleanup to report.
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    app_->CreateForm(F_PesquisaGlobal5);
    dialog_ = F_PesquisaGlobal5;
  }
  void cleanupTestCase() {
    app_.reset();
    data_.reset();
  }
  // The form keeps its word and case mode between uses (see theWordAndTheCaseModeCarryOver), so
  // each test starts with an empty word in upper-case mode.
  void init() {
    errors_.clear();
    dialog_->Word_Search->Clear();
    dialog_->RadioMaiuscula->SetChecked(true);
  }
  void cleanup() {
    QVERIFY(!watchdogFired_);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    // Every close of the form, confirmed or cancelled, must also close Query.
    QVERIFY(!dialog_->Query.Active());
  }

  // With an empty word the search button is disabled and all five rows are listed. The SQL has an
  // empty WHERE section and the ORDER BY taken from orderField.
  void theDialogAsDescribed() {
    open([&] {
      QCOMPARE(dialog_->Caption(), QString("Pesquisa "));
      QCOMPARE(dialog_->ComboBox2->Items(),
               QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
      QCOMPARE(dialog_->ComboBox1->Items(), QStringList({"Código", "Nome", "Preço"}));
      QCOMPARE(dialog_->ComboBox1->Text(), QString("Nome"));
      QCOMPARE(dialog_->ComboBox2->Text(), QString("Iniciado"));
      QVERIFY(dialog_->Panel1->isVisible());
      QVERIFY(!dialog_->B_Localiza->Enabled());
      QVERIFY(dialog_->Word_Search->hasFocus());
      QCOMPARE(Codigos(dialog_->Query), QList<int>({10, 20, 30, 40, 50}));
      QCOMPARE(dialog_->Query.SQL().Lines(),
               wrapped(QString::fromUtf8(searchtest::kProdutos), {kWhere, kOrderBy, "ORDER BY \"Código\""}));
    });
  }

  void searchThenTitleClick() {
    QList<int> afterSearch, afterClick;
    QStringList linesAfterSearch, linesAfterClick;
    open([&] {
      type(QStringLiteral("parafuso"));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      afterSearch = Codigos(dialog_->Query);
      linesAfterSearch = dialog_->Query.SQL().Lines();
      // Clicking the title of column 1 replaces only the ORDER BY line; the WHERE line from the
      // search stays in place.
      searchtest::ClickTitle(*dialog_->DBGrid1, 1);
      afterClick = Codigos(dialog_->Query);
      linesAfterClick = dialog_->Query.SQL().Lines();
    });
    const QString statement = QString::fromUtf8(searchtest::kProdutos);
    const QString where = QStringLiteral("WHERE Upper(\"Nome\") LIKE 'PARAFUSO%' ");
    QCOMPARE(afterSearch, QList<int>({10, 40, 50}));
    QCOMPARE(linesAfterSearch, wrapped(statement, {kWhere, where, kOrderBy, "ORDER BY \"Código\""}));
    // Binary order of the names: "PARAFUSO Allen", "Parafuso sextavado", "parafuso fenda".
    QCOMPARE(afterClick, QList<int>({50, 10, 40}));
    QCOMPARE(linesAfterClick, wrapped(statement, {kWhere, where, kOrderBy, "ORDER BY \"Nome\""}));
  }

  void titleClickThenSearch() {
    QList<int> afterClick, afterSearch;
    QStringList linesAfterClick, linesAfterSearch;
    Call call;
    // With no orderField, the only ORDER BY comes from the title click on column 2, "Preço".
    call.orderField.clear();
    open(
        [&] {
          searchtest::ClickTitle(*dialog_->DBGrid1, 2);
          afterClick = Codigos(dialog_->Query);
          linesAfterClick = dialog_->Query.SQL().Lines();
          // Identical mode uses the word as typed, with neither Upper nor Lower around the column.
          QTest::mouseClick(dialog_->RadioIdentico, Qt::LeftButton);
          dialog_->ComboBox2->SetItemIndex(2);  // Contendo
          type(QStringLiteral("a"));
          // F3 in the word box searches just as Return does.
          QTest::keyClick(dialog_->Word_Search, Qt::Key_F3);
          afterSearch = Codigos(dialog_->Query);
          linesAfterSearch = dialog_->Query.SQL().Lines();
        },
        call);
    const QString statement = QString::fromUtf8(searchtest::kProdutos);
    QCOMPARE(afterClick, QList<int>({20, 30, 10, 40, 50}));
    QCOMPARE(linesAfterClick, wrapped(statement, {kWhere, kOrderBy, "ORDER BY \"Preço\""}));
    // Identical '%a%' leaves out 50, "PARAFUSO Allen", which has no lower-case a, and the price
    // order set by the click is kept.
    QCOMPARE(afterSearch, QList<int>({20, 30, 10, 40}));
    QCOMPARE(linesAfterSearch,
             wrapped(statement, {kWhere, "WHERE \"Nome\" LIKE '%a%' ", kOrderBy, "ORDER BY \"Preço\""}));
  }

  void caseModesAndOperators_data() {
    QTest::addColumn<QString>("word");
    // operador is the item index in ComboBox2, from 0 "Iniciado" to 8 "<>".
    QTest::addColumn<int>("radio");  // 0 Maiúsculas, 1 Minúsculas, 2 Idêntico
    QTest::addColumn<int>("operador");
    QTest::addColumn<QList<int>>("found");
    QTest::addColumn<QString>("whereLine");
    QTest::newRow("upper Iniciado") << "parafuso" << 0 << 0 << QList<int>{10, 40, 50}
                                    << "WHERE Upper(\"Nome\") LIKE 'PARAFUSO%' ";
    // Lower mode lowers both sides: "PARAfuso" becomes 'parafuso' against Lower("Nome") and finds
    // all three parafusos.
    QTest::newRow("lower Iniciado") << "PARAfuso" << 1 << 0 << QList<int>{10, 40, 50}
                                    << "WHERE Lower(\"Nome\") LIKE 'parafuso%' ";
    QTest::newRow("identical Iniciado")
        << "Parafuso" << 2 << 0 << QList<int>{10} << "WHERE \"Nome\" LIKE 'Parafuso%' ";
    QTest::newRow("upper Finalizado")
        << "LISA" << 0 << 1 << QList<int>{30} << "WHERE Upper(\"Nome\") LIKE '%LISA' ";
    QTest::newRow("identical Contendo")
        << "a" << 2 << 2 << QList<int>{10, 20, 30, 40} << "WHERE \"Nome\" LIKE '%a%' ";
    QTest::newRow("upper =") << "porca" << 0 << 3 << QList<int>{20} << "WHERE Upper(\"Nome\") = 'PORCA' ";
    // Code 20 is exactly "Porca", since it is in both <= and >=. So < gives 10, 30, 50 and <>
    // gives every other code.
    QTest::newRow("identical <") << "Porca" << 2 << 4 << QList<int>{10, 30, 50}
                                 << "WHERE \"Nome\" < 'Porca' ";
    QTest::newRow("identical <=") << "Porca" << 2 << 5 << QList<int>{10, 20, 30, 50}
                                  << "WHERE \"Nome\" <= 'Porca' ";
    QTest::newRow("identical >") << "Porca" << 2 << 6 << QList<int>{40} << "WHERE \"Nome\" > 'Porca' ";
    QTest::newRow("identical >=") << "Porca" << 2 << 7 << QList<int>{20, 40} << "WHERE \"Nome\" >= 'Porca' ";
    QTest::newRow("identical <>") << "Porca" << 2 << 8 << QList<int>{10, 30, 40, 50}
                                  << "WHERE \"Nome\" <> 'Porca' ";
  }
  void caseModesAndOperators() {
    QFETCH(QString, word);
    QFETCH(int, radio);
    QFETCH(int, operador);
    QFETCH(QList<int>, found);
    QFETCH(QString, whereLine);
    QList<int> rows;
    QString line;
    const sys::Variant result = open([&] {
      ui::TRadioButton* radios[] = {dialog_->RadioMaiuscula, dialog_->RadioMinuscula, dialog_->RadioIdentico};
      QTest::mouseClick(radios[radio], Qt::LeftButton, {}, QPoint(5, radios[radio]->height() / 2));
      dialog_->ComboBox2->SetItemIndex(operador);
      type(word);
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      rows = Codigos(dialog_->Query);
      // Index 4 is the WHERE line: "SELECT * FROM (", the statement, ")" and kWhere come first.
      line = dialog_->Query.SQL()[4];
    });
    QCOMPARE(rows, found);
    QCOMPARE(line, whereLine);
    // Open returns a value only when the search finds exactly one row and confirms it at once. For
    // example, "upper =" finds only 20 and returns non-null.
    QCOMPARE(result.isNull(), found.size() != 1);
  }

  void singleRowCheck() {
    // None: the dialog stays, the focus goes to the grid.
    bool open0 = false, gridFocused = false;
    open([&] {
      type(QStringLiteral("xyz"));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      // "xyz" matches no name, so Query is open but empty.
      open0 = dialog_->isVisible() && dialog_->Query.IsEmpty();
      gridFocused = dialog_->DBGrid1->hasFocus();
    });
    QVERIFY(open0);
    QVERIFY(gridFocused);
    // One: confirmed at once.
    QCOMPARE(open([&] {
               type(QStringLiteral("porca"));
               QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
             }).toInt(),
             20);
    // Two or more: back on the first row; the silent abort keeps the focus in the word box.
    int recNo = 0;
    bool stayed = false, wordFocused = false;
    open([&] {
      type(QStringLiteral("parafuso"));
      // Moving to the last row before searching shows that the search reopens Query on row 1, not
      // on the row it was on.
      dialog_->Query.Last();
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      recNo = dialog_->Query.RecNo();
      stayed = dialog_->isVisible();
      wordFocused = dialog_->Word_Search->hasFocus();
    });
    QCOMPARE(recNo, 1);
    QVERIFY(stayed);
    QVERIFY(wordFocused);
  }

  void rowIdIsHiddenAndNotOffered() {
    Call call;
    call.sql = QStringLiteral("select rowid, codigo \"Código\", nome \"Nome\" from teste.produto");
    // Field numbers count the ROWID column: 1 rowid, 2 "Código", 3 "Nome".
    call.defaultField = 3;
    call.resultField = 2;
    QStringList items;
    int selected = -1;
    bool hidden = false;
    const sys::Variant result = open(
        [&] {
          items = dialog_->ComboBox1->Items();
          selected = dialog_->ComboBox1->ItemIndex();
          // The ROWID column must be hidden both in the view and in the column's Visible flag.
          hidden = dialog_->DBGrid1->isColumnHidden(0) && !dialog_->DBGrid1->Columns()[0].Visible();
          // Row 1 counts from 0, so it is code 20, returned as field 2, "Código".
          searchtest::ClickRow(*dialog_->DBGrid1, 1);
          QTest::keyClick(dialog_->DBGrid1, Qt::Key_Return);
        },
        call);
    QCOMPARE(items, QStringList({"Código", "Nome"}));
    QCOMPARE(selected, 1);  // "Nome", the third field counted with ROWID
    QVERIFY(hidden);
    QCOMPARE(result.toInt(), 20);
    // The ROWID entry itself as the default selects nothing.
    call.defaultField = 1;
    open([&] { selected = dialog_->ComboBox1->ItemIndex(); }, call);
    QCOMPARE(selected, -1);
  }

  void keysByFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // "ok" closes with the current row's code, "cancel" closes with null, and "search" searches
    // and leaves the form open.
    QTest::addColumn<QString>("outcome");  // "ok", "cancel", "search"
    QTest::newRow("word Esc") << "Word_Search" << int(Qt::Key_Escape) << "cancel";
    QTest::newRow("word F3") << "Word_Search" << int(Qt::Key_F3) << "search";
    QTest::newRow("grid Enter") << "DBGrid1" << int(Qt::Key_Return) << "ok";
    QTest::newRow("grid Esc") << "DBGrid1" << int(Qt::Key_Escape) << "cancel";
    QTest::newRow("grid F3") << "DBGrid1" << int(Qt::Key_F3) << "search";
    QTest::newRow("column list Enter") << "ComboBox1" << int(Qt::Key_Return) << "ok";
    QTest::newRow("operator list Esc") << "ComboBox2" << int(Qt::Key_Escape) << "cancel";
    QTest::newRow("radio Enter") << "RadioIdentico" << int(Qt::Key_Return) << "ok";
    QTest::newRow("radio F3") << "RadioMinuscula" << int(Qt::Key_F3) << "search";
  }
  void keysByFocus() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    bool searched = false, stillOpen = false;
    const sys::Variant result = open([&] {
      dialog_->Word_Search->SetText(QStringLiteral("xyz"));
      // The focus names are object names looked up with findChild, so they must match the form's
      // controls.
      auto* control = dialog_->findChild<QWidget*>(focus);
      control->setFocus();
      QTest::keyClick(control, Qt::Key(key));
      // After a search the lines number 7: three for the wrapped statement, kWhere, the WHERE
      // clause, kOrderBy and the ORDER BY. Without a search there are 6.
      searched = dialog_->Query.SQL().Count() == 7;
      stillOpen = dialog_->isVisible();
    });
    QCOMPARE(searched, outcome == "search");
    QCOMPARE(stillOpen, outcome == "search");
    QCOMPARE(result.isNull(), outcome != "ok");
    // No search ran, so the current row is still the first, code 10.
    if (outcome == "ok") QCOMPARE(result.toInt(), 10);
  }

  void browseOnly() {
    Call call;
    call.style = pgSingle;
    bool panelHidden = false, gridFocused = false, searched = true;
    const sys::Variant result = open(
        [&] {
          // In the pgSingle style the search panel and button are hidden, Pesquisar1 is disabled
          // and Tag is 0.
          panelHidden = !dialog_->Panel1->isVisible() && !dialog_->B_Localiza->isVisible() &&
                        !dialog_->Pesquisar1->Enabled() && dialog_->Tag() == 0;
          gridFocused = dialog_->DBGrid1->hasFocus();
          // F3 must not search in this style, so the line count has to stay below 7.
          QTest::keyClick(dialog_->DBGrid1, Qt::Key_F3);
          searched = dialog_->Query.SQL().Count() == 7;
          // Row 4 is the fifth row, code 50.
          searchtest::ClickRow(*dialog_->DBGrid1, 4);
          QTest::keyClick(dialog_->DBGrid1, Qt::Key_Return);
        },
        call);
    QVERIFY(panelHidden);
    QVERIFY(gridFocused);
    QVERIFY(!searched);
    QCOMPARE(result.toInt(), 50);
  }

  void cancelAndCloseGiveNull() {
    QVERIFY(open([&] { QTest::mouseClick(dialog_->B_Cancela, Qt::LeftButton); }).isNull());
    // Closing the window behaves like Cancela and gives null.
    QVERIFY(open([&] { dialog_->close(); }).isNull());
  }

  void doubleClickConfirmsTheRow() {
    // Rows count from 0, so row 2 is code 30.
    QCOMPARE(open([&] { searchtest::DoubleClickRow(*dialog_->DBGrid1, 2); }).toInt(), 30);
  }

  void theWordAndTheCaseModeCarryOver() {
    open([&] {
      QTest::mouseClick(dialog_->RadioMinuscula, Qt::LeftButton, {}, QPoint(5, 5));
      type(QStringLiteral("PORCA"));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
    });
    QString selected;
    bool lowerMode = false, enabled = false;
    open([&] {
      // On the next use the whole earlier word is selected, ready to be typed over, and the search
      // button is enabled for it.
      selected = dialog_->Word_Search->selectedText();
      lowerMode = dialog_->RadioMinuscula->Checked();
      enabled = dialog_->B_Localiza->Enabled();
    });
    QCOMPARE(selected, QString("PORCA"));
    QVERIFY(lowerMode);
    QVERIFY(enabled);
  }

  void theSearchButtonFollowsTheWord() {
    bool before = true, typed = false, cleared = true;
    open([&] {
      before = dialog_->B_Localiza->Enabled();
      // The search button follows whether the word box has text, enabling on the first key and
      // disabling when it is emptied again.
      QTest::keyClicks(dialog_->Word_Search, QStringLiteral("p"));
      typed = dialog_->B_Localiza->Enabled();
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Backspace);
      cleared = dialog_->B_Localiza->Enabled();
    });
    QVERIFY(!before);
    QVERIFY(typed);
    QVERIFY(!cleared);
  }

  void aStatementTheServerRefusesReachesTheCaller() {
    Call call;
    call.sql = QStringLiteral("select nada from teste.lugar_nenhum");
    // Open is called directly, not through open: the refused statement throws from Open before the
    // form is shown, so no modal callback is registered.
    QVERIFY_THROWS_EXCEPTION(db::EDatabaseError, dialog_->Open(call.sql, 1, 1, 1, pgWordSearch, QString()));
    QVERIFY(!dialog_->isVisible());
  }
};

ERP_QT_TEST(PesquisaGlobal5Test);

#include "PesquisaGlobal5Test.moc"
