// Whatever the user types in the word box is searched for as text: the WHERE line is
// the only line that changes, the markers stay where they belong, and nothing but the
// search runs. Each word is pasted into F_PesquisaGlobal5's word box and searched with
// Enter, against products named after the hostile words.
#include "platform/ui/Application.h"
#include "search/C_PesquisaGlobal5.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/search/SearchFixture.h"

#include <QTest>

using searchtest::Codigos;

namespace {

// Product 18 is named with this word and the "10,000 characters" row searches for it, so the whole
// word has to reach the WHERE line and the match without being cut.
const QString kLongWord(10000, QLatin1Char('Z'));

// Products named after the hostile words; 21 has no name.
std::vector<gridtest::Product> hostileProducts() {
  // Codes run from 1 to 21, so the table holds 21 rows whose codes sum to 231 (21 × 22 / 2);
  // nothingElseRan checks both figures after every search.
  return {{1, QStringLiteral("Parafuso sextavado"), 1},
          {2, QStringLiteral("D'Ávila"), 1},
          {3, QStringLiteral("' OR '1'='1"), 1},
          {4, QStringLiteral("x'; delete from teste.produto; --"), 1},
          {5, QStringLiteral("diga \"oi\""), 1},
          {6, QStringLiteral("a -- b"), 1},
          {7, QStringLiteral("/* nota */"), 1},
          {8, QStringLiteral("um; dois"), 1},
          {9, QStringLiteral("50% de desconto"), 1},
          {10, QStringLiteral("500 de desconto"), 1},
          {11, QStringLiteral("a_b"), 1},
          {12, QStringLiteral("axb"), 1},
          {13, QStringLiteral("c:\\temp"), 1},
          {14, QStringLiteral("/* Clausula WHERE */"), 1},
          {15, QStringLiteral("/* Clausula ORDER BY */"), 1},
          {16, QStringLiteral("linha1\nlinha2"), 1},
          {17, QStringLiteral("Ελληνικά Привет 日本"), 1},
          {18, kLongWord, 1},
          {19, QStringLiteral(":nome"), 1},
          {20, QStringLiteral("%1 e %2"), 1},
          {21, QStringLiteral("sem nome"), 1}};
}

// Open receives this statement, and the expected SQL holds it verbatim as its second line, inside
// the SELECT * FROM ( … ) wrapper.
constexpr char kStatement[] = R"(select codigo "Código", nome "Nome" from teste.produto)";

}  // namespace

// QTest runs the private slots in the order they are declared, so nothingElseRan comes after every
// data row of searchedLiterally and sees the table as all the searches left it.
class HostileWordsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<gridtest::TestDatabase> data_;
  std::unique_ptr<ui::TApplication> app_;
  // OnException adds each exception message here, and searchedLiterally fails while the list holds
  // anything; the list is never cleared between rows.
  QStringList errors_;

 private slots:
  void initTestCase() {
    // The names go in one by one, each as a literal of its own: the fixture's insert
    // would read "%1" in a name as a placeholder.
    std::vector<gridtest::Product> products = hostileProducts();
    // The fixture is seeded with "?" for every name, so its insert never sees the hostile text.
    std::vector<gridtest::Product> unnamed = products;
    for (gridtest::Product& product : unnamed) product.nome = QStringLiteral("?");
    data_ = searchtest::BaseDeProdutos(unnamed);
    for (const gridtest::Product& product : products) {
      // Each name is written as a literal with its apostrophes doubled, e.g. D'Ávila becomes
      // 'D''Ávila'.
      data_->ExecNative(QStringLiteral(R"(UPDATE "TESTE.PRODUTO" SET NOME = ')") +
                        QString(product.nome).replace(QLatin1Char('\''), QStringLiteral("''")) +
                        QStringLiteral("' WHERE CODIGO = ") + QString::number(product.codigo));
    }
    // Product 21 gets a NULL name after the loop, so the empty word's LIKE '%%' still fails to
    // match it and that row expects only codes 1 to 20.
    data_->ExecNative(QStringLiteral(R"(UPDATE "TESTE.PRODUTO" SET NOME = NULL WHERE CODIGO = 21)"));
    app_ = std::make_unique<ui::TApplication>();
    // Exceptions are recorded here instead of being shown, which keeps the modal search from
    // stopping on a message box.
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    // The global F_PesquisaGlobal5 used by searchedLiterally is created here, once for all rows.
    app_->CreateForm(F_PesquisaGlobal5);
  }
  void cleanupTestCase() {
    app_.reset();
    data_.reset();
  }

  // modo is a radio caption without its '&', operador is an item of ComboBox2, found lists the
  // expected codes in query order, and whereLine ends with a space.
  void searchedLiterally_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QList<int>>("found");
    QTest::addColumn<QString>("whereLine");
    QTest::newRow("apostrophe") << "D'Ávila"
                                << "="
                                << "Idêntico" << QList<int>{2} << R"(WHERE "Nome" = 'D''Ávila' )";
    // A lone apostrophe is doubled inside the LIKE pattern and matches the three names that
    // contain one: 2, 3 and 4.
    QTest::newRow("single quote") << "'"
                                  << "Contendo"
                                  << "Idêntico" << QList<int>{2, 3, 4} << R"(WHERE "Nome" LIKE '%''%' )";
    QTest::newRow("or 1=1") << "' OR '1'='1"
                            << "Contendo"
                            << "Maiúsculas" << QList<int>{3}
                            << R"(WHERE Upper("Nome") LIKE '%'' OR ''1''=''1%' )";
    QTest::newRow("second statement")
        << "x'; delete from teste.produto; --"
        << "="
        << "Idêntico" << QList<int>{4} << R"(WHERE "Nome" = 'x''; delete from teste.produto; --' )";
    QTest::newRow("double quotes") << "\"oi\""
                                   << "Contendo"
                                   << "Idêntico" << QList<int>{5} << R"(WHERE "Nome" LIKE '%"oi"%' )";
    QTest::newRow("line comment") << "--"
                                  << "Contendo"
                                  << "Idêntico" << QList<int>{4, 6} << R"(WHERE "Nome" LIKE '%--%' )";
    QTest::newRow("block comment end")
        << "*/"
        << "Finalizado"
        << "Idêntico" << QList<int>{7, 14, 15} << R"(WHERE "Nome" LIKE '%*/' )";
    QTest::newRow("block comment") << "/* nota */"
                                   << "="
                                   << "Idêntico" << QList<int>{7} << R"(WHERE "Nome" = '/* nota */' )";
    QTest::newRow("semicolon") << ";"
                               << "Contendo"
                               << "Idêntico" << QList<int>{4, 8} << R"(WHERE "Nome" LIKE '%;%' )";
    // A % in the word is escaped with a backslash, and an ESCAPE '\' clause then follows the
    // pattern.
    QTest::newRow("percent") << "50%"
                             << "Iniciado"
                             << "Idêntico" << QList<int>{9} << R"(WHERE "Nome" LIKE '50\%%' ESCAPE '\' )";
    // With the % escaped, only the names holding a real percent sign match: 9 ("50% de desconto")
    // and 20 ("%1 e %2").
    QTest::newRow("percent alone") << "%"
                                   << "Contendo"
                                   << "Idêntico" << QList<int>{9, 20}
                                   << R"(WHERE "Nome" LIKE '%\%%' ESCAPE '\' )";
    QTest::newRow("underscore") << "a_b"
                                << "Contendo"
                                << "Idêntico" << QList<int>{11}
                                << R"(WHERE "Nome" LIKE '%a\_b%' ESCAPE '\' )";
    // The word has no % or _, so no ESCAPE clause is added and the backslash stays a plain
    // character that matches c:\temp.
    QTest::newRow("backslash") << "\\"
                               << "Contendo"
                               << "Idêntico" << QList<int>{13} << R"(WHERE "Nome" LIKE '%\%' )";
    QTest::newRow("backslash =") << "c:\\temp"
                                 << "="
                                 << "Idêntico" << QList<int>{13} << R"(WHERE "Nome" = 'c:\temp' )";
    QTest::newRow("WHERE marker") << "/* Clausula WHERE */"
                                  << "="
                                  << "Idêntico" << QList<int>{14}
                                  << R"(WHERE "Nome" = '/* Clausula WHERE */' )";
    QTest::newRow("ORDER BY marker") << "/* Clausula ORDER BY */"
                                     << "Contendo"
                                     << "Maiúsculas" << QList<int>{15}
                                     << R"(WHERE Upper("Nome") LIKE '%/* CLAUSULA ORDER BY */%' )";
    // "Maiúsculas" upper-cases the word before it goes into the pattern: привет becomes ПРИВЕТ,
    // and it matches Upper("Nome") of product 17.
    QTest::newRow("non-Latin") << "привет"
                               << "Contendo"
                               << "Maiúsculas" << QList<int>{17} << R"(WHERE Upper("Nome") LIKE '%ПРИВЕТ%' )";
    QTest::newRow("10,000 characters")
        << kLongWord << "="
        << "Idêntico" << QList<int>{18}
        << QStringLiteral("WHERE \"Nome\" = '") + kLongWord + QStringLiteral("' ");
    QTest::newRow("bind name") << ":nome"
                               << "Contendo"
                               << "Idêntico" << QList<int>{19} << R"(WHERE "Nome" LIKE '%:nome%' )";
    QTest::newRow("format placeholders") << "%1 e %2"
                                         << "="
                                         << "Idêntico" << QList<int>{20} << R"(WHERE "Nome" = '%1 e %2' )";
    QList<int> named;
    for (int code = 1; code <= 20; ++code) named << code;
    // The empty word still produces a WHERE line, and its pattern '%%' matches every non-NULL
    // name.
    QTest::newRow("empty word") << ""
                                << "Contendo"
                                << "Maiúsculas" << named << R"(WHERE Upper("Nome") LIKE '%%' )";
  }

  void searchedLiterally() {
    QFETCH(QString, word);
    QFETCH(QString, operador);
    QFETCH(QString, modo);
    QFETCH(QList<int>, found);
    QFETCH(QString, whereLine);
    TF_PesquisaGlobal5& dialog = *F_PesquisaGlobal5;
    QList<int> rows;
    QStringList lines;
    uitest::ModalWatchdog watchdog;
    // The callback runs once the dialog is shown modally inside Open, so rows and SQL lines are
    // read there, before the dialog closes.
    uitest::WhenModal([&](QWidget&) {
      for (ui::TRadioButton* radio : {dialog.RadioMaiuscula, dialog.RadioMinuscula, dialog.RadioIdentico}) {
        if (radio->Caption().remove(QLatin1Char('&')) == modo) radio->SetChecked(true);
      }
      dialog.ComboBox2->SetItemIndex(dialog.ComboBox2->Items().indexOf(operador));
      dialog.Word_Search->SetText(word);  // pasted
      // Return runs the search on the pasted text. A single hit confirms it and closes the dialog,
      // which is why Cancel is clicked only while the dialog is still visible.
      QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
      rows = Codigos(dialog.Query);
      lines = dialog.Query.SQL().Lines();
      if (dialog.isVisible()) dialog.B_Cancela->Click();
    });
    const sys::Variant result =
        dialog.Open(QString::fromUtf8(kStatement), 1, 2, 3, pgWordSearch, QStringLiteral("Código"));
    QVERIFY(!watchdog.Fired());
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QCOMPARE(rows, found);
    // Only the fifth line may vary between rows: the WHERE line sits between the two marker
    // comments, and the order stays on "Código".
    QCOMPARE(lines, QStringList({"SELECT * FROM (", kStatement, ")", "/* Clausula WHERE */", whereLine,
                                 "/* Clausula ORDER BY */", "ORDER BY \"Código\""}));
    // One row found confirms it at once.
    if (found.size() == 1) {
      // With exactly one hit, Open returns that product's code; a cancelled dialog returns null.
      QCOMPARE(result.toInt(), found.first());
    } else {
      QVERIFY(result.isNull());
    }
  }

  // After every hostile word the table holds what it held.
  void nothingElseRan() {
    // Losing any product would lower both figures, e.g. deleting product 4 would give 20 rows
    // summing to 227.
    db::Query count{QStringLiteral("Data_Base")};
    count.SQL().Add(QStringLiteral("select count(*) n, sum(codigo) s from teste.produto"));
    count.Open();
    QCOMPARE(count.Fields()[0].AsInteger(), 21);
    QCOMPARE(count.Fields()[1].AsInteger(), 231);
  }
};

ERP_QT_TEST(HostileWordsTest);

#include "HostileWordsTest.moc"
