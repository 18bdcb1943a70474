// The checks of the account, family and group fields: what each code gives (name label,
// message and its kind, where the focus goes), the abort that ends only the check when
// the focus left the field and ends the caller when the check is called directly, the
// dependent lists they clear, and codes written with a thousands separator.
#include "forms/NumEdit.h"
#include "platform/sys/FormatSettings.h"
#include "platform/sys/Variant.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Exceptions.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/reports/income_statement/WindowFixture.h"

#include <QTest>

using windowtest::ObservedWindow;
using windowtest::WindowFixture;

namespace {

// Expected warning texts, compared verbatim against what the recorder captured, so any change in
// the window's wording has to be made here too.
const QString kInexistente = QString::fromUtf8("Conta Contábil inexistente!");
const QString kInativa = QString::fromUtf8("Conta Contábil Inativa!");
const QString kSintetica = QString::fromUtf8("Conta Contábil não é do tipo analítica!");
const QString kFamilia = QString::fromUtf8("Família inválida ou não cadastrada!");
const QString kGrupo = QString::fromUtf8("Grupo inválido ou não cadastrado!");
// This is the only text these tests expect as mtError; every other rejection here is recorded as
// mtWarning.
const QString kGrupoInativo = QString::fromUtf8("Atenção! Grupo Informado não está ativo!");

}  // namespace

// Needed so theGroupCheck_data can declare a ui::TMsgDlgType column and QFETCH can read it back.
Q_DECLARE_METATYPE(ui::TMsgDlgType)

class IncomeStatementChecksTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> fixture;
  // Points into the window owned by fixture; it is valid only between init and cleanup, and
  // cleanup nulls it before the fixture is destroyed.
  ObservedWindow* w = nullptr;

  // Opens family 1 so the group field takes codes.
  void chooseFamily(const QString& family) {
    windowtest::TypeAndLeave(w->Edt_Familia, family);
    // Clearing the recorder after the family check means that later counts of messages include
    // only what the group check says.
    fixture->messages.Clear();
  }

 private slots:
  // Runs before every test function and every data row, so typed codes, keyed rows and recorded
  // messages never carry over from one row to the next.
  void init() {
    fixture = std::make_unique<WindowFixture>();
    w = &fixture->Open();
  }

  // Drops the raw pointer first, then destroys the fixture that owns the window, then hides any
  // top-level window still showing.
  void cleanup() {
    w = nullptr;
    fixture.reset();
    uitest::HideAllWindows();
  }

  // The company column is a double because it reaches cbxEmpresa through sys::Variant::fromDouble.
  // Under company 1, 700 is rejected, while under company 2 both 1234 and 700 resolve.
  void theAccountCheck_data() {
    QTest::addColumn<double>("company");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");  // "" for none
    QTest::newRow("an analytic account") << 1.0 << "1234"
                                         << "Despesas Gerais"
                                         << "";
    // An empty field and "0" are treated alike: both show "<Todas>", say nothing and move the
    // focus on.
    QTest::newRow("none typed is every account") << 1.0 << ""
                                                 << "<Todas>"
                                                 << "";
    QTest::newRow("zero is every account") << 1.0 << "0"
                                           << "<Todas>"
                                           << "";
    QTest::newRow("an account of another company") << 1.0 << "800"
                                                   << "" << kInexistente;
    QTest::newRow("a branch's account under the head company") << 1.0 << "700"
                                                               << "" << kInexistente;
    QTest::newRow("an inactive account") << 1.0 << "600"
                                         << "" << kInativa;
    QTest::newRow("an account with sub-accounts") << 1.0 << "500"
                                                  << "" << kSintetica;
    QTest::newRow("the head company's account for its branch") << 2.0 << "1234"
                                                               << "Despesas Gerais"
                                                               << "";
    QTest::newRow("the branch's own account") << 2.0 << "700"
                                              << "Fretes da Filial"
                                              << "";
  }

  // Selects the company, types the code and leaves the field, then checks the label. On success,
  // the focus moves to MAlmoxarifado. On rejection, exactly one OK-only warning is recorded, the
  // focus returns to the account field, and the typed text stays for the user to correct.
  void theAccountCheck() {
    QFETCH(double, company);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(QString, message);
    // The company is set before typing because the same code resolves differently per company
    // (rows for 700 under companies 1 and 2).
    w->cbxEmpresa->SetKeyValue(sys::Variant::fromDouble(company));
    windowtest::TypeAndLeave(w->Edt_ContaContabil, typed);
    QCOMPARE(w->lbNomeEmpenho->Caption(), label);
    if (message.isEmpty()) {
      QCOMPARE(fixture->messages.Count(), 0);
      QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->MAlmoxarifado));
    } else {
      // The abort ended only the check: the focus is back and nothing else was said.
      QCOMPARE(fixture->messages.Count(), 1);
      QCOMPARE(fixture->messages.Last().text, message);
      QCOMPARE(fixture->messages.Last().type, ui::mtWarning);
      QCOMPARE(fixture->messages.Last().buttons, ui::TMsgDlgButtons(ui::mbOK));
      QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_ContaContabil));
      QCOMPARE(w->Edt_ContaContabil->Text(), typed);
    }
    // A rejected code must not leave anything in errors: the abort is absorbed when the check runs
    // on leaving the field.
    QVERIFY(fixture->errors.isEmpty());
  }

  // Calling the exit handler directly, here with the search button as sender, lets EAbort reach
  // the caller. The label is left empty and the focus is still put back on the field.
  void aRejectedAccountEndsTheCallerWhenCalledDirectly() {
    // 600 is the inactive account from the data rows.
    w->Edt_ContaContabil->SetValue(600);
    QVERIFY_THROWS_EXCEPTION(ui::EAbort, w->Edt_ContaContabilExit(w->Btn_PesquisaEmpenho));
    QCOMPARE(fixture->messages.Last().text, kInativa);
    QCOMPARE(w->lbNomeEmpenho->Caption(), QString());
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_ContaContabil));
  }

  // The exclusion memo and its rows keyed 2 are emptied together when a non-zero account shows a
  // name other than the current label. Trace: 1234, then 1234 again, keeps them (same name). 0
  // keeps them. 1234 after "<Todas>" clears them. 1235 after "Despesas Gerais" clears them.
  void anotherAccountEmptiesTheAccountsLeftOut() {
    // Fills both the memo and the clausula_in row under key 2, so each step can check that both
    // are kept or both are emptied.
    const auto leaveOut = [&] {
      w->MDesconsideraContas->SetText("1235\n");
      fixture->Host().Exec("insert into norva.clausula_in (chave, numero) values (2, 1235)");
    };
    windowtest::TypeAndLeave(w->Edt_ContaContabil, "1234");
    leaveOut();
    // The same account again, and every account (0): the list stays.
    windowtest::TypeAndLeave(w->Edt_ContaContabil, "1234");
    QCOMPARE(w->MDesconsideraContas->Lines().ToStringList(), QStringList({"1235"}));
    windowtest::TypeAndLeave(w->Edt_ContaContabil, "0");
    QCOMPARE(w->lbNomeEmpenho->Caption(), QString("<Todas>"));
    QCOMPARE(w->MDesconsideraContas->Lines().ToStringList(), QStringList({"1235"}));
    // Keyed(2) reads back the numbers stored in clausula_in under key 2; zero left them in place.
    QCOMPARE(fixture->Keyed(2), QList<double>({1235}));
    // 0 left "<Todas>" on the label: 1234 is a different name again.
    windowtest::TypeAndLeave(w->Edt_ContaContabil, "1234");
    QCOMPARE(w->MDesconsideraContas->Lines().Count(), 0);
    QCOMPARE(fixture->Keyed(2), QList<double>());
    leaveOut();
    // 1235 is excluded here and then chosen as the account; the list is still emptied, because the
    // name changed.
    windowtest::TypeAndLeave(w->Edt_ContaContabil, "1235");
    QCOMPARE(w->lbNomeEmpenho->Caption(), QString("Despesas Bancárias"));
    QCOMPARE(w->MDesconsideraContas->Lines().Count(), 0);
    QCOMPARE(fixture->Keyed(2), QList<double>());
  }

  // Family 1 resolves to a name and enables all four group controls, which the loop checks one by
  // one.
  void aFamilyOpensTheGroupControls() {
    windowtest::TypeAndLeave(w->Edt_Familia, "1");
    QCOMPARE(w->Label11->Caption(), QString("Alimentos"));
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             w->Edt_Grupo, w->Btn_PesquisaGrupo, w->MDesconsideraGrupo, w->Btn_PesquisaDesconsiderarGrupo}) {
      // Passing the control's name makes a failure report which of the four is still disabled.
      QVERIFY2(control->Enabled(), qPrintable(control->Name()));
    }
    // A new family name: the group is cleared and takes the focus.
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_Grupo));
    QCOMPARE(w->Label8->Caption(), QString("<Todos>"));
    QCOMPARE(fixture->messages.Count(), 0);
  }

  // Choosing a different family clears the group code and its label but keeps MDesconsideraGrupo,
  // and it moves the focus to the group field.
  void anotherFamilyClearsTheGroupButKeepsTheGroupsLeftOut() {
    chooseFamily("1");
    windowtest::TypeAndLeave(w->Edt_Grupo, "10");
    QCOMPARE(w->Label8->Caption(), QString("Grãos"));
    w->MDesconsideraGrupo->SetText("20\n");
    windowtest::TypeAndLeave(w->Edt_Familia, "2");
    QCOMPARE(w->Label11->Caption(), QString("Bebidas"));
    QCOMPARE(w->Edt_Grupo->Text(), QString());
    QCOMPARE(w->Label8->Caption(), QString("<Todos>"));
    QCOMPARE(w->MDesconsideraGrupo->Lines().ToStringList(), QStringList({"20"}));
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_Grupo));
    // The same family again leaves the group alone.
    windowtest::TypeAndLeave(w->Edt_Grupo, "20");
    // Typing 2 again gives the same family name, so group 20 and its label "Sucos" survive.
    windowtest::TypeAndLeave(w->Edt_Familia, "2");
    QCOMPARE(w->Edt_Grupo->Value(), 20.0L);
    QCOMPARE(w->Label8->Caption(), QString("Sucos"));
  }

  // Unlike the account check, the family check returns normally when called directly with an
  // unknown code. The label is cleared and the focus returns to the field, but the group controls
  // keep the enabled state from family 1.
  void anUnknownFamilyWarnsWithoutAborting() {
    chooseFamily("1");
    w->Edt_Familia->SetValue(99);
    w->Edt_FamiliaExit(w);  // called directly: no abort reaches the caller
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text, kFamilia);
    QCOMPARE(fixture->messages.Last().type, ui::mtWarning);
    QCOMPARE(w->Label11->Caption(), QString());
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_Familia));
    // The group controls keep their state.
    QVERIFY(w->Edt_Grupo->Enabled());
    QVERIFY(w->MDesconsideraGrupo->Enabled());
  }

  // Family 0 shows "<Todas>", clears the group code, its label and the memo, and disables the four
  // group controls.
  void familyZeroClosesTheGroupControls() {
    chooseFamily("1");
    windowtest::TypeAndLeave(w->Edt_Grupo, "10");
    w->MDesconsideraGrupo->SetText("20\n");
    fixture->Host().Exec("insert into norva.clausula_in (chave, numero) values (3, 20)");
    windowtest::TypeAndLeave(w->Edt_Familia, "0");
    QCOMPARE(w->Label11->Caption(), QString("<Todas>"));
    QCOMPARE(w->Edt_Grupo->Text(), QString());
    QCOMPARE(w->Label8->Caption(), QString("<Todos>"));
    QCOMPARE(w->MDesconsideraGrupo->Text(), QString());
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             w->Edt_Grupo, w->Btn_PesquisaGrupo, w->MDesconsideraGrupo, w->Btn_PesquisaDesconsiderarGrupo}) {
      QVERIFY2(!control->Enabled(), qPrintable(control->Name()));
    }
    // Only the memo is cleared; the keyed list waits for the next run.
    QCOMPARE(fixture->Keyed(3), QList<double>({20}));
  }

  // The type column matters only in rows with a message; rows without one carry mtWarning just to
  // fill the column.
  void theGroupCheck_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    QTest::addColumn<ui::TMsgDlgType>("type");
    QTest::newRow("a group of the family") << "1"
                                           << "10"
                                           << "Grãos"
                                           << "" << ui::mtWarning;
    QTest::newRow("zero is every group") << "1"
                                         << "0"
                                         << "<Todos>"
                                         << "" << ui::mtWarning;
    QTest::newRow("a group of another family: label unchanged") << "1"
                                                                << "20"
                                                                << "<Todos>" << kGrupo << ui::mtWarning;
    QTest::newRow("an unknown group: label unchanged") << "1"
                                                       << "99"
                                                       << "<Todos>" << kGrupo << ui::mtWarning;
    QTest::newRow("an inactive group") << "1"
                                       << "11"
                                       << "" << kGrupoInativo << ui::mtError;
  }

  // On success, the focus moves past the group controls to MDesconsideraContas. On rejection, it
  // returns to Edt_Grupo.
  void theGroupCheck() {
    QFETCH(QString, family);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(QString, message);
    QFETCH(ui::TMsgDlgType, type);
    chooseFamily(family);
    windowtest::TypeAndLeave(w->Edt_Grupo, typed);
    QCOMPARE(w->Label8->Caption(), label);
    if (message.isEmpty()) {
      QCOMPARE(fixture->messages.Count(), 0);
      QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->MDesconsideraContas));
    } else {
      QCOMPARE(fixture->messages.Count(), 1);
      QCOMPARE(fixture->messages.Last().text, message);
      QCOMPARE(fixture->messages.Last().type, type);
      QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_Grupo));
    }
    QVERIFY(fixture->errors.isEmpty());
  }

  // Of the two group rejections, only the inactive group lets EAbort reach a direct caller;
  // another family's group returns normally after its warning.
  void onlyAnInactiveGroupEndsTheCaller() {
    chooseFamily("1");
    w->Edt_Grupo->SetValue(20);
    w->Edt_GrupoExit(w);  // another family's group: a warning, no abort
    QCOMPARE(fixture->messages.Last().text, kGrupo);
    w->Edt_Grupo->SetValue(11);
    QVERIFY_THROWS_EXCEPTION(ui::EAbort, w->Edt_GrupoExit(w));
    QCOMPARE(fixture->messages.Last().text, kGrupoInativo);
    QCOMPARE(w->Label8->Caption(), QString());
  }

  void anotherGroupEmptiesTheGroupsLeftOut() {
    chooseFamily("1");
    windowtest::TypeAndLeave(w->Edt_Grupo, "10");
    w->MDesconsideraGrupo->SetText("11\n");
    fixture->Host().Exec("insert into norva.clausula_in (chave, numero) values (3, 11)");
    windowtest::TypeAndLeave(w->Edt_Grupo, "10");
    QCOMPARE(w->MDesconsideraGrupo->Lines().ToStringList(), QStringList({"11"}));
    QCOMPARE(fixture->Keyed(3), QList<double>({11}));
    // Every group of the family (0) shows "<Todos>"; the next group is a new name.
    windowtest::TypeAndLeave(w->Edt_Grupo, "0");
    QCOMPARE(w->MDesconsideraGrupo->Lines().ToStringList(), QStringList({"11"}));
    windowtest::TypeAndLeave(w->Edt_Grupo, "10");
    QCOMPARE(w->MDesconsideraGrupo->Lines().Count(), 0);
    QCOMPARE(fixture->Keyed(3), QList<double>());
  }

  // The separator is read from FormatSettings so the test holds under any locale. Text is set
  // directly and each exit handler is called by hand, so the separated string is what each check
  // must parse.
  void codesWithThousandsSeparatorsAreTheirValues() {
    // As pasted, or as the unfocused field paints them: "1.500" is 1500.
    const QChar separator = sys::FormatSettings().ThousandSeparator;
    w->Edt_Familia->SetText(QString("1") + separator + "500");
    w->Edt_FamiliaExit(w);
    QCOMPARE(w->Label11->Caption(), QString("Limpeza"));
    w->Edt_Grupo->SetText(QString("2") + separator + "001");
    w->Edt_GrupoExit(w);
    QCOMPARE(w->Label8->Caption(), QString("Detergentes"));
    w->Edt_ContaContabil->SetText(QString("1") + separator + "234");
    w->Edt_ContaContabilExit(w);
    QCOMPARE(w->lbNomeEmpenho->Caption(), QString("Despesas Gerais"));
    // Parsing does not rewrite the field: its display keeps the separator.
    QCOMPARE(w->Edt_ContaContabil->DisplayText(), QString("1") + separator + "234");
    QCOMPARE(fixture->messages.Count(), 0);
  }
};

ERP_QT_TEST(IncomeStatementChecksTest);

#include "WindowChecksTest.moc"
