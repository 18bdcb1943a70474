// The window's seven search buttons with real mouse and key events: what each dialog
// lists (the kind of group, the company and the one it is a branch of, the family, the
// codes already listed), the code written back and checked, cancel changing no field,
// and the list searches storing the memo's codes before the dialog and appending the
// codes chosen.
#include "forms/NumEdit.h"
#include "platform/sys/Variant.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaMultiplaSelecao5.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/reports/income_statement/WindowFixture.h"

#include <QTest>
#include <functional>

using windowtest::ObservedWindow;
using windowtest::WindowFixture;

namespace {

// What a search dialog showed: the first column of its rows, its statement, the
// operator preselected (0-based) and the captions of its columns.
struct Seen {
  // Stays false when the gesture opened no search dialog; the tests check it before trusting the
  // other fields.
  bool shown = false;
  QStringList codes;
  QString sql;
  // Stays -1 when no dialog was seen.
  int operatorIndex = -1;
  QStringList captions;
};

// The dialog must be one of the two search types: the single-code search keeps its rows in Query,
// the multiple-selection search in QueryConsulta.
db::Query& queryOf(TF_PesquisaBase& dialog) {
  if (auto* single = qobject_cast<TF_PesquisaGlobal5*>(&dialog)) return single->Query;
  return qobject_cast<TF_PesquisaMultiplaSelecao5*>(&dialog)->QueryConsulta;
}

// Collects the first field of each row through ReadRow, in row order, as strings. An empty query
// gives an empty list.
QStringList codesOf(const db::Query& query) {
  QStringList codes;
  for (int row = 0; row < query.RecordCount(); ++row) {
    query.ReadRow(row, [&] { codes << query.Fields()[0].AsString(); });
  }
  return codes;
}

// Clicks the grid's row holding `code` in its first column, then presses Enter there.
void chooseWithEnter(TF_PesquisaBase& dialog, const QString& code) {
  // The row index in the query is used as the grid's model row.
  const int row = static_cast<int>(codesOf(queryOf(dialog)).indexOf(code));
  QVERIFY2(row >= 0, qPrintable(code));
  ui::TDBGrid& grid = *dialog.DBGrid1;
  int column = 0;
  while (grid.isColumnHidden(column)) ++column;
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualRect(grid.model()->index(row, column)).center());
  // Enter on the grid confirms the row the click selected.
  QTest::keyClick(&grid, Qt::Key_Return);
}

// The default action of search. Closing through B_Cancela leaves the window's fields as they were,
// which cancellingChangesNoField checks.
void cancel(TF_PesquisaBase& dialog) { QTest::mouseClick(dialog.B_Cancela, Qt::LeftButton); }

}  // namespace

// init does not call UseEchoStatements, so each search runs its own SQL against the fixture's seed
// data.
class IncomeStatementSearchTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> fixture;
  ObservedWindow* w = nullptr;

  // Runs `gesture`; when a search dialog shows, notes what it shows and runs `act` on it
  // (cancel when none is given).
  Seen search(const std::function<void()>& gesture,
              const std::function<void(TF_PesquisaBase&)>& act = cancel) {
    Seen seen;
    auto waiting = std::make_shared<bool>(true);
    // The watchdog reports a dialog that was still open once the gesture returned, and the test
    // then fails.
    uitest::ModalWatchdog watchdog;
    // A dialog that never came must not leave the action for a later one.
    uitest::WhenModal([&, waiting](QWidget& window) {
      if (!*waiting) return;
      auto* dialog = qobject_cast<TF_PesquisaBase*>(&window);
      // A window that is not a search dialog, or that never becomes active, is closed unread so
      // the gesture can return.
      if (!dialog || !QTest::qWaitForWindowActive(&window)) {
        window.close();
        return;
      }
      seen.shown = true;
      const db::Query& query = queryOf(*dialog);
      seen.codes = codesOf(query);
      seen.sql = query.SQL().Text();
      // ComboBox2 holds the search operator; its index is recorded 0-based.
      seen.operatorIndex = dialog->ComboBox2->ItemIndex();
      for (int i = 0; i < query.Fields().Count(); ++i) seen.captions << query.Fields()[i].FieldName();
      // act runs inside the modal hook while the dialog is up, so it can click and press keys in
      // the dialog.
      act(*dialog);
    });
    gesture();
    *waiting = false;
    if (watchdog.Fired()) QTest::qFail("a janela de pesquisa ficou aberta", __FILE__, __LINE__);
    return seen;
  }

  Seen click(ui::TSpeedButton* button, const std::function<void(TF_PesquisaBase&)>& act = cancel) {
    return search([button] { QTest::mouseClick(button, Qt::LeftButton); }, act);
  }

  // The search dialog's rows for a button, without choosing.
  QStringList listed(ui::TSpeedButton* button) { return click(button).codes; }

  // Typing a family and leaving the field with Tab runs the window's family check, which enables
  // the group controls. The messages from that step are then discarded, so each test counts only
  // its own.
  void openFamily(const QString& family) {
    windowtest::TypeAndLeave(w->Edt_Familia, family);
    fixture->messages.Clear();
  }

 private slots:
  void init() {
    fixture = std::make_unique<WindowFixture>();
    w = &fixture->Open();
  }

  // Every test must end with no exception recorded and with F_PesquisaMultiplaSelecao5 null. A
  // failure shows all the collected error texts.
  void cleanup() {
    QVERIFY2(fixture->errors.isEmpty(), qPrintable(fixture->errors.join('\n')));
    QVERIFY(!F_PesquisaMultiplaSelecao5);
    w = nullptr;
    fixture.reset();
    uitest::HideAllWindows();
  }

  // --- What the single-code searches list

  void theAccountSearchListsAnalyticActiveAccountsOfTheCompany_data() {
    // Only active accounts without sub-accounts are listed: 500 has the child 501 and 600 is
    // inactive, so company 1 lists 501, 1234 and 1235. Company 2, a branch of 1, adds its own 700.
    // Company 12 has no accounts.
    QTest::addColumn<double>("company");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("the company's own") << 1.0 << QStringList{"501", "1234", "1235"};
    QTest::newRow("a branch also sees its head company's")
        << 2.0 << QStringList{"501", "700", "1234", "1235"};
    QTest::newRow("a company without accounts") << 12.0 << QStringList{};
  }

  // Setting cbxEmpresa chooses the company the account search filters on.
  void theAccountSearchListsAnalyticActiveAccountsOfTheCompany() {
    QFETCH(double, company);
    QFETCH(QStringList, codes);
    w->cbxEmpresa->SetKeyValue(sys::Variant::fromDouble(company));
    const Seen seen = click(w->Btn_PesquisaEmpenho);
    QVERIFY(seen.shown);
    QCOMPARE(seen.codes, codes);
    QCOMPARE(seen.captions, QStringList({"Conta", "Classificação", "Descrição"}));
    QCOMPARE(seen.operatorIndex, 0);  // "Iniciado"
  }

  // Kind T lists every family, P only families with a material of kind 'P', and M those with kind
  // 'M'; each list starts with 0. Groups follow the same rule and never include the inactive group
  // 11, so family 1 with M lists only 0.
  void theFamilyAndGroupSearchesFollowTheKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("family");  // "" for the family search itself
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("every family") << "T"
                                  << "" << QStringList{"0", "1", "2", "1500"};
    QTest::newRow("families with products") << "P"
                                            << "" << QStringList{"0", "1"};
    QTest::newRow("families with other materials") << "M"
                                                   << "" << QStringList{"0", "1", "2"};
    QTest::newRow("active groups of the family") << "T"
                                                 << "1" << QStringList{"0", "10"};
    QTest::newRow("groups with products") << "P"
                                          << "1" << QStringList{"0", "10"};
    QTest::newRow("an inactive group is never listed") << "M"
                                                       << "1" << QStringList{"0"};
    QTest::newRow("groups of another family") << "M"
                                              << "2" << QStringList{"0", "20"};
    QTest::newRow("a family without materials") << "P"
                                                << "1500" << QStringList{"0"};
    QTest::newRow("a family written with a separator") << "T"
                                                       << "1500" << QStringList{"0", "2001"};
  }

  // RdG_GrupoTipo must accept the kind. openFamily types the family, which the group search then
  // filters on.
  void theFamilyAndGroupSearchesFollowTheKind() {
    QFETCH(QString, kind);
    QFETCH(QString, family);
    QFETCH(QStringList, codes);
    QVERIFY(w->RdG_GrupoTipo->SetValue(kind));
    if (!family.isEmpty()) openFamily(family);
    const Seen seen = click(family.isEmpty() ? w->Btn_PesquisaFamilia : w->Btn_PesquisaGrupo);
    QVERIFY(seen.shown);
    QCOMPARE(seen.codes, codes);
    QCOMPARE(seen.captions, QStringList({"Código", "Descrição"}));
    if (!family.isEmpty()) {
      // The family goes in as its value: the field shows "1.500" once left.
      QVERIFY2(seen.sql.contains(" and  g.codigo_familia = " + family + "\n"), qPrintable(seen.sql));
    }
  }

  // --- Writing the choice back

  void aChosenAccountIsWrittenAndChecked() {
    // Choosing 1235 writes the code, fills the account name label and raises no message, so the
    // choice also passes the window's own check.
    const Seen seen = click(w->Btn_PesquisaEmpenho, [](TF_PesquisaBase& d) { chooseWithEnter(d, "1235"); });
    QVERIFY(seen.shown);
    QCOMPARE(w->Edt_ContaContabil->Value(), 1235.0L);
    QCOMPARE(w->lbNomeEmpenho->Caption(), QString("Despesas Bancárias"));
    QCOMPARE(fixture->messages.Count(), 0);
  }

  // Choosing family 2 enables the group controls and moves the focus to Edt_Grupo. The group
  // search then lists family 2's groups, and 20 is written with its name.
  void aChosenFamilyOpensItsGroups() {
    QVERIFY(w->RdG_GrupoTipo->SetValue("T"));
    click(w->Btn_PesquisaFamilia, [](TF_PesquisaBase& d) { chooseWithEnter(d, "2"); });
    QCOMPARE(w->Edt_Familia->Value(), 2.0L);
    QCOMPARE(w->Label11->Caption(), QString("Bebidas"));
    QVERIFY(w->Edt_Grupo->Enabled());
    QVERIFY(w->Btn_PesquisaDesconsiderarGrupo->Enabled());
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(w->Edt_Grupo));
    click(w->Btn_PesquisaGrupo, [](TF_PesquisaBase& d) { chooseWithEnter(d, "20"); });
    QCOMPARE(w->Edt_Grupo->Value(), 20.0L);
    QCOMPARE(w->Label8->Caption(), QString("Sucos"));
    QCOMPARE(fixture->messages.Count(), 0);
  }

  // Choosing 0 sets the label to <Todas>, clears the group text and disables all four group
  // controls, even though group 10 had been set before.
  void everyFamilyWritesZeroAndClosesTheGroupControls() {
    openFamily("1");
    windowtest::TypeAndLeave(w->Edt_Grupo, "10");
    click(w->Btn_PesquisaFamilia, [](TF_PesquisaBase& d) { chooseWithEnter(d, "0"); });
    QCOMPARE(w->Edt_Familia->Value(), 0.0L);
    QCOMPARE(w->Label11->Caption(), QString("<Todas>"));
    QCOMPARE(w->Edt_Grupo->Text(), QString());
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             w->Edt_Grupo, w->Btn_PesquisaGrupo, w->MDesconsideraGrupo, w->Btn_PesquisaDesconsiderarGrupo}) {
      QVERIFY2(!control->Enabled(), qPrintable(control->Name()));
    }
  }

  // Each of the three single searches is cancelled in turn. Every code and name label stays as it
  // was typed before.
  void cancellingChangesNoField() {
    windowtest::TypeAndLeave(w->Edt_ContaContabil, "1234");
    openFamily("1");
    windowtest::TypeAndLeave(w->Edt_Grupo, "10");
    for (ui::TSpeedButton* button : {w->Btn_PesquisaEmpenho, w->Btn_PesquisaFamilia, w->Btn_PesquisaGrupo}) {
      QVERIFY2(click(button).shown, qPrintable(button->Name()));
    }
    QCOMPARE(w->Edt_ContaContabil->Value(), 1234.0L);
    QCOMPARE(w->lbNomeEmpenho->Caption(), QString("Despesas Gerais"));
    QCOMPARE(w->Edt_Familia->Value(), 1.0L);
    QCOMPARE(w->Label11->Caption(), QString("Alimentos"));
    QCOMPARE(w->Edt_Grupo->Value(), 10.0L);
    QCOMPARE(w->Label8->Caption(), QString("Grãos"));
    QCOMPARE(fixture->messages.Count(), 0);
  }

  // The first column's caption tells which search F3 opened. The group row also checks that the
  // list follows family 1.
  void f3OpensTheFieldsSearch_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("firstCaption");
    QTest::newRow("account") << "Edt_ContaContabil"
                             << "Conta";
    QTest::newRow("family") << "Edt_Familia"
                            << "Código";
    QTest::newRow("group") << "Edt_Grupo"
                           << "Código";
  }

  // The key goes to the focused field, not to a button. openFamily runs first so the group field
  // is enabled.
  void f3OpensTheFieldsSearch() {
    QFETCH(QString, field);
    QFETCH(QString, firstCaption);
    openFamily("1");
    auto* edit = qobject_cast<TNumEdit*>(w->FindComponent(field));
    QVERIFY(edit);
    edit->SetFocus();
    const Seen seen = search([edit] { QTest::keyClick(edit, Qt::Key_F3); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.captions.value(0), firstCaption);
    if (field == "Edt_Grupo") QCOMPARE(seen.codes, QStringList({"0", "10"}));
  }

  // --- The list searches

  void aListSearchStoresTheMemoAndAppendsTheChoice_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<double>>("stored");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("operatorIndex");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("lines");
    // The warehouse list skips lines of blanks; the others only empty lines.
    QTest::newRow("warehouses") << "Btn_PesquisaAlmoxarifado"
                                << "1\n   \n\n"
                                << 1 << QList<double>{1} << QStringList{"7"} << 0 << "7"
                                << QStringList{"1", "   ", "", "7"};
    QTest::newRow("purchase categories")
        << "Btn_CategoriaCompra"
        << "1\n"
        << 4 << QList<double>{1} << QStringList{"2"} << 2 << "2" << QStringList{"1", "2"};
    QTest::newRow("accounts left out")
        << "Btn_PesquisaDesconsiderarConta"
        << "1235\n"
        << 2 << QList<double>{1235} << QStringList{"501", "1234"} << 2 << "501" << QStringList{"1235", "501"};
    QTest::newRow("groups left out") << "Btn_PesquisaDesconsiderarGrupo"
                                     << "" << 3 << QList<double>{} << QStringList{"10"} << 2 << "10"
                                     << QStringList{"10"};
  }

  // The keyed list is read inside the dialog hook, to see what the button stored before it showed
  // the dialog. Afterwards the focus must be on the memo.
  void aListSearchStoresTheMemoAndAppendsTheChoice() {
    QFETCH(QString, button);
    QFETCH(QString, memo);
    QFETCH(int, key);
    QFETCH(QList<double>, stored);
    QFETCH(QStringList, listed);
    QFETCH(int, operatorIndex);
    QFETCH(QString, chosen);
    QFETCH(QStringList, lines);
    openFamily("1");
    const std::map<int, ui::TMemo*> memos{{1, w->MAlmoxarifado},
                                          {2, w->MDesconsideraContas},
                                          {3, w->MDesconsideraGrupo},
                                          {4, w->MCategoriaCompra}};
    ui::TMemo* target = memos.at(key);
    target->SetText(memo);
    QList<double> storedWhenShown;
    const Seen seen =
        click(qobject_cast<ui::TSpeedButton*>(w->FindComponent(button)), [&](TF_PesquisaBase& d) {
          storedWhenShown = fixture->Keyed(key);
          chooseWithEnter(d, chosen);
        });
    QVERIFY(seen.shown);
    QCOMPARE(storedWhenShown, stored);
    QCOMPARE(seen.codes, listed);
    QCOMPARE(seen.operatorIndex, operatorIndex);
    QCOMPARE(seen.captions.value(0), key == 2 ? QString("Conta") : QString("Código"));
    QCOMPARE(target->Lines().ToStringList(), lines);
    QCOMPARE(w->ActiveControl(), static_cast<ui::TControl*>(target));
  }

  // With 1234 typed as the account, the list leaves it out, and only 501 and 1235 remain.
  void theAccountsLeftOutNeverListTheAccountChosen() {
    windowtest::TypeAndLeave(w->Edt_ContaContabil, "1234");
    QCOMPARE(listed(w->Btn_PesquisaDesconsiderarConta), QStringList({"501", "1235"}));
  }

  // Family 1500's only group, 2001, is listed until it is typed as the group. From then on the
  // statement excludes it and the search lists nothing.
  void theGroupsLeftOutNeverListTheGroupChosen() {
    w->cbxEmpresa->SetKeyValue(sys::Variant::fromDouble(1));
    openFamily("1500");
    QCOMPARE(listed(w->Btn_PesquisaDesconsiderarGrupo), QStringList({"2001"}));
    windowtest::TypeAndLeave(w->Edt_Grupo, "2001");
    const Seen seen = click(w->Btn_PesquisaDesconsiderarGrupo);
    QCOMPARE(seen.codes, QStringList());
    QVERIFY2(seen.sql.contains("g.codigo_grupo <> 2001\n"), qPrintable(seen.sql));
    QVERIFY2(seen.sql.contains(" and  g.codigo_familia = 1500\n"), qPrintable(seen.sql));
  }

  // With the memo emptied, company 2 lists its warehouse 5. Company 1 lists its active warehouses
  // 1 and 7, but neither the inactive 3 nor company 3's 9.
  void theWarehouseSearchFollowsTheCompany() {
    // Every company (0) lists the warehouses of every company the user may see.
    w->MAlmoxarifado->SetText(QString());
    w->cbxEmpresa->SetKeyValue(sys::Variant::fromDouble(2));
    QCOMPARE(listed(w->Btn_PesquisaAlmoxarifado), QStringList({"5"}));
    w->cbxEmpresa->SetKeyValue(sys::Variant::fromDouble(1));
    QCOMPARE(listed(w->Btn_PesquisaAlmoxarifado), QStringList({"1", "7"}));
  }

  // Selecting all and confirming with OK appends the codes in list order, one per line.
  void severalChosenCodesAreAppendedInOrder() {
    w->MCategoriaCompra->SetText(QString());
    click(w->Btn_CategoriaCompra, [](TF_PesquisaBase& d) {
      auto& dialog = static_cast<TF_PesquisaMultiplaSelecao5&>(d);
      QTest::mouseClick(dialog.B_SelecionarTudo, Qt::LeftButton);
      QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    QCOMPARE(w->MCategoriaCompra->Lines().ToStringList(), QStringList({"1", "2"}));
  }

  void cancellingAListSearchKeepsTheMemoButRefreshesItsKeyedList() {
    QCOMPARE(fixture->Keyed(1), QList<double>({1, 7}));  // as the window loaded them
    w->MAlmoxarifado->SetText("7\n");
    QVERIFY(click(w->Btn_PesquisaAlmoxarifado).shown);
    QCOMPARE(w->MAlmoxarifado->Lines().ToStringList(), QStringList({"7"}));
    QCOMPARE(fixture->Keyed(1), QList<double>({7}));
  }

  // 'abc' throws before any dialog shows, so the watchdog must not fire, and the error text quotes
  // the bad line. The test clears errors itself, because cleanup requires none.
  void aLineThatIsNoNumberFailsBeforeTheDialog() {
    w->MCategoriaCompra->SetText("2\nabc\n");
    uitest::ModalWatchdog watchdog(1000);
    QTest::mouseClick(w->Btn_CategoriaCompra, Qt::LeftButton);
    QVERIFY(!watchdog.Fired());
    QCOMPARE(fixture->errors.size(), 1);
    QVERIFY2(fixture->errors[0].contains("'abc'"), qPrintable(fixture->errors[0]));
    fixture->errors.clear();
    // The codes before the bad line were stored; the memo is as it was.
    QCOMPARE(fixture->Keyed(4), QList<double>({2}));
    QCOMPARE(w->MCategoriaCompra->Lines().ToStringList(), QStringList({"2", "abc"}));
  }
};

ERP_QT_TEST(IncomeStatementSearchTest);

#include "WindowSearchTest.moc"
