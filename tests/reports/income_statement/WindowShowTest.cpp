// The income statement window as it shows: its controls, FormShow's defaults, the two
// company lists, the warehouse list rebuilt by the company box, the bank-movement
// boxes, F3 and the search buttons that do nothing yet.
#include "forms/NumEdit.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "reports/income_statement/Statements.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/reports/income_statement/WindowFixture.h"

#include <QAbstractItemView>
#include <QTest>

using windowtest::ObservedWindow;
using windowtest::WindowFixture;

namespace {

// A company row as the tests compare it: the code read with AsFloat, the box text from
// RAZAO_SOCIAL and the name from DESCRICAO.
struct CompanyRow {
  double code;
  QString text;
  QString name;
};

// Reads every row from First to Eof, then returns to the bookmarked row. Later reads of the
// query's current record, such as the CODIGO_EMPRESA checks, still see the row the window left it
// on.
QList<CompanyRow> rowsOf(db::Query& query) {
  QList<CompanyRow> rows;
  const db::Bookmark position = query.GetBookmark();
  for (query.First(); !query.Eof(); query.Next()) {
    rows << CompanyRow{query.FieldByName("CODIGO_EMPRESA").AsFloat(),
                       query.FieldByName("RAZAO_SOCIAL").AsString(),
                       query.FieldByName("DESCRICAO").AsString()};
  }
  query.GotoBookmark(position);
  return rows;
}

void compareRows(const QList<CompanyRow>& actual, const QList<CompanyRow>& expected) {
  // The sizes are compared first so the loop never indexes past the shorter list. A failing
  // QCOMPARE returns from this helper only, not from the calling test.
  QCOMPARE(actual.size(), expected.size());
  for (int i = 0; i < actual.size(); ++i) {
    QCOMPARE(actual[i].code, expected[i].code);
    QCOMPARE(actual[i].text, expected[i].text);
    QCOMPARE(actual[i].name, expected[i].name);
  }
}

}  // namespace

// Each test gets its own window from a new WindowFixture in init. Tests read and drive the window
// through `w`.
class IncomeStatementShowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> fixture;
  // Points into the window owned by `fixture`, and is only valid between init and cleanup.
  ObservedWindow* w = nullptr;

 private slots:
  void init() {
    fixture = std::make_unique<WindowFixture>();
    w = &fixture->Open();
  }

  void cleanup() {
    // Cleared before the reset because destroying the fixture destroys the window `w` points at.
    w = nullptr;
    fixture.reset();
    // Hides any window still showing, so it does not become active in the next test.
    uitest::HideAllWindows();
  }

  void theWindowHasItsCaptionSizeAndControls() {
    QCOMPARE(w->Caption(), QString("Demonstrativo do Resultado do Exercício"));
    QCOMPARE(w->ClientWidth(), 643);
    QCOMPARE(w->ClientHeight(), 581);
    QCOMPARE(w->Name(), QString("F_RDemonstrativoResultadoExercicio"));
    const QList<QPair<ui::TLabel*, QString>> labels = {
        {w->Label10, "Empresa Local"},
        {w->Label1, "Empresa"},
        {w->Label4, "Período"},
        {w->Label2, "Período Relativo a"},
        {w->Label3, "(para Resumo das Despesas)"},
        {w->Label7, "Data Base"},
        {w->Label5, "Conta Contábil"},
        {w->Label12, "Almoxarifado Estoque"},
        {w->Label15, "Categoria Compra"},
        {w->Label16, "Listar Somente Grupos do Tipo"},
        {w->Label6, "Família"},
        {w->Label9, "Grupo"},
        {w->Label14, "Desconsidera Contas"},
        {w->Label13, "Desconsiderar Grupos"},
    };
    for (const auto& [label, caption] : labels) {
      QCOMPARE(label->Caption(), caption);
      // Every label but Label3 ends at x=163, 5 px left of the fields at 168. A label with Left
      // 100 must therefore be 63 wide.
      if (label != w->Label3) QCOMPARE(label->Left() + label->Width(), 163);
    }
    QCOMPARE(w->ChkBxMovimentacaoBancaria->Caption(), QString("Imprime Movimentação Bancária Débito"));
    QCOMPARE(w->ChkBxMovimentacaoBancariaCredito->Caption(),
             QString("Imprime Movimentação Bancária Crédito"));
    QCOMPARE(w->ChkBxQuebrarObjetoCusto->Caption(), QString("Quebrar por Objeto de Custo"));
    // The credit box sits 13 px to the right of the debit box.
    QCOMPARE(w->ChkBxMovimentacaoBancariaCredito->Left(), w->ChkBxMovimentacaoBancaria->Left() + 13);
    // The cost-object box sits below the credit box on screen, although its tab order, 16, comes
    // before the credit box's 17.
    QVERIFY(w->ChkBxQuebrarObjetoCusto->Top() > w->ChkBxMovimentacaoBancariaCredito->Top());
    for (ui::TCheckBox* box :
         {w->ChkBxMovimentacaoBancaria, w->ChkBxMovimentacaoBancariaCredito, w->ChkBxQuebrarObjetoCusto}) {
      QVERIFY(!box->Checked());
    }
    QCOMPARE(w->cbxEmpresa->Width(), 356);
    QCOMPARE(w->cbxEmpresaLocal->Width(), 356);
    QCOMPARE(w->Edt_DataInicio->Width(), 122);
    // The account, family and group fields share one column and show whole numbers, right-aligned,
    // with separators.
    for (TNumEdit* field : {w->Edt_ContaContabil, w->Edt_Familia, w->Edt_Grupo}) {
      QCOMPARE(field->Left(), 168);
      QCOMPARE(field->Width(), 80);
      QCOMPARE(field->Decimals(), 0);
      QVERIFY(field->ShowSeparator());
      QCOMPARE(field->Alignment(), ui::taRightJustify);
    }
    QCOMPARE(w->MAlmoxarifado->Height(), 63);
    QCOMPARE(w->MCategoriaCompra->Height(), 62);
    QCOMPARE(w->MDesconsideraContas->Height(), 54);
    QCOMPARE(w->MDesconsideraGrupo->Height(), 53);
    QCOMPARE(w->Btn_PesquisaEmpenho->Hint(), QString("Consulta ..."));
    QCOMPARE(w->Btn_PesquisaFamilia->Width(), 21);
    QCOMPARE(w->Btn_PesquisaFamilia->Hint(), QString());
    QVERIFY(w->B_Exportar->Visible());  // the statement as a workbook
    // The send button stays hidden while the export button shows.
    QVERIFY(!w->B_Envia->Visible());
  }

  void theRadioGroupsCarryTheirValues() {
    // Items and Values match by index, so the default "V" is "Vencimento" and RdG_GrupoTipo's
    // default "P" is "Produtos".
    QCOMPARE(w->cxRadioGroup1->Items(), QStringList({"Baixa", "Emissão", "Vencimento", "Criação"}));
    QCOMPARE(w->cxRadioGroup1->Values(), QStringList({"B", "E", "V", "C"}));
    QCOMPARE(w->cxRadioGroup1->Columns(), 4);
    QCOMPARE(w->cxRadioGroup1->Value(), QString("V"));
    QCOMPARE(w->RdG_GrupoTipo->Items(), QStringList({"Produtos", "Materiais e Serviços", "Todos"}));
    QCOMPARE(w->RdG_GrupoTipo->Values(), QStringList({"P", "M", "T"}));
    QCOMPARE(w->RdG_GrupoTipo->Columns(), 3);
    QCOMPARE(w->RdG_GrupoTipo->Value(), QString("P"));
  }

  void tabFollowsTheTabOrderAndSkipsWhatIsDisabled() {
    const QList<QPair<ui::TControl*, int>> orders = {
        {w->cbxEmpresaLocal, 1},
        {w->cbxEmpresa, 2},
        {w->Edt_DataInicio, 3},
        {w->Edt_DataFim, 4},
        {w->cxRadioGroup1, 5},
        {w->Edt_DataBase, 6},
        {w->Edt_ContaContabil, 7},
        {w->MAlmoxarifado, 8},
        {w->MCategoriaCompra, 9},
        {w->RdG_GrupoTipo, 10},
        {w->Edt_Familia, 11},
        {w->Edt_Grupo, 12},
        {w->MDesconsideraContas, 13},
        {w->MDesconsideraGrupo, 14},
        {w->ChkBxMovimentacaoBancaria, 15},
        {w->ChkBxQuebrarObjetoCusto, 16},
        {w->ChkBxMovimentacaoBancariaCredito, 17},
    };
    // The orders run 1 to 17 with no gaps. Adding a control means renumbering this list.
    for (const auto& [control, order] : orders) QCOMPARE(control->TabOrder(), order);
    // With the group controls and the credit box disabled, Tab from the data base date
    // goes account, warehouses, categories, kind, family, accounts left out, debit box,
    // cost-object box.
    w->Edt_DataBase->SetFocus();
    // Edt_Grupo (12), MDesconsideraGrupo (14) and the credit box (17) are skipped. The walk
    // therefore ends on the cost-object box, eight steps on.
    const QList<ui::TControl*> expected = {w->Edt_ContaContabil,
                                           w->MAlmoxarifado,
                                           w->MCategoriaCompra,
                                           w->RdG_GrupoTipo,
                                           w->Edt_Familia,
                                           w->MDesconsideraContas,
                                           w->ChkBxMovimentacaoBancaria,
                                           w->ChkBxQuebrarObjetoCusto};
    for (ui::TControl* next : expected) {
      w->SelectNext();
      QCOMPARE(w->ActiveControl(), next);
    }
  }

  void theSixQueriesRunTheirStatementFiles() {
    ObservedWindow& window = *w;
    const QList<QPair<db::Query*, const char*>> queries = {
        {&window.Qr_Relatorio, "Qr_Relatorio"},
        {&window.Qr_Recebimentos, "Qr_Recebimentos"},
        {&window.Qr_Pagamento, "Qr_Pagamento"},
        {&window.Qr_DespesaContabil, "Qr_DespesaContabil"},
        {&window.Qr_LucroBrutoAtualizado, "Qr_LucroBrutoAtualizado"},
        {&window.Qr_LucroLiquido, "Qr_LucroLiquido"},
    };
    // Kept in the same order as `queries`, because data source i must point at query i.
    const QList<db::DataSource*> sources = {
        &window.DS_Relatorio,       &window.DS_Recebimentos,         &window.DS_Pagamento,
        &window.DS_DespesaContabil, &window.DS_LucroBrutoAtualizado, &window.DS_LucroLiquido};
    for (int i = 0; i < queries.size(); ++i) {
      const auto& [query, name] = queries[i];
      QCOMPARE(query->DatabaseName(), QString("Data_Base"));
      QCOMPARE(query->SQL().Text(),
               income_statement::StatementLines(QString::fromLatin1(name)).join('\n') + '\n');
      QCOMPARE(sources[i]->DataSet(), query);
      // Showing the window opens none of the six queries.
      QVERIFY(!query->Active());
    }
  }

  void formShowSetsItsDefaultsInOrder() {
    const sys::TDateTime today = sys::Date();
    QCOMPARE(w->Edt_DataInicio->Date(), today);
    QCOMPARE(w->Edt_DataFim->Date(), today);
    QCOMPARE(w->Edt_DataBase->Date(), today);
    QCOMPARE(w->cbxEmpresa->KeyValue().toDouble(), 1.0);
    QCOMPARE(w->cbxEmpresa->Text(), QString("( 01) Empresa 1"));
    // The company query's current row is company 1, the one the box shows.
    QCOMPARE(w->Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat(), 1.0);
    // Key 0 is the " <Todas>" row that the local list puts before the companies.
    QCOMPARE(w->cbxEmpresaLocal->KeyValue().toDouble(), 0.0);
    QCOMPARE(w->cbxEmpresaLocal->Text(), QString(" <Todas>"));
    // Active warehouses of company 1, in code order, in the memo and in keyed list 1.
    QCOMPARE(w->MAlmoxarifado->Lines().ToStringList(), QStringList({"1", "7"}));
    QCOMPARE(fixture->Keyed(1), QList<double>({1, 7}));
    // These are disabled after FormShow; the name in the failure message identifies which one was
    // not.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             w->Edt_Grupo, w->Btn_PesquisaGrupo, w->MDesconsideraGrupo, w->Btn_PesquisaDesconsiderarGrupo,
             w->ChkBxMovimentacaoBancariaCredito}) {
      QVERIFY2(!control->Enabled(), qPrintable(control->Name()));
    }
    QCOMPARE(w->lbNomeEmpenho->Caption(), QString("<Todas>"));
    QCOMPARE(w->Label11->Caption(), QString("<Todas>"));
    QCOMPARE(w->Label8->Caption(), QString("<Todos>"));
    // FormShow raised no message and no error in the fixture.
    QCOMPARE(fixture->messages.Count(), 0);
    QVERIFY(fixture->errors.isEmpty());
  }

  // Edits four controls, then hides and shows the window again. Only the start date and the
  // warehouse memo come back to their defaults.
  void showingAgainResetsOnlyWhatFormShowSets() {
    w->Edt_DataInicio->SetDate(sys::EncodeDate(2024, 1, 1));
    w->ChkBxMovimentacaoBancaria->SetChecked(true);
    w->MCategoriaCompra->SetText("4");
    w->MAlmoxarifado->SetText("99");
    w->Hide();
    w->Show();
    // Waits for activation so the checks below read the state after the show has run.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->Edt_DataInicio->Date(), sys::Date());
    QCOMPARE(w->MAlmoxarifado->Lines().ToStringList(), QStringList({"1", "7"}));
    QCOMPARE(w->MCategoriaCompra->Lines().ToStringList(), QStringList({"4"}));
    QVERIFY(w->ChkBxMovimentacaoBancaria->Checked());
    // The credit box comes back enabled because the debit box stayed checked, as in
    // theCreditBoxFollowsTheDebitBox.
    QVERIFY(w->ChkBxMovimentacaoBancariaCredito->Enabled());
  }

  void theCompanyListsHoldWhatTheUserMaySee() {
    // Company 3 exists but is not the user's; to_char with '00' leaves the sign's place.
    const QList<CompanyRow> companies = {{1, "( 01) Empresa 1", "Empresa 1"},
                                         {2, "( 02) Empresa 2", "Empresa 2"},
                                         {12, "( 12) Empresa 12", "Empresa 12"}};
    compareRows(rowsOf(w->Q_Empresa), companies);
    QList<CompanyRow> local = companies;
    // The local list is the same three companies with a code 0 " <Todas>" row in front, four rows
    // in all.
    local.prepend({0, " <Todas>", " <Todas>"});
    compareRows(rowsOf(w->Q_EmpresaLocal), local);
    // The company box lists only the three rows of its query.
    QCOMPARE(w->cbxEmpresa->count(), 3);
    QCOMPARE(w->cbxEmpresaLocal->itemText(0), QString(" <Todas>"));
    QCOMPARE(w->DS_Empresa.DataSet(), &w->Q_Empresa);
    QCOMPARE(w->DS_EmpresaLocal.DataSet(), &w->Q_EmpresaLocal);
    QCOMPARE(w->cbxEmpresa->ListSource(), &w->DS_Empresa);
    QCOMPARE(w->cbxEmpresaLocal->ListSource(), &w->DS_EmpresaLocal);
  }

  void closingTheCompanyListRebuildsTheWarehouses() {
    // Lines removed or typed by hand come back as the company's list, with no change.
    w->MAlmoxarifado->SetText("7\n42");
    w->cbxEmpresa->SetFocus();
    // F4 opens the drop-down. Escape then closes it without choosing, and the memo still goes back
    // to company 1's "1" and "7".
    QTest::keyClick(w->cbxEmpresa, Qt::Key_F4);
    QTRY_VERIFY(w->cbxEmpresa->view()->isVisible());
    QTest::keyClick(w->cbxEmpresa->view(), Qt::Key_Escape);
    QTRY_VERIFY(!w->cbxEmpresa->view()->isVisible());
    // QTRY_COMPARE waits out the close before comparing the memo.
    QTRY_COMPARE(w->MAlmoxarifado->Lines().ToStringList(), QStringList({"1", "7"}));

    // Choosing the branch: its warehouses, in the memo and in keyed list 1.
    QTest::keyClick(w->cbxEmpresa, Qt::Key_F4);
    QTRY_VERIFY(w->cbxEmpresa->view()->isVisible());
    QAbstractItemView* list = w->cbxEmpresa->view();
    // Row 1 is the second company in list order 1, 2, 12, which is company 2.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w->cbxEmpresa->KeyValue().toDouble(), 2.0);
    // Company 2 has the single warehouse 5, and both the memo and keyed list 1 now hold only it.
    QCOMPARE(w->MAlmoxarifado->Lines().ToStringList(), QStringList({"5"}));
    QCOMPARE(fixture->Keyed(1), QList<double>({5}));
  }

  void leavingTheCompanyBoxRebuildsTheWarehouses() {
    w->cbxEmpresa->SetFocus();
    w->MAlmoxarifado->SetText("42");
    // Tab moves from tab order 2 to 3, the start date. Leaving the box replaces the typed "42"
    // with company 1's warehouses.
    QTest::keyClick(w->cbxEmpresa, Qt::Key_Tab);
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_DataInicio));
    QCOMPARE(w->MAlmoxarifado->Lines().ToStringList(), QStringList({"1", "7"}));
  }

  void theCreditBoxFollowsTheDebitBox() {
    const auto click = [](ui::TCheckBox* box) {
      // x=6 hits the check square at the box's left edge, at half the box's height.
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    };
    click(w->ChkBxMovimentacaoBancaria);
    QVERIFY(w->ChkBxMovimentacaoBancaria->Checked());
    QVERIFY(w->ChkBxMovimentacaoBancariaCredito->Enabled());
    QVERIFY(!w->ChkBxMovimentacaoBancariaCredito->Checked());
    click(w->ChkBxMovimentacaoBancariaCredito);
    QVERIFY(w->ChkBxMovimentacaoBancariaCredito->Checked());
    click(w->ChkBxMovimentacaoBancaria);
    QVERIFY(!w->ChkBxMovimentacaoBancariaCredito->Enabled());
    QVERIFY(!w->ChkBxMovimentacaoBancariaCredito->Checked());
    // Checking the debit box again enables the credit box but leaves it unchecked; its earlier
    // tick is not restored.
    click(w->ChkBxMovimentacaoBancaria);
    QVERIFY(w->ChkBxMovimentacaoBancariaCredito->Enabled());
    QVERIFY(!w->ChkBxMovimentacaoBancariaCredito->Checked());
  }

  // Three fields times three modifier states make nine rows, each expecting one click with the
  // button enabled. Two rows follow with the button disabled.
  void f3ClicksTheFieldsSearchButton_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<int>("clicks");
    const QList<QPair<QString, QString>> pairs = {{"Edt_ContaContabil", "Btn_PesquisaEmpenho"},
                                                  {"Edt_Familia", "Btn_PesquisaFamilia"},
                                                  {"Edt_Grupo", "Btn_PesquisaGrupo"}};
    const QList<QPair<const char*, int>> shifts = {
        {"alone", 0}, {"Ctrl", int(Qt::ControlModifier)}, {"Shift", int(Qt::ShiftModifier)}};
    for (const auto& [field, button] : pairs) {
      for (const auto& [shiftName, modifiers] : shifts) {
        QTest::addRow("%s %s", qPrintable(field), shiftName) << field << button << modifiers << true << 1;
      }
    }
    // The account's button only while enabled; the group's whatever its state.
    QTest::newRow("account, button disabled") << "Edt_ContaContabil"
                                              << "Btn_PesquisaEmpenho" << 0 << false << 0;
    QTest::newRow("group, button disabled") << "Edt_Grupo"
                                            << "Btn_PesquisaGrupo" << 0 << false << 1;
  }

  void f3ClicksTheFieldsSearchButton() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(int, modifiers);
    QFETCH(bool, buttonEnabled);
    QFETCH(int, clicks);
    // qobject_cast yields null for a missing name or a different type, and the QVERIFY below
    // catches either.
    auto* edit = qobject_cast<TNumEdit*>(w->FindComponent(field));
    auto* search = qobject_cast<ui::TSpeedButton*>(w->FindComponent(button));
    QVERIFY(edit && search);
    // Enabled here because FormShow leaves Edt_Grupo disabled.
    edit->SetEnabled(true);
    search->SetEnabled(buttonEnabled);
    int clicked = 0;
    // Replacing OnClick counts the clicks without opening the button's dialog, and checks that the
    // button itself is the sender.
    search->OnClick = [&](QObject* sender) {
      QCOMPARE(sender, static_cast<QObject*>(search));
      ++clicked;
    };
    edit->SetFocus();
    QTest::keyClick(edit, Qt::Key_F3, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked, clicks);
    // Other keys click nothing.
    QTest::keyClick(edit, Qt::Key_F4);
    QTest::keyClick(edit, Qt::Key_F2);
    QCOMPARE(clicked, clicks);
  }

  void everySearchButtonOpensADialogThatCancelsCleanly() {
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             w->Edt_Grupo, w->Btn_PesquisaGrupo, w->MDesconsideraGrupo, w->Btn_PesquisaDesconsiderarGrupo}) {
      // The group controls start disabled; enabling them lets their buttons be clicked below.
      control->SetEnabled(true);
    }
    // The memo texts are saved so that cancelling can be shown to have changed nothing.
    const QString memos = w->MAlmoxarifado->Text() + w->MDesconsideraContas->Text();
    for (ui::TSpeedButton* button :
         {w->Btn_PesquisaEmpenho, w->Btn_PesquisaAlmoxarifado, w->Btn_CategoriaCompra, w->Btn_PesquisaFamilia,
          w->Btn_PesquisaGrupo, w->Btn_PesquisaDesconsiderarConta, w->Btn_PesquisaDesconsiderarGrupo}) {
      QVERIFY2(button->OnClick, qPrintable(button->Name()));
      // The flags are shared pointers because the callback given to WhenModal can run after this
      // iteration's locals are gone.
      auto shown = std::make_shared<bool>(false);
      auto waiting = std::make_shared<bool>(true);
      uitest::ModalWatchdog watchdog;
      // A dialog that never came must not leave the action for a later one.
      uitest::WhenModal([shown, waiting](QWidget& dialog) {
        if (!*waiting) return;
        *shown = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
      });
      QTest::mouseClick(button, Qt::LeftButton);
      *waiting = false;
      // Each of the seven buttons must have shown a modal dialog that Escape closed.
      QVERIFY2(*shown && !watchdog.Fired(), qPrintable(button->Name()));
    }
    QCOMPARE(fixture->messages.Count(), 0);
    QVERIFY(fixture->errors.isEmpty());
    QCOMPARE(w->MAlmoxarifado->Text() + w->MDesconsideraContas->Text(), memos);
    // Cancelling the account search leaves the account field at 0.
    QCOMPARE(w->Edt_ContaContabil->Value(), 0.0L);
  }
};

// The session's company is one the user may not see.
class IncomeStatementHiddenCompanyTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { uitest::HideAllWindows(); }

  void theCompanyBoxShowsNothingAndTheFirstRowServesTheChecks() {
    // The session's company is 3. The user's lists hold only companies 1, 2 and 12.
    WindowFixture fixture(3);
    ObservedWindow& w = fixture.Open();
    QCOMPARE(w.cbxEmpresa->Text(), QString());
    // The key stays 3 although no row in the list matches it, so the box text is empty.
    QCOMPARE(w.cbxEmpresa->KeyValue().toDouble(), 3.0);
    // The warehouses asked for are company 3's, which the user may not see.
    QCOMPARE(w.MAlmoxarifado->Lines().Count(), 0);
    QCOMPARE(fixture.Keyed(1), QList<double>());
    // The account check stands on the list's first company.
    QCOMPARE(w.Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat(), 1.0);
    w.Edt_ContaContabil->SetValue(1234);
    // The exit handler is called directly with the window as sender, after the value is set.
    w.Edt_ContaContabilExit(&w);
    QCOMPARE(w.lbNomeEmpenho->Caption(), QString("Despesas Gerais"));
  }
};

ERP_QT_TEST(IncomeStatementShowTest);
ERP_QT_TEST(IncomeStatementHiddenCompanyTest);

#include "WindowShowTest.moc"
