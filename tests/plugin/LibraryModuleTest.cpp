// The library's life: start-up objects, DBSync's hand-over, the report export with its
// clock check, and LibExit.
#include "platform/db/Query.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Messages.h"
#include "plugin/LibraryModule.h"
#include "plugin/RolePassword.h"
#include "plugin/U_Datamodule_Library.h"
#include "plugin/U_Erro.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/PluginFixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace plugintest;

namespace {

constexpr double kMinute = 1.0 / (24 * 60);
// Compared exactly against the text of the warning shown when the clocks disagree.
const QString kClockWarning =
    QString::fromUtf8("Data/hora do servidor é muito diferente do computador local.");

}  // namespace

// init clears the two password variables and then builds the database file, the host connection
// and the module in that order. cleanup releases them in reverse, so the module is gone before the
// connection it uses.
class LibraryModuleTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ErpDatabaseFile> file;
  std::unique_ptr<HostConnection> host;
  std::unique_ptr<plugin::LibraryModule> module;
  // Without it, a self-connection by mistake would fail loudly instead of quietly working.
  std::unique_ptr<ScopedEnvironment> noPassword, noPasswordFile;

 private slots:
  void init() {
    noPassword = std::make_unique<ScopedEnvironment>(plugin::kRolePasswordVariable, QByteArray());
    noPasswordFile = std::make_unique<ScopedEnvironment>(plugin::kRolePasswordFileVariable, QByteArray());
    file = std::make_unique<ErpDatabaseFile>();
    host = std::make_unique<HostConnection>(file->Path());
    host->GrantCompany(1);
    module = std::make_unique<plugin::LibraryModule>();
  }

  void cleanup() {
    module.reset();
    host.reset();
    file.reset();
    noPasswordFile.reset();
    noPassword.reset();
    uitest::HideAllWindows();
  }

  // The five start-up forms come first, in creation order, then the data module, making six
  // objects. The date format is set and no exception handler exists until DBSync installs one.
  void startupCreatesTheSixObjectsInOrderAndLibExitFreesThem() {
    TModuleApplication& application = module->Application();
    QCOMPARE(application.FormCount(), 5);
    const QStringList names = {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                               "F_PesquisaGlobal5Report", "F_Erro"};
    const QList<ui::TForm*> references = {F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                          F_PesquisaGlobal5Report, F_Erro};
    for (int i = 0; i < names.size(); ++i) {
      QCOMPARE(application.Forms(i)->Name(), names[i]);
      QCOMPARE(application.Forms(i), references[i]);
      QVERIFY(!application.Forms(i)->isVisible());
    }
    QCOMPARE(application.DataModuleCount(), 1);
    QCOMPARE(application.DataModules(0), DataModule_Library);
    QCOMPARE(sys::FormatSettings().ShortDateFormat, QString("dd/mm/yyyy"));
    QVERIFY(!application.OnException);

    // Exit frees every form and the data module, and clears each global reference to null.
    module->Exit();
    QCOMPARE(application.FormCount(), 0);
    QCOMPARE(application.DataModuleCount(), 0);
    for (ui::TForm* form :
         {static_cast<ui::TForm*>(F_PesquisaGlobal), static_cast<ui::TForm*>(F_PesquisaGlobal2),
          static_cast<ui::TForm*>(F_PesquisaGlobal5), static_cast<ui::TForm*>(F_PesquisaGlobal5Report),
          static_cast<ui::TForm*>(F_Erro)}) {
      QCOMPARE(form, nullptr);
    }
    QCOMPARE(DataModule_Library, nullptr);
    module->Exit();  // empty references are skipped
  }

  void libExitForgetsTheComponentClassesTheModuleRegistered() {
    // What the module's windows register points into its code: it goes with LibExit,
    // and a class that was there before the module stays.
    const auto factory = [](QObject*) -> QObject* { return nullptr; };
    // Remembered so that TAnteriorAoModulo is unregistered at the end only if this test added it.
    const bool hadBefore = ui::IsComponentClassRegistered("TAnteriorAoModulo");
    // The module is dropped before the registration so that the class counts as existing before
    // the module.
    module.reset();
    ui::RegisterComponentClass("TAnteriorAoModulo", factory);
    module = std::make_unique<plugin::LibraryModule>();
    ui::RegisterComponentClass("TDoModulo", factory);
    module->Exit();
    QVERIFY(!ui::IsComponentClassRegistered("TDoModulo"));
    QVERIFY(ui::IsComponentClassRegistered("TAnteriorAoModulo"));
    // A built-in class must survive LibExit too.
    QVERIFY(ui::IsComponentClassRegistered("TLabel"));
    if (!hadBefore) ui::UnregisterComponentClass("TAnteriorAoModulo");
  }

  void dbSyncTakesTheHostsParametersAndLanguage() {
    // The rows are written with orders 2, 1 and 3, and Params returns them as LANGUAGE, SERVER
    // NAME, DEFAULT COMPANY, so the list follows the third argument.
    host->WriteSessionRow("*BDE*SERVER NAME", file->Path(), 2);
    host->WriteSessionRow("*BDE*LANGUAGE", "3", 1);
    host->WriteSessionRow("*BDE*DEFAULT COMPANY", "1", 3);
    module->DBSync(host->Handle());

    db::Database& database = DataModule_Library->Database1;
    QCOMPARE(database.Params(), QStringList({"LANGUAGE=3", QStringLiteral("SERVER NAME=%1").arg(file->Path()),
                                             "DEFAULT COMPANY=1"}));
    QCOMPARE(database.Handle(), host->Handle());
    // The module uses the host's handle without owning it, and the session table is left empty
    // afterwards.
    QVERIFY(!database.OwnsConnection());
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.ActiveLanguage(), 3);
    QCOMPARE(host->Count("select count(*) from norva.norva_session"), 0);
    // The module works on the host's session: same temporary tables, same company.
    host->Exec("insert into norva.clausula_in (chave, numero) values (9, 1)");
    db::Query query("Data_Base");
    query.SQL().Add("select count(*) n from norva.clausula_in where chave = 9");
    query.Open();
    QCOMPARE(query.FieldByName("N").AsInteger(), 1);
  }

  void theLanguageParameterFallsBackToPortuguese() {
    struct Case {
      const char* value;  // nullptr: no row
      int language;
    };
    // A whole number is taken as given, even 7. "abc", "2.5", an empty value and a missing row all
    // give 1. Each DBSync consumes the rows written before it (see the next test), so the nullptr
    // case syncs with no language row at all.
    const Case cases[] = {{"2", 2}, {"3", 3}, {"abc", 1}, {"2.5", 1}, {"", 1}, {nullptr, 1}, {"7", 7}};
    for (const Case& c : cases) {
      if (c.value) host->WriteSessionRow("*BDE*LANGUAGE", c.value, 1);
      module->DBSync(host->Handle());
      QCOMPARE(DataModule_Library->siLangDispatcher_Main.ActiveLanguage(), c.language);
    }
  }

  void dbSyncWithoutRowsLeavesAnEmptyListAndPortuguese() {
    host->WriteSessionRow("*BDE*LANGUAGE", "2", 1);
    module->DBSync(host->Handle());
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.ActiveLanguage(), 2);
    // Synced again with nothing new from the host.
    module->DBSync(host->Handle());
    // With nothing new from the host, the parameters are emptied and the language falls back to 1,
    // but the handle is kept.
    QVERIFY(DataModule_Library->Database1.Params().isEmpty());
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.ActiveLanguage(), 1);
    QCOMPARE(DataModule_Library->Database1.Handle(), host->Handle());
  }

  void dbSyncClosesTheModulesDatasets() {
    module->DBSync(host->Handle());
    db::Query open("Data_Base");
    open.SQL().Add("select 1 um from dual");
    open.Open();
    module->DBSync(host->Handle());
    // The query opened after the first sync is closed by the second, and the database keeps no
    // datasets.
    QVERIFY(!open.Active());
    QCOMPARE(DataModule_Library->Database1.DataSetCount(), 0);
  }

  void dbSyncInstallsTheErrorDialog() {
    ui::MessageRecorder messages;
    module->DBSync(host->Handle());
    QVERIFY(module->Application().OnException);
    uitest::ModalWatchdog watchdog;
    ModalCloser closer;
    // An exception thrown inside Dispatch reaches OnException. The error dialog keeps the
    // exception's message as its technical text, and no plain message is recorded.
    module->Application().Dispatch([] { throw std::runtime_error("falhou aqui"); });
    // The error dialog, not a plain box, took the error.
    QCOMPARE(closer.Titles(), QStringList{"Mensagem"});
    QCOMPARE(F_Erro->sMensagemTecnica, QString("falhou aqui"));
    QCOMPARE(messages.Count(), 0);
  }

  void theClockToleranceIsInclusiveOnBothSides() {
    const double local = 45000.5;
    struct Case {
      double server;
      bool agree;
    };
    // The tolerance is 0.125 day, and exactly that much either way agrees. One millisecond more
    // (1/86400000 of a day) disagrees.
    const Case cases[] = {
        {local, true},
        {local + 0.125, true},
        {local - 0.125, true},
        {local + 179 * kMinute, true},
        {local - 179 * kMinute, true},
        {local + 181 * kMinute, false},
        {local - 181 * kMinute, false},
        {local + 0.125 + 1.0 / 86400000, false},
        {local - 0.125 - 1.0 / 86400000, false},
    };
    for (const Case& c : cases) {
      QCOMPARE(TF_RDemonstrativoResultadoExercicio::ClocksAgree(c.server, local), c.agree);
    }
  }

  // Modal: the server clock 2h59 off either way shows the window, 3h01 warns instead.
  void theModalReportChecksTheServerClock() {
    module->DBSync(host->Handle());
    struct Case {
      double offset;
      bool shows;
    };
    const Case cases[] = {{179 * kMinute, true},
                          {-179 * kMinute, true},
                          {181 * kMinute, false},
                          {-181 * kMinute, false},
                          {0, true}};
    for (const Case& c : cases) {
      // The offset is applied to the database file before each modal call, so the server time read
      // by the report shifts by that amount.
      file->SetClockOffset(c.offset);
      uitest::ModalWatchdog watchdog;
      ui::MessageRecorder messages;
      ModalCloser closer;
      module->ShowReport(true);
      if (c.shows) {
        QCOMPARE(closer.Titles(), QStringList{QString::fromUtf8("Demonstrativo do Resultado do Exercício")});
        QCOMPARE(messages.Count(), 0);
      } else {
        QVERIFY(closer.Titles().isEmpty());
        QCOMPARE(messages.Count(), 1);
        QCOMPARE(messages.Last().text, kClockWarning);
        QCOMPARE(messages.Last().type, ui::mtWarning);
        QCOMPARE(messages.Last().buttons, ui::TMsgDlgButtons(ui::mbOK));
      }
      QVERIFY(!watchdog.Fired());
      // Freed either way.
      QCOMPARE(F_RDemonstrativoResultadoExercicio, nullptr);
      QCOMPARE(module->Application().FormCount(), 5);
    }
  }

  void twoModalCallsMakeAndFreeTwoWindows() {
    module->DBSync(host->Handle());
    uitest::ModalWatchdog watchdog;
    ModalCloser closer;
    module->ShowReport(true);
    module->ShowReport(true);
    // Each call creates its own window, and both read as null afterwards because each was freed
    // when closed.
    QCOMPARE(closer.Windows().size(), 2);
    // Two windows, each freed once closed (a freed one reads as null).
    QVERIFY(!closer.Windows()[0] && !closer.Windows()[1]);
    QCOMPARE(module->Application().FormCount(), 5);
  }

  void theNonModalReportShowsWithoutAClockCheckAndStays() {
    module->DBSync(host->Handle());
    // An offset of one whole day is far outside the tolerance, yet no warning appears, because the
    // non-modal path does not check the clock.
    file->SetClockOffset(-1);
    ui::MessageRecorder messages;
    module->ShowReport(false);
    QPointer<TF_RDemonstrativoResultadoExercicio> window = F_RDemonstrativoResultadoExercicio;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(messages.Count(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Closing hides it; it goes with the application object.
    window->close();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    // The application owns the window, so it is deleted when the module is reset.
    QVERIFY(module->Application().Owns(window));
    module.reset();
    QVERIFY(!window);
  }

  void aReportThatCannotReadTheClockIsFreedAndTheErrorGoesOn() {
    // No DBSync: the clock query would log in with the design-time parameters.
    QVERIFY_THROWS_EXCEPTION(std::exception, module->ShowReport(true));
    QCOMPARE(F_RDemonstrativoResultadoExercicio, nullptr);
    QCOMPARE(module->Application().FormCount(), 5);
  }
};

ERP_QT_TEST(LibraryModuleTest);
#include "LibraryModuleTest.moc"
