// The run behind "&Visualiza" and "&Imprime": the period, the code checks again, the
// four lists into the keyed list table and into their texts, the main query's
// parameters, the chain of the five other queries with the values they hand on, and the
// messages that end a run early. The statements are the fixture's own, which echo their
// parameters.
#include "forms/NumEdit.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/reports/income_statement/WindowFixture.h"

#include <QTest>

using windowtest::ObservedWindow;
using windowtest::WindowFixture;
using Probe = IncomeStatementWindowProbe;

namespace {

// The message texts are compared verbatim, trailing "!." included, so any change to the window's
// wording must be copied here.
const QString kSemAlmoxarifado = QString::fromUtf8("Atenção! O Almoxarifado deve ser informado!.");
const QString kSemDados =
    QString::fromUtf8("Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!.");

// Both helpers read a column of the query's current row by name. number goes through AsFloat, so
// the tests compare dates as TDateTime doubles.
double number(const db::Query& query, const char* field) { return query.FieldByName(field).AsFloat(); }
QString text(const db::Query& query, const char* field) { return query.FieldByName(field).AsString(); }

}  // namespace

// Each test builds a fresh fixture and window, swaps in the echo statements and sets the period
// and base date. Every parameter the run binds can then be read back from the query results.
class IncomeStatementRunTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> fixture;
  ObservedWindow* w = nullptr;

  const sys::TDateTime inicio = sys::EncodeDate(2024, 3, 1);
  const sys::TDateTime fim = sys::EncodeDate(2024, 3, 31);
  const sys::TDateTime base = sys::EncodeDate(2024, 4, 15);

  // Clicks the real button instead of calling the handler, so the click wiring is covered together
  // with the run.
  void visualiza() { QTest::mouseClick(w->B_Visualiza, Qt::LeftButton); }

 private slots:
  // UseEchoStatements must come after Open, because the window's queries exist only once Open has
  // created the window.
  void init() {
    fixture = std::make_unique<WindowFixture>();
    w = &fixture->Open();
    fixture->UseEchoStatements();
    w->Edt_DataInicio->SetDate(inicio);
    w->Edt_DataFim->SetDate(fim);
    w->Edt_DataBase->SetDate(base);
  }

  // w is cleared before the fixture goes, because the window is destroyed together with the
  // fixture's module.
  void cleanup() {
    w = nullptr;
    fixture.reset();
    uitest::HideAllWindows();
  }

  // B_Visualiza and B_Imprime each reach ImprimeRelatorio with themselves as Sender, in click
  // order. The default inputs raise no message and no exception.
  void bothButtonsRunTheSameHandler() {
    visualiza();
    QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
    QCOMPARE(w->reports, QList<QObject*>({w->B_Visualiza, w->B_Imprime}));
    QCOMPARE(fixture->messages.Count(), 0);
    QVERIFY(fixture->errors.isEmpty());
  }

  // Two rows come back because the warehouse list under key 1 holds 1 and 7 once the window has
  // loaded, and both belong to company 1. RdG_GrupoTipo item 1 reaches the query as 'M'. The
  // parameter types are pinned as well: the company as a float, the dates as DateTime and the kind
  // as a string.
  void theMainQueryTakesTheWindowsValues() {
    w->Edt_Familia->SetValue(1);
    w->Edt_FamiliaExit(w);
    w->Edt_Grupo->SetValue(10);
    w->RdG_GrupoTipo->SetItemIndex(1);
    visualiza();
    QCOMPARE(w->reports.size(), 1);
    const db::Query& q = w->Qr_Relatorio;
    QCOMPARE(q.RecordCount(), 2);  // warehouses 1 and 7
    QCOMPARE(number(q, "CODIGO_EMPRESA"), 1.0);
    QCOMPARE(number(q, "DATA_INICIAL"), inicio);
    QCOMPARE(number(q, "DATA_FINAL"), fim);
    QCOMPARE(number(q, "CODIGO_FAMILIA"), 1.0);
    QCOMPARE(number(q, "CODIGO_GRUPO"), 10.0);
    QCOMPARE(text(q, "TIPO"), QString("M"));
    QCOMPARE(w->Qr_Relatorio.ParamByName("CODIGO_EMPRESA").DataType(), db::FieldType::Float);
    QCOMPARE(w->Qr_Relatorio.ParamByName("DATA_INICIAL").DataType(), db::FieldType::DateTime);
    QCOMPARE(w->Qr_Relatorio.ParamByName("TIPO").DataType(), db::FieldType::String);
  }

  // The separator comes from the current format settings, so the test holds under any locale. For
  // example, "1", then the separator, then "500" must reach CODIGO_FAMILIA as 1500.
  void codesWithThousandsSeparatorsReachTheQueriesAsNumbers() {
    const QChar separator = sys::FormatSettings().ThousandSeparator;
    w->Edt_Familia->SetText(QString("1") + separator + "500");
    w->Edt_FamiliaExit(w);
    w->Edt_Grupo->SetText(QString("2") + separator + "001");
    w->Edt_ContaContabil->SetText(QString("1") + separator + "234");
    visualiza();
    QCOMPARE(w->reports.size(), 1);
    QCOMPARE(number(w->Qr_Relatorio, "CODIGO_FAMILIA"), 1500.0);
    QCOMPARE(number(w->Qr_Relatorio, "CODIGO_GRUPO"), 2001.0);
    QCOMPARE(number(w->Qr_DespesaContabil, "CODIGO_EMPENHO"), 1234.0);
  }

  // The memos are given in key order 1 to 4. The expected texts keep memo order, while Keyed
  // returns each key's numbers sorted. For example, "7\n1\n" gives the text "7,1" and the key rows
  // 1 and 7.
  void theListsGoToTheirKeysAndTexts_data() {
    QTest::addColumn<QStringList>("memos");  // warehouses, accounts, groups, categories
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<QList<double>>>("keys");
    QTest::newRow("an empty line is skipped")
        << QStringList{"1\n\n7", "", "", ""} << QStringList{"1,7", "", "", ""}
        << QList<QList<double>>{{1, 7}, {}, {}, {}};
    QTest::newRow("every list, in memo order") << QStringList{"7\n1\n", "1235\n1234", "20", "\n4\n\n2"}
                                               << QStringList{"7,1", "1235,1234", "20", "4,2"}
                                               << QList<QList<double>>{{1, 7}, {1234, 1235}, {20}, {2, 4}};
    QTest::newRow("a duplicate is stored twice")
        << QStringList{"1\n1", "", "", ""} << QStringList{"1,1", "", "", ""}
        << QList<QList<double>>{{1, 1}, {}, {}, {}};
  }

  void theListsGoToTheirKeysAndTexts() {
    QFETCH(QStringList, memos);
    QFETCH(QStringList, texts);
    QFETCH(QList<QList<double>>, keys);
    // A family chosen, so the run keeps the groups left out (family 0 clears them).
    w->Edt_Familia->SetValue(1);
    w->Edt_FamiliaExit(w);
    w->MCategoriaCompra->SetFocus();
    // What an earlier run or search left under the keys is replaced.
    fixture->Host().Exec("insert into norva.clausula_in (chave, numero) values (2, 99)");
    fixture->Host().Exec("insert into norva.clausula_in (chave, numero) values (4, 99)");
    w->MAlmoxarifado->SetText(memos[0]);
    w->MDesconsideraContas->SetText(memos[1]);
    w->MDesconsideraGrupo->SetText(memos[2]);
    w->MCategoriaCompra->SetText(memos[3]);
    visualiza();
    QCOMPARE(w->reports.size(), 1);
    QCOMPARE(Probe::Almoxarifado(*w), texts[0]);
    QCOMPARE(Probe::DesconsideraContas(*w), texts[1]);
    QCOMPARE(Probe::DesconsideraGrupo(*w), texts[2]);
    QCOMPARE(Probe::CategoriaCompra(*w), texts[3]);
    // Keys 2 and 4 held a stray 99 before the run. A memo with no codes leaves its key empty, so
    // the run clears a key even when it has nothing to write.
    for (int key = 1; key <= 4; ++key) QCOMPARE(fixture->Keyed(key), keys[key - 1]);
  }

  // The line of blanks in the accounts memo makes the conversion throw. The exception reaches the
  // fixture's errors with the bad text quoted, and the run stops before the report and before the
  // main query opens. Key 1 still reads 1 and 7.
  void aLineOfBlanksFailsWithTheConversionError() {
    w->MDesconsideraContas->SetText("1234\n   \n1235");
    visualiza();
    QCOMPARE(fixture->errors.size(), 1);
    QVERIFY2(fixture->errors[0].contains("'   '"), qPrintable(fixture->errors[0]));
    QVERIFY(w->reports.isEmpty());
    QVERIFY(!w->Qr_Relatorio.Active());
    // The key being filled holds the lines before the bad one.
    QCOMPARE(fixture->Keyed(1), QList<double>({1, 7}));
    QCOMPARE(fixture->Keyed(2), QList<double>({1234}));
  }

  // An empty memo and a memo of empty lines both count as no warehouse.
  void withoutWarehousesTheRunStops_data() {
    QTest::addColumn<QString>("memo");
    QTest::newRow("empty") << "";
    QTest::newRow("empty lines only") << "\n\n\n";
  }

  // The category memo holds 4 and key 4 holds a stray 99. Afterwards key 4 still holds only 99 and
  // the category text is empty, so the warning comes before the category list is written. The
  // warehouse key, however, is emptied.
  void withoutWarehousesTheRunStops() {
    QFETCH(QString, memo);
    w->MCategoriaCompra->SetText("4");
    fixture->Host().Exec("insert into norva.clausula_in (chave, numero) values (4, 99)");
    w->MAlmoxarifado->SetText(memo);
    // The focus starts elsewhere, so the check can show the run moving it to MAlmoxarifado.
    w->Edt_DataBase->SetFocus();
    visualiza();
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text, kSemAlmoxarifado);
    QCOMPARE(fixture->messages.Last().type, ui::mtWarning);
    QCOMPARE(fixture->messages.Last().buttons, ui::TMsgDlgButtons(ui::mbOK));
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->MAlmoxarifado));
    QVERIFY(w->reports.isEmpty());
    QVERIFY(!w->Qr_Relatorio.Active());
    QCOMPARE(fixture->Keyed(1), QList<double>());
    QCOMPARE(fixture->Keyed(4), QList<double>({99}));
    QCOMPARE(Probe::CategoriaCompra(*w), QString());
  }

  void withoutRowsTheRunStopsAfterTheChain() {
    // Warehouse 9 belongs to another company: the main query finds nothing.
    w->MAlmoxarifado->SetText("9");
    visualiza();
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text, kSemDados);
    QCOMPARE(fixture->messages.Last().type, ui::mtInformation);
    QVERIFY(w->reports.isEmpty());
    QVERIFY(fixture->errors.isEmpty());
    // The warehouse text is set before the no-data check, so a stopped run still leaves the header
    // text.
    QCOMPARE(Probe::Almoxarifado(*w), QString("9"));
    // The chain ran on the empty result: its figures read as 0; everything stays open.
    for (db::Query* query : {&w->Qr_Relatorio, &w->Qr_Recebimentos, &w->Qr_Pagamento, &w->Qr_DespesaContabil,
                             &w->Qr_LucroBrutoAtualizado, &w->Qr_LucroLiquido}) {
      QVERIFY(query->Active());
    }
    QCOMPARE(number(w->Qr_LucroBrutoAtualizado, "LUCRO_BRUTO"), 0.0);
    QCOMPARE(number(w->Qr_LucroLiquido, "VALOR_VENDA"), 0.0);
  }

  // Each row gives the two dates as TDateTime doubles, the exact message and the name of the
  // control that should hold the focus. When the end comes before the start, the focus goes to the
  // start field.
  void aBadPeriodStopsTheRun_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no start") << 0.0 << double(fim) << "ATENÇÃO: É necessário informar a data inicial."
                              << "Edt_DataInicio";
    QTest::newRow("no end") << double(inicio) << 0.0 << "ATENÇÃO: É necessário informar a data final."
                            << "Edt_DataFim";
    QTest::newRow("end before start")
        << double(fim) << double(inicio) << "ATENÇÃO: A data final deve ser maior ou igual a data inicial."
        << "Edt_DataInicio";
    // Before 1900 a date is named, not taken for a missing one.
    QTest::newRow("start in 1600") << double(sys::EncodeDate(1600, 1, 1)) << double(fim)
                                   << "ATENÇÃO: A data inicial deve ser igual ou posterior a 01/01/1900."
                                   << "Edt_DataInicio";
    QTest::newRow("end on 31/12/1899") << double(inicio) << double(sys::EncodeDate(1899, 12, 31))
                                       << "ATENÇÃO: A data final deve ser igual ou posterior a 01/01/1900."
                                       << "Edt_DataFim";
  }

  // A bad period stops the run before the lists are written. Key 1 still holds 1 and 7 even though
  // the memo now says only 7.
  void aBadPeriodStopsTheRun() {
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    w->Edt_DataInicio->SetDate(start);
    w->Edt_DataFim->SetDate(end);
    w->MAlmoxarifado->SetText("7");
    visualiza();
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text, message);
    QCOMPARE(w->ActiveControl()->Name(), focus);
    QVERIFY(w->reports.isEmpty());
    QCOMPARE(fixture->Keyed(1), QList<double>({1, 7}));  // as FormShow left it
  }

  // Account 800 belongs to company 3, so it is unknown for session company 1. The run stops before
  // the lists: key 1 is not rewritten to 7, and the warehouse text stays empty.
  void anInvalidAccountInTheFocusedFieldStopsTheRunBeforeTheLists() {
    w->Edt_ContaContabil->SetFocus();
    QTest::keyClicks(w->Edt_ContaContabil, "800");
    w->MAlmoxarifado->SetText("7");
    visualiza();
    // Once when the guard takes the focus away, once more in the run's own checks.
    QCOMPARE(fixture->messages.Count(), 2);
    for (const auto& record : fixture->messages.Records())
      QCOMPARE(record.text, QString::fromUtf8("Conta Contábil inexistente!"));
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_ContaContabil));
    QVERIFY(w->reports.isEmpty());
    QCOMPARE(fixture->Keyed(1), QList<double>({1, 7}));
    QCOMPARE(Probe::Almoxarifado(*w), QString());
    // The next click runs again (the guard was reset) and stops the same way.
    visualiza();
    QVERIFY(w->reports.isEmpty());
  }

  // Group 11 is inactive. The family exit enables the group field, and the value is set only after
  // the focus has moved on, so the field's own exit check does not run. The run catches the
  // inactive group itself and puts the focus back on Edt_Grupo.
  void anInactiveGroupStopsTheRun() {
    w->Edt_Familia->SetValue(1);
    w->Edt_FamiliaExit(w);
    w->MDesconsideraContas->SetFocus();  // the group field, still empty, is left
    w->Edt_Grupo->SetValue(11);
    visualiza();
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text, QString::fromUtf8("Atenção! Grupo Informado não está ativo!"));
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_Grupo));
    QVERIFY(w->reports.isEmpty());
  }

  // Family 99 does not exist, and group 20 belongs to family 2, not to family 1.
  void anUnknownFamilyOrGroupDoesNotStopTheRun_data() {
    QTest::addColumn<double>("family");
    QTest::addColumn<double>("group");
    QTest::addColumn<QString>("message");
    QTest::newRow("an unknown family")
        << 99.0 << 0.0 << QString::fromUtf8("Família inválida ou não cadastrada!");
    QTest::newRow("another family's group")
        << 1.0 << 20.0 << QString::fromUtf8("Grupo inválido ou não cadastrado!");
  }

  // Unlike an inactive group, an unknown family or a group of another family only raises a
  // warning.
  void anUnknownFamilyOrGroupDoesNotStopTheRun() {
    QFETCH(double, family);
    QFETCH(double, group);
    QFETCH(QString, message);
    w->Edt_Familia->SetValue(1);
    w->Edt_FamiliaExit(w);
    w->MDesconsideraContas->SetFocus();
    w->Edt_Familia->SetValue(family);
    w->Edt_Grupo->SetValue(group);
    visualiza();
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text, message);
    QCOMPARE(fixture->messages.Last().type, ui::mtWarning);
    // The run goes on with the codes as typed.
    QCOMPARE(w->reports.size(), 1);
    QCOMPARE(number(w->Qr_Relatorio, "CODIGO_FAMILIA"), family);
    QCOMPARE(number(w->Qr_Relatorio, "CODIGO_GRUPO"), group);
  }

  // Sets every input the later queries take: local company 2, account 1234, the first date-type
  // option and the three check boxes. cxRadioGroup1 item 0 binds tipo_data as 'B'. A checked box
  // binds as 1, and listar_credito binds as an integer.
  void theChainHandsOnTheValues() {
    w->cbxEmpresaLocal->SetKeyValue(sys::Variant::fromDouble(2));
    w->Edt_ContaContabil->SetValue(1234);
    w->cxRadioGroup1->SetItemIndex(0);
    w->ChkBxMovimentacaoBancaria->SetChecked(true);
    w->ChkBxMovimentacaoBancariaCredito->SetChecked(true);
    w->ChkBxQuebrarObjetoCusto->SetChecked(true);
    visualiza();
    QCOMPARE(w->reports.size(), 1);
    for (db::Query* query : {&w->Qr_Recebimentos, &w->Qr_Pagamento, &w->Qr_DespesaContabil}) {
      QVERIFY(query->Active());
      QCOMPARE(number(*query, "CODIGO_EMPRESA"), 1.0);
      QCOMPARE(number(*query, "DATA_INICIAL"), inicio);
      QCOMPARE(number(*query, "DATA_FINAL"), fim);
      QCOMPARE(number(*query, "DATA_BASE"), base);
      QCOMPARE(number(*query, "CODIGO_EMPRESA_LOCAL"), 2.0);
      QCOMPARE(query->ParamByName("DATA_BASE").DataType(), db::FieldType::DateTime);
      QCOMPARE(query->ParamByName("CODIGO_EMPRESA_LOCAL").DataType(), db::FieldType::Float);
    }
    const db::Query& despesa = w->Qr_DespesaContabil;
    QCOMPARE(number(despesa, "CODIGO_EMPENHO"), 1234.0);
    QCOMPARE(text(despesa, "TIPO_DATA"), QString("B"));
    QCOMPARE(number(despesa, "LISTAR_MOVIMENTO_BANCARIO"), 1.0);
    QCOMPARE(number(despesa, "LISTAR_OBJETO_CUSTO"), 1.0);
    QCOMPARE(number(despesa, "LISTAR_CREDITO"), 1.0);
    QCOMPARE(w->Qr_DespesaContabil.ParamByName("listar_credito").DataType(), db::FieldType::Integer);
    QVERIFY(w->RegiaoDespesaVisivel());

    // Receipts 15 and 25, payments 7 and null (read as 0), gross profit 250:
    // 250 - 25 + 15 + 0 - 7 = 233.
    const db::Query& atualizado = w->Qr_LucroBrutoAtualizado;
    QCOMPARE(number(atualizado, "LUCRO_BRUTO"), 250.0);
    QCOMPARE(number(atualizado, "DESCONTO_CLIENTE"), 25.0);
    QCOMPARE(number(atualizado, "JUROS_CLIENTE"), 15.0);
    QCOMPARE(number(atualizado, "DESCONTO_FORNECEDOR"), 0.0);
    // The null from the payment query is handed on as 0, not as null.
    QVERIFY(!atualizado.FieldByName("DESCONTO_FORNECEDOR").IsNull());
    QCOMPARE(number(atualizado, "JUROS_FORNECEDOR"), 7.0);
    QCOMPARE(number(atualizado, "LUCRO_BRUTO_ATUALIZADO"), 233.0);
    const db::Query& liquido = w->Qr_LucroLiquido;
    // Qr_LucroLiquido takes the updated profit of 233 rather than the original 250, the expense
    // total of -300 and the sale value of 1000 from the main query.
    QCOMPARE(number(liquido, "LUCRO_BRUTO"), 233.0);
    QCOMPARE(number(liquido, "TOTAL_DESPESAS"), -300.0);
    QCOMPARE(number(liquido, "VALOR_VENDA"), 1000.0);
  }

  // With no expense row, TIPO_DATA reads empty and the total expenses reach the net-profit query
  // as 0. On the following run with 'E', the bank-movement box, never checked in this test, binds
  // 0.
  void withoutExpensesTheExpenseRegionIsHidden() {
    w->cxRadioGroup1->SetValue("C");  // the fixture's expense query has no row then
    visualiza();
    QCOMPARE(w->reports.size(), 1);
    QVERIFY(w->Qr_DespesaContabil.IsEmpty());
    QVERIFY(!w->RegiaoDespesaVisivel());
    QCOMPARE(text(w->Qr_DespesaContabil, "TIPO_DATA"), QString());
    QCOMPARE(number(w->Qr_LucroLiquido, "TOTAL_DESPESAS"), 0.0);
    // The next run with expenses shows it again.
    w->cxRadioGroup1->SetValue("E");
    visualiza();
    QVERIFY(w->RegiaoDespesaVisivel());
    QCOMPARE(text(w->Qr_DespesaContabil, "TIPO_DATA"), QString("E"));
    QCOMPARE(number(w->Qr_DespesaContabil, "LISTAR_MOVIMENTO_BANCARIO"), 0.0);
  }
};

ERP_QT_TEST(IncomeStatementRunTest);

#include "WindowRunTest.moc"
