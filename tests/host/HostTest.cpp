// The host application: its options, the session rows it leaves for the plug-in, and
// the real program loading the real plug-in in a process of its own.
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/HostWindow.h"
#include "host/PluginLibrary.h"
#include "host/SystemUser.h"
#include "platform/db/Query.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/PluginFixture.h"

#include <pwd.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Runs erp-host with the arguments and environment given; false when it did not finish.
struct HostRun {
  // Stays -1 when the host did not finish in time or did not exit normally.
  int exitCode = -1;
  QString out, err;
};

HostRun runHost(const QStringList& args, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(ERP_HOST_PATH), args);
  HostRun run;
  // Waits up to a minute; a host still running after that is killed and reaped, and the run keeps
  // exit code -1 with a message in err.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    run.err = QStringLiteral("erp-host não terminou");
    return run;
  }
  // A crash gives -1 rather than the code of an abnormal exit, so a test expecting 0, 1 or 2
  // fails.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

// The current environment with the Qt platform forced to offscreen, so the host can start without
// a display.
QProcessEnvironment offscreen() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return environment;
}

}  // namespace

class HostTest : public QObject {
  Q_OBJECT

 private slots:
  void optionsAreParsed() {
    // With no arguments the options are: no database, language 1, company 1, modal, and no report
    // opened, no help and no close delay.
    const host::HostOptions defaults = host::ParseHostOptions({});
    QVERIFY(defaults.database.isEmpty());
    QCOMPARE(defaults.language, 1);
    QCOMPARE(defaults.company, 1);
    QVERIFY(defaults.modal);
    QVERIFY(!defaults.openReport && !defaults.help && !defaults.closeAfterMs);

    const host::HostOptions all =
        host::ParseHostOptions({"--database", "/tmp/x.db", "--language", "3", "--company", "12",
                                "--non-modal", "--open-report", "--close-after-ms", "250", "--trace"});
    QCOMPARE(all.database, QString("/tmp/x.db"));
    QCOMPARE(all.language, 3);
    QCOMPARE(all.company, 12);
    QVERIFY(!all.modal);
    QVERIFY(all.openReport && all.trace);
    QCOMPARE(all.closeAfterMs, std::optional<int>(250));
    QVERIFY(host::ParseHostOptions({"--help"}).help);

    // Each of these must raise a usage error: a missing value, company 0, a language that is not a
    // number, languages 0 and 9 as out of range, an unknown option and a negative delay.
    const QStringList refused[] = {
        {"--company"},       {"--company", "0"}, {"--language", "um"},      {"--language", "0"},
        {"--language", "9"}, {"--desconhecida"}, {"--close-after-ms", "-5"}};
    for (const QStringList& args : refused) {
      QVERIFY_THROWS_EXCEPTION(host::EUsageError, host::ParseHostOptions(args));
    }
  }

  // A value that names no file, or a second one, is refused by the option's name: never
  // taken for the demo database, nor left to the last one given.
  void aDatabaseOptionThatNamesNoSingleFileIsRefused() {
    struct Case {
      QStringList args;
      QString messagePart;
    };
    // Covers empty and blank paths, and an option given twice, even when another option sits
    // between the two.
    const Case cases[] = {
        {{"--database", ""}, "a opção --database exige o caminho"},
        {{"--database", "  "}, "a opção --database exige o caminho"},
        {{"--database", "a.db", "--database", "b.db"}, "a opção --database foi informada mais de uma vez"},
        {{"--company", "2", "--database", "a.db", "--company", "3"},
         "a opção --company foi informada mais de uma vez"},
    };
    for (const Case& c : cases) {
      try {
        host::ParseHostOptions(c.args);
        // Reached only when parsing did not throw; the failure message shows the arguments.
        QFAIL(qPrintable(c.args.join(' ')));
      } catch (const host::EUsageError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(c.messagePart), error.what());
      }
    }
    // A repeated flag that takes no value is still accepted.
    QVERIFY(host::ParseHostOptions({"--help", "--help"}).help);

    // The program itself: a usage error, and no demo database made beside it.
    const QString demo = host::DefaultDatabasePath(QFileInfo(QStringLiteral(ERP_HOST_PATH)).absolutePath());
    // Whether the demo file already existed is recorded first, so the check below only asks that
    // the run did not change it.
    const bool demoWasThere = QFileInfo::exists(demo);
    const HostRun run = runHost({"--database", "", "--close-after-ms", "0"}, offscreen());
    // Exit code 2 is what the program gives for this usage error, distinct from the 1 of a failed
    // connection further on.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("--database"), qPrintable(run.err));
    QCOMPARE(QFileInfo::exists(demo), demoWasThere);
  }

  // What the connection says about the file names the option the user typed.
  void messagesAboutTheDatabaseNameTheOption() {
    // Two paths that cannot be opened as the ERP database: a folder named like one, and a text
    // file of repeated lines.
    QTemporaryDir dir;
    const QString folder = dir.filePath("pasta.db");
    QVERIFY(QDir().mkpath(folder));
    const QString text = dir.filePath("texto.db");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("isto não é um banco de dados\n").repeated(200));
    file.close();
    struct Case {
      QString path;
      QString messagePart;
    };
    const Case cases[] = {{folder, QString::fromUtf8("é uma pasta")},
                          {text, QString::fromUtf8("não é um banco de dados do ERP")}};
    for (const Case& c : cases) {
      const HostRun run = runHost({"--database", c.path, "--close-after-ms", "0"}, offscreen());
      // The message must name the path, what is wrong with it and the option, and must not show
      // the server-name parameter of the session rows.
      QCOMPARE(run.exitCode, 1);
      QVERIFY2(run.err.contains(c.path), qPrintable(run.err));
      QVERIFY2(run.err.contains(c.messagePart), qPrintable(run.err));
      QVERIFY2(run.err.contains("--database"), qPrintable(run.err));
      QVERIFY2(!run.err.contains("SERVER NAME"), qPrintable(run.err));
    }
  }

  // Without USER the account names the user: never a name that sees every company.
  void theUserIsTheAccountWhenUserIsNotSet() {
    // Whatever the cases leave, USER is as it was for the tests after this one.
    const plugintest::ScopedEnvironment restored("USER", QByteArray());
    // The effective account's name, upper-cased, is what an empty or unset USER must give.
    const passwd* account = ::getpwuid(::geteuid());
    QVERIFY(account);
    const QString accountName = QString::fromLocal8Bit(account->pw_name).toUpper();
    struct Case {
      const char* user;  // nullptr: unset
      QString expected;
    };
    // A set USER is upper-cased; an empty one counts as unset and falls back to the account name.
    const Case cases[] = {{"maria", "MARIA"}, {"", accountName}, {nullptr, accountName}};
    for (const Case& c : cases) {
      if (c.user)
        qputenv("USER", c.user);
      else
        qunsetenv("USER");
      QCOMPARE(host::SystemUserName(), c.expected);
    }
  }

  // The database path as the shell's bytes, a Latin-1 name included.
  void aDatabasePathIsTakenAsItsBytes() {
    const plugintest::ErpDatabaseFile file;
    // A second name for the database file, whose directory entry holds a byte that is not valid
    // UTF-8 on its own.
    const QByteArray latin1 = QFile::encodeName(QFileInfo(file.Path()).dir().path()) + "/lat\xe9in1.db";
    QVERIFY(::link(QFile::encodeName(file.Path()).constData(), latin1.constData()) == 0);
    QProcess shell;
    shell.setProcessEnvironment(offscreen());
    // The shell puts the byte in place of '#' in the path given as $1 and runs the host at $0 with
    // that path, so the host receives the raw bytes instead of text encoded by the test.
    shell.start("/bin/sh",
                {"-c",
                 "\"$0\" --database \"$(printf '%s' \"$1\" | sed 's/#/\\xe9/')\" "
                 "--close-after-ms 0 --trace",
                 QStringLiteral(ERP_HOST_PATH), QFileInfo(file.Path()).dir().filePath("lat#in1.db")});
    QVERIFY(shell.waitForFinished(60000));
    ::unlink(latin1.constData());
    // The extra name was removed just above, before these checks; the trace must show that the
    // host got as far as DBSync with that path.
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    QVERIFY(shell.readAllStandardOutput().contains("DBSync"));
  }

  void aDisplayIsNeededUnlessAPlatformIsChosen() {
    struct Case {
      const char* variable;  // nullptr: none set
      bool available;
    };
    // Only HOME and at most one other variable are set: with none of the three the display is
    // unavailable, and any one of them is enough.
    const Case cases[] = {
        {nullptr, false}, {"DISPLAY", true}, {"WAYLAND_DISPLAY", true}, {"QT_QPA_PLATFORM", true}};
    for (const Case& c : cases) {
      QProcessEnvironment environment;
      environment.insert("HOME", "/tmp");
      if (c.variable) environment.insert(c.variable, ":0");
      QCOMPARE(host::DisplayAvailable(environment), c.available);
    }
    // The demo path is demo/erp.db beside the given directory: /x/build/bin gives
    // /x/build/demo/erp.db.
    QCOMPARE(host::DefaultDatabasePath("/x/build/bin"), QString("/x/build/demo/erp.db"));
  }

  void theSessionRowsCarryTheParametersInOrderWithoutAPassword() {
    const plugintest::ErpDatabaseFile file;
    const QString& path = file.Path();
    // The session is given the database path, user MARIA, language 3 and company 12, the values
    // the rows below must carry.
    host::HostSession session({path, "MARIA", 3, 12});
    session.WriteSessionParameters();
    session.WriteSessionParameters();  // a second hand-over replaces the first

    // Read through the session's connection alias, in the order of n_value.
    db::Query rows{QLatin1String(host::HostSession::kAlias)};
    rows.SQL().Add(
        "select name, c_value, n_value, norva.pkg_norva.get_empresa empresa from norva.norva_session "
        "order by n_value");
    rows.Open();
    QStringList written;
    for (; !rows.Eof(); rows.Next()) {
      written << rows.FieldByName("NAME").AsString() + "=" + rows.FieldByName("C_VALUE").AsString();
      // Each row's N_VALUE equals its record number, so the parameters are numbered consecutively
      // in the order written; the list compared below shows that the second write left six rows,
      // not twelve.
      QCOMPARE(rows.FieldByName("N_VALUE").AsInteger(), rows.RecNo());
      // The company the database reports for the session is 12, the one given to it.
      QCOMPARE(rows.FieldByName("EMPRESA").AsInteger(), 12);
    }
    QCOMPARE(written, QStringList({QStringLiteral("*BDE*SERVER NAME=%1").arg(path), "*BDE*USER NAME=MARIA",
                                   "*BDE*SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "*BDE*ENABLE INTEGERS=FALSE",
                                   "*BDE*LANGUAGE=3", "*BDE*DEFAULT COMPANY=12"}));
  }

  // The demo the host creates when it has none is of use to whoever started it.
  void theDemoTheHostCreatesIsSeenByItsCreator() {
    // USER is set to a new name, and the session below runs under the name SystemUserName takes
    // from it.
    const plugintest::ScopedEnvironment user("USER", "contadora_nova");
    QTemporaryDir folder;
    const QString path = folder.filePath("demo/erp.db");
    // The first call creates the demo and returns true; the second finds it already there and
    // returns false.
    QVERIFY(host::EnsureDemoDatabase(path));
    QVERIFY(!host::EnsureDemoDatabase(path));
    host::HostSession session({path, host::SystemUserName(), 1, 1});
    db::Query seen{QLatin1String(host::HostSession::kAlias)};
    seen.SQL().Add(
        "select codigo_empresa from norva_fis.empresa where norva.permissao_empresa(codigo_empresa) = 1 "
        "order by codigo_empresa");
    seen.Open();
    QStringList codes;
    for (; !seen.Eof(); seen.Next()) codes << seen.Fields()[0].AsString();
    // The permission function must let that user see all three demo companies.
    QCOMPARE(codes, QStringList({"1", "2", "3"}));
  }

  // The menu entry, reached with the keyboard as a user does, calls the report export of
  // the plug-in loaded into this process.
  void theMenuEntryOpensTheReportFromTheLoadedPlugin() {
    const plugintest::ErpDatabaseFile file;
    // Company 1 is granted and the session rows are written before the plug-in is loaded and
    // synchronised with the session's handle.
    plugintest::HostConnection(file.Path()).GrantCompany(1);
    host::HostSession session({file.Path(), "NORVA", 1, 1});
    session.WriteSessionParameters();
    auto plugin = std::make_unique<host::PluginLibrary>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kPluginLibraryName)));
    plugin->DBSync(0, session.Handle(), 0);
    QStringList steps;
    {
      // A modal window; each step the plug-in reports is appended to steps, and the window is
      // destroyed at the end of this block, before LibExit.
      host::HostWindow window(*plugin, true, "ERP", [&steps](const QString& step) { steps << step; });
      window.show();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      uitest::ModalWatchdog watchdog;
      plugintest::ModalCloser closer;
      // Alt+R opens the menu as a popup, and Return then picks its current entry.
      QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
      QTRY_VERIFY(QApplication::activePopupWidget());
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
      // The two steps are the export's call with modal argument 1 and its return; the closer must
      // have shut exactly one window, the report's.
      QTRY_COMPARE(steps.size(), 2);
      QCOMPARE(closer.Titles(), QStringList{QString::fromUtf8("Demonstrativo do Resultado do Exercício")});
      QVERIFY(!watchdog.Fired());
    }
    QCOMPARE(steps, QStringList({"Ex_F_RDemonstrativoResultadoExercicio(1)",
                                 "Ex_F_RDemonstrativoResultadoExercicio retornou"}));
    // LibExit comes after the window is gone and before the library is released.
    plugin->LibExit();
    plugin.reset();
  }

  // The real program: loads the library with dlopen, syncs, opens the report window,
  // closes it, calls LibExit and unloads.
  void theHostRunsThePluginFromLoadToUnload() {
    const plugintest::ErpDatabaseFile file;
    const QString& path = file.Path();
    // The grant is for MARIA and USER is maria, so the host's upper-cased user name has access to
    // company 1.
    plugintest::HostConnection(path).GrantCompany(1, "MARIA");
    QProcessEnvironment environment = offscreen();
    environment.insert("USER", "maria");
    const QString pluginPath =
        QFileInfo(QStringLiteral(ERP_HOST_PATH)).dir().filePath("libDemonstrativoResultado.so");
    const QString closed = QString::fromUtf8("Janela fechada: Demonstrativo do Resultado do Exercício");
    const QString returned = QStringLiteral("Ex_F_RDemonstrativoResultadoExercicio retornou");
    struct Case {
      QStringList extra;
      QStringList reportSteps;
    };
    // The modal export takes argument 1 and returns after its window is closed; the non-modal
    // export takes 0 and returns first, and its window is closed afterwards.
    const Case cases[] = {
        // Modal: the export returns once the window is closed.
        {{}, {"Ex_F_RDemonstrativoResultadoExercicio(1)", closed, returned}},
        {{"--non-modal"}, {"Ex_F_RDemonstrativoResultadoExercicio(0)", returned, closed}},
    };
    for (const Case& c : cases) {
      // No delay: the host closes each window once it has been shown, however slow the start.
      const HostRun run = runHost(QStringList{"--database", path, "--language", "3", "--open-report",
                                              "--close-after-ms", "0", "--trace"} +
                                      c.extra,
                                  environment);
      QVERIFY2(run.exitCode == 0, qPrintable(run.err));
      QVERIFY2(!run.err.contains("erp-host:"), qPrintable(run.err));
      const QStringList expected =
          QStringList{QStringLiteral("Conectado a %1").arg(path),
                      QString::fromUtf8("Módulo carregado: %1").arg(pluginPath), "DBSync"} +
          c.reportSteps + QStringList{"LibExit", QString::fromUtf8("Módulo descarregado")};
      // The whole of stdout, line by line: connection, load, sync, the report steps, exit and
      // unload, and nothing else.
      QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts), expected);
    }
  }

  void withoutADisplayTheHostSaysSoAndFails() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display variable left, the host must fail with its message, while --help still
    // prints the usage and exits with 0.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    const HostRun run = runHost({}, environment);
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.err.contains(QString::fromUtf8("não há tela disponível")), qPrintable(run.err));

    const HostRun help = runHost({"--help"}, environment);
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--open-report"));
  }

  // A display that is named but cannot be reached: a message and a plain failure, not
  // the platform's abort.
  void anUnreachableDisplayIsReportedWithoutACrash() {
    // Wayland is removed and X11 is forced onto a named display that cannot be reached; the host
    // must exit with 1 and give its own message.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DISPLAY", ":99");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    const plugintest::ErpDatabaseFile file;
    const HostRun run = runHost({"--database", file.Path()}, environment);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QString::fromUtf8("precisa de uma tela")), qPrintable(run.err));
  }
};

ERP_QT_TEST(HostTest);
#include "HostTest.moc"
