// TF_PesquisaGlobal, the older contract: the caller's query with the WordSearch
// parameter, GetResults, and the title click that toggles ascending and descending by
// rewriting the whole text.
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "search/C_PesquisaGlobal.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/search/SearchFixture.h"

#include <QTest>
#include <functional>

using searchtest::Codigos;

// Tests TF_PesquisaGlobal, where the caller puts the statement, the WordSearch flag and
// ResultField on the form and calls the parameterless Open. As in the other tests, open runs the
// test's actions from a callback on the modal window, cancels the form if it is still shown and
// records a watchdog timeout as an error. Search words reach the statement through its :WordSearch
// parameter. Title clicks rewrite the whole SQL text with an ORDER BY and a direction marker.
// GetResults reads fields of the last confirmed row, which a cancelled use does not replace.
// cleanup fails on any recorded error and on a Query left open.
class PesquisaGlobalTest : public QObject {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;
  std::unique_ptr<ui::TApplication> app_;
  QStringList errors_;
  TF_PesquisaGlobal* dialog_ = nullptr;

  sys::Variant open(const QString& sql, bool wordSearch, const std::function<void()>& act) {
    // The text is replaced before each use, so title-click rewrites from an earlier test do not
    // carry over.
    dialog_->Query.SQL().SetText(sql);
    dialog_->WordSearch = wordSearch;
    dialog_->ResultField = 1;
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([&](QWidget& window) {
      if (!QTest::qWaitForWindowActive(&window)) errors_ << QStringLiteral("a janela não ficou ativa");
      act();
      if (dialog_->isVisible()) dialog_->B_Cancela->Click();
    });
    const sys::Variant result = dialog_->Open();
    if (watchdog.Fired()) errors_ << QStringLiteral("a janela ficou aberta");
    return result;
  }

  // The statement's only parameter, :WordSearch, is compared with LIKE against upper(nome).
  static constexpr char kComPalavra[] =
      "select codigo, nome from teste.produto where upper(nome) like :WordSearch";

 private slots:
  void initTestCase() {
    data_ = searchtest::BaseDeProdutos();
    app_ = std::make_unique<ui::TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    app_->CreateForm(F_PesquisaGlobal);
    dialog_ = F_PesquisaGlobal;
  }
  void cleanupTestCase() {
    app_.reset();
    data_.reset();
  }
  void cleanup() {
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QVERIFY(!dialog_->Query.Active());
  }

  void theWordIsAPatternParameterAndGetResultsKeepsTheRow() {
    QList<int> shown, found;
    QString emptyPattern;
    bool gridFocused = false;
    const sys::Variant result = open(QLatin1String(kComPalavra), true, [&] {
      // Before any word is typed the parameter holds "%%", which matches all five rows.
      emptyPattern = dialog_->Query.ParamByName(QStringLiteral("WordSearch")).AsString();
      shown = Codigos(dialog_->Query);
      QTest::mouseClick(dialog_->RadioButton3, Qt::LeftButton, {}, QPoint(5, 5));
      // The word has blanks around it and still matches only 30, "Arruela lisa".
      QTest::keyClicks(dialog_->Word_Search, QStringLiteral(" lisa "));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      found = Codigos(dialog_->Query);
      gridFocused = dialog_->DBGrid1->hasFocus();
      // The search moved the focus to the grid, and Enter there confirms row 30.
      QTest::keyClick(dialog_->DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(emptyPattern, QString("%%"));
    QCOMPARE(shown.size(), 5);
    QCOMPARE(found, QList<int>({30}));
    QVERIFY(gridFocused);
    QCOMPARE(result.toInt(), 30);
    // GetResults numbers fields from 1, so 2 is the name of the confirmed row.
    QCOMPARE(dialog_->GetResults(2).toString(), QString("Arruela lisa"));
    // A cancelled use keeps the row confirmed before; the word box starts empty.
    QString word = QStringLiteral("?");
    QVERIFY(open(QLatin1String(kComPalavra), true, [&] {
              word = dialog_->Word_Search->Text();
              QTest::keyClick(dialog_->DBGrid1, Qt::Key_Escape);
            }).isNull());
    QCOMPARE(word, QString());
    // The cancelled use did not replace the row confirmed before, code 30.
    QCOMPARE(dialog_->GetResults(1).toInt(), 30);
  }

  void aTitleTogglesAscendingAndDescending() {
    QStringList texts;
    QList<QList<int>> orders;
    open(QLatin1String(kComPalavra), true, [&] {
      // Column 1 twice, then column 0, gives ascending, descending, then ascending on the new
      // column.
      for (int column : {1, 1, 0}) {
        searchtest::ClickTitle(*dialog_->DBGrid1, column);
        texts << dialog_->Query.SQL().Lines();
        orders << Codigos(dialog_->Query);
      }
      // The parameter survived the rewrites.
      QTest::mouseClick(dialog_->RadioButton1, Qt::LeftButton, {}, QPoint(5, 5));
      // "parafuso" finds 10, 40, 50 in the rewritten text, so :WordSearch is still bound after
      // three rewrites.
      QTest::keyClicks(dialog_->Word_Search, QStringLiteral("parafuso"));
      QTest::keyClick(dialog_->Word_Search, Qt::Key_Return);
      orders << Codigos(dialog_->Query);
    });
    // The blank before "where" stays in the head and " where " adds one more each time.
    const auto head = [](int blanks) {
      return QStringLiteral("select codigo, nome from teste.produto") + QString(blanks, QLatin1Char(' ')) +
             QStringLiteral("where upper(nome) like :WordSearch");
    };
    // The original has one blank before "where", the first rewrite shows two and each later one
    // adds another.
    QCOMPARE(texts, QStringList({head(2) + " order by \"NOME\" ASC /* ORDER ASC */",
                                 head(3) + " order by \"NOME\" DESC /* ORDER DESC */",
                                 head(4) + " order by \"CODIGO\" ASC /* ORDER ASC */"}));
    QCOMPARE(orders, QList<QList<int>>(
                         {{30, 50, 10, 20, 40}, {40, 20, 10, 50, 30}, {10, 20, 30, 40, 50}, {10, 40, 50}}));
  }

  void anOrderByTheBareColumnIsRemovedFirst() {
    QStringList texts;
    open(QStringLiteral("select codigo, nome from teste.produto order by \"NOME\""), false, [&] {
      // The first click only strips the existing order by "NOME", leaving a trailing blank; the
      // second adds ASC on a new line.
      searchtest::ClickTitle(*dialog_->DBGrid1, 1);
      texts << dialog_->Query.SQL().Lines();
      searchtest::ClickTitle(*dialog_->DBGrid1, 1);
      texts << dialog_->Query.SQL().Lines();
    });
    QCOMPARE(
        texts,
        QStringList({"select codigo, nome from teste.produto ",
                     "select codigo, nome from teste.produto \r\n order by \"NOME\" ASC /* ORDER ASC */"}));
  }

  // "where" inside a literal cuts the text in the wrong place: the server refuses it,
  // the previous text comes back.
  void aRefusedRewriteIsUndone() {
    // The recorder collects the messages shown during the test, so the error message can be
    // checked.
    ui::MessageRecorder recorder;
    const QString sql = QStringLiteral("select codigo, 'nowhere' lugar from teste.produto");
    QStringList lines;
    bool active = false;
    open(sql, false, [&] {
      searchtest::ClickTitle(*dialog_->DBGrid1, 0);
      lines = dialog_->Query.SQL().Lines();
      active = dialog_->Query.Active();
    });
    QCOMPARE(recorder.Count(), 1);
    QCOMPARE(recorder.Last().text, QString("Erro no filtro!"));
    QCOMPARE(recorder.Last().type, ui::mtError);
    // The refused rewrite is undone: the text is back to the statement as given and Query is
    // active again.
    QCOMPARE(lines, QStringList({sql}));
    QVERIFY(active);
  }
};

ERP_QT_TEST(PesquisaGlobalTest);

#include "PesquisaGlobalTest.moc"
