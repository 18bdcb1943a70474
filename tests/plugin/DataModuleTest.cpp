// The session data module: its components, the translation file, the statements it runs
// when it connects by itself (and not when it adopts the host's connection), SetEmpresa,
// and the role password setting.
#include "platform/db/DatabaseError.h"
#include "platform/ui/ResourceStrings.h"
#include "plugin/LoginSettings.h"
#include "plugin/RolePassword.h"
#include "plugin/U_Datamodule_Library.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/PluginFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace plugintest;

namespace {

// Truncates any earlier content before writing, so a shorter case that reuses the same path does
// not keep the tail of a longer one. The permissions are set after the write, so the file ends
// with exactly the given mode bits.
void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
  file.close();
  QVERIFY(file.setPermissions(permissions));
}

// Read and write for the owner alone. This is the mode RolePassword accepts; adding ReadGroup or
// ReadOther to it makes RolePassword refuse the file.
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The user and password of a log-in of the module's own, from the environment.
struct LoginEnvironment {
  static constexpr char kPassword[] = "senha-de-acesso";
  // The login file variable is left empty, so LoginParams takes all three values from the
  // variables below. The "file before environment" case shows that a settings file would win over
  // them.
  ScopedEnvironment file{plugin::kLoginFileVariable, {}};
  ScopedEnvironment server{plugin::kServerNameVariable, "erp"};
  ScopedEnvironment user{plugin::kUserNameVariable, "norva"};
  ScopedEnvironment password{plugin::kPasswordVariable, kPassword};
};

}  // namespace

// Each slot builds its own TDataModule_Library over a fresh temporary directory, and every
// ScopedEnvironment holds its setting only until the end of its scope.
class DataModuleTest : public QObject {
  Q_OBJECT

 private slots:
  void componentsCarryTheirDesignTimeSettings() {
    QTemporaryDir noTranslation;
    TDataModule_Library module(noTranslation.path());
    // The module registers its database under DATA_BASE, and the lookup returns the module's own
    // member rather than a copy.
    QCOMPARE(db::Database::FindDatabase(QStringLiteral("DATA_BASE")), &module.Database1);
    QCOMPARE(module.Database1.DriverName(), QString("ORACLE"));
    QVERIFY(!module.Database1.LoginPrompt());
    QVERIFY(!module.Database1.Connected());
    const QStringList& params = module.Database1.Params();
    QCOMPARE(params.first(), QString("NET PROTOCOL=TNS"));
    QVERIFY(params.contains("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"));
    QVERIFY(params.contains("ENABLE INTEGERS=FALSE"));
    QCOMPARE(module.Database1.ParamValue("DEFAULT COMPANY"), QString("1"));
    // The resource holds no log-in: those come from the deployment.
    for (const char* setting : {"SERVER NAME", "USER NAME", "PASSWORD"})
      QVERIFY2(!module.Database1.HasParam(setting), setting);

    QCOMPARE(lang::TsiLangDispatcher::Find(TDataModule_Library::kDispatcherName),
             &module.siLangDispatcher_Main);
    QCOMPARE(module.siLangDispatcher_Main.LangNames(), QStringList({"Portuguese", "Spanish", "English"}));
    // Index 1 of the three names above is "Spanish".
    QCOMPARE(module.siLangDispatcher_Main.ActiveLanguage(), 1);
    QVERIFY(!module.cxLocalizer.Active());
  }

  void theTranslationFileActivatesItsSecondLanguageOrTheOnlyOne() {
    struct Case {
      const char* name;
      QByteArray ini;
      QString expectedYes;
    };
    // With two names, index 1 selects Español. With a single name, index 1 is clamped to 0, which
    // here is also Español, so both cases expect "Sí".
    const Case cases[] = {
        {"two languages", "[Languages]\nCount=2\nName0=Português\nName1=Español\n[Español]\nDialog.Yes=Sí\n",
         QString::fromUtf8("Sí")},
        {"one language, index clamped", "[Languages]\nCount=1\nName0=Español\n[Español]\nDialog.Yes=Sí\n",
         QString::fromUtf8("Sí")},
    };
    for (const Case& c : cases) {
      QTemporaryDir host;
      // The file is written where TranslationFilePath puts it for this host directory, which is
      // the directory the module is then built with.
      writeFile(TDataModule_Library::TranslationFilePath(host.path()), c.ini, kOwnerOnly);
      {
        TDataModule_Library module(host.path());
        QVERIFY2(module.cxLocalizer.Active(), c.name);
        QCOMPARE(module.cxLocalizer.FileName(), TDataModule_Library::TranslationFilePath(host.path()));
        QCOMPARE(ui::ResourceStrings::Get(ui::texts::DialogYes), c.expectedYes);
      }
      QCOMPARE(ui::ResourceStrings::Get(ui::texts::DialogYes), QString::fromUtf8("Sim"));
    }
  }

  // The file is optional: the module starts whatever it holds, with what is valid in it.
  void aBrokenTranslationFileNeverStopsTheModule() {
    struct Case {
      const char* name;
      QByteArray ini;
      QString expectedYes;
    };
    // The empty and binary files yield no language. A file with no Count line still activates
    // Español from its names. A Count of 5 with only two names still reaches Español. A [Español]
    // section without [Languages] activates nothing.
    const Case cases[] = {
        {"empty", "", QString::fromUtf8("Sim")},
        {"binary", QByteArray("\x00\xff\xfe[\x01=\n\x80", 8), QString::fromUtf8("Sim")},
        {"no Count, stray lines",
         "lixo\n[Languages]\nName0=Português\nName1=Español\nsem igual\n[Español]\nDialog.Yes=Sí\n",
         QString::fromUtf8("Sí")},
        {"Count too high", "[Languages]\nCount=5\nName0=Português\nName1=Español\n[Español]\nDialog.Yes=Sí\n",
         QString::fromUtf8("Sí")},
        {"no [Languages]", "[Español]\nDialog.Yes=Sí\n", QString::fromUtf8("Sim")},
    };
    for (const Case& c : cases) {
      QTemporaryDir host;
      writeFile(TDataModule_Library::TranslationFilePath(host.path()), c.ini, kOwnerOnly);
      // Any exception is turned into a failure that names the case, instead of escaping the whole
      // slot.
      try {
        TDataModule_Library module(host.path());
        QVERIFY2(ui::ResourceStrings::Get(ui::texts::DialogYes) == c.expectedYes, c.name);
      } catch (const std::exception& error) {
        QFAIL(qPrintable(QStringLiteral("%1: %2").arg(c.name, error.what())));
      }
    }
  }

  void theTranslationFileLiesBesideTheProcessExecutable() {
    QCOMPARE(TDataModule_Library::HostExecutableDirectory(), QCoreApplication::applicationDirPath());
    // The fixed file name is appended to whatever directory is given.
    QCOMPARE(TDataModule_Library::TranslationFilePath("/opt/erp"),
             QString("/opt/erp/traducaodevexpress.ini"));
  }

  // Role, national-language settings, company: in this order, each on its own.
  void connectingByItselfRunsTheThreeStatementsInOrder() {
    struct Case {
      const char* defaultCompany;  // nullptr: no such parameter
      double bound;
    };
    // Traced cases: "12" binds 12; an empty value, a missing parameter and "abc" all bind 1; "7,5"
    // binds 7.5, so a decimal comma is read.
    const Case cases[] = {{"12", 12}, {"", 1}, {nullptr, 1}, {"abc", 1}, {"7,5", 7.5}};
    const LoginEnvironment login;
    ScopedEnvironment password(plugin::kRolePasswordVariable, kRolePassword);
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    for (const Case& c : cases) {
      // A fresh recording driver per case, so statements[2] below belongs to this case alone.
      auto recording = InstallRecordingDriver();
      QTemporaryDir host;
      TDataModule_Library module(host.path());
      module.Database1.SetDriverName("GRAVADOR");
      // Clearing Params drops the design-time DEFAULT COMPANY=1, so only the case decides that
      // parameter.
      module.Database1.Params().clear();
      if (c.defaultCompany)
        module.Database1.Params() << QStringLiteral("DEFAULT COMPANY=%1").arg(c.defaultCompany);
      module.Database1.Open();

      QCOMPARE(recording->Sql(),
               QStringList({QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"%1\"").arg(kRolePassword),
                            "BEGIN NORVA.SET_NLS_PARAMETERS; END;",
                            "BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"}));
      // statements[2] is the SET_EMPRESA call. The parameter is looked up without its colon, and
      // it is bound as Float, not as an integer.
      const db::BoundParam* empresa = recording->statements[2].Param("empresa");
      QVERIFY(empresa);
      QCOMPARE(empresa->type, db::FieldType::Float);
      QCOMPARE(std::get<double>(empresa->value), c.bound);
    }
  }

  void adoptingTheHostConnectionRunsNoStatement() {
    auto recording = InstallRecordingDriver();
    QTemporaryDir host;
    TDataModule_Library module(host.path());
    RecordingConnection hostConnection(recording);
    // No password setting either: adopting needs none.
    ScopedEnvironment noPassword(plugin::kRolePasswordVariable, {});
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    // Adopting a handle counts as connected, yet the recording shows that none of the three
    // statements ran. With both password settings cleared, this also shows that adopting reads
    // neither of them.
    module.Database1.SetHandle(&hostConnection);
    QVERIFY(module.Database1.Connected());
    QVERIFY(recording->statements.empty());
    module.Database1.SetHandle(nullptr);
  }

  void withoutThePasswordSettingConnectingByItselfFails() {
    auto recording = InstallRecordingDriver();
    QTemporaryDir host;
    TDataModule_Library module(host.path());
    module.Database1.SetDriverName("GRAVADOR");
    const LoginEnvironment login;
    ScopedEnvironment noPassword(plugin::kRolePasswordVariable, {});
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    try {
      module.Database1.Open();
      QFAIL("a conexão abriu sem a senha do papel");
    } catch (const plugin::ESettingError& error) {
      // The message names both settings: the file, whose mode must be owner only, and the
      // variable.
      QCOMPARE(QString::fromUtf8(error.what()),
               QString::fromUtf8(
                   "A senha do papel NORVA_USER não está configurada: defina NORVA_ROLE_PASSWORD_FILE "
                   "(um arquivo legível só pelo dono) ou NORVA_ROLE_PASSWORD no ambiente do programa"));
    }
    QVERIFY(!module.Database1.Connected());
    QVERIFY(recording->statements.empty());
  }

  void onTheServerTheModuleSessionGetsRoleAndCompany() {
    ErpDatabaseFile file;
    const LoginEnvironment login;
    QTemporaryDir host;
    TDataModule_Library module(host.path());
    module.Database1.Params() = QStringList{QStringLiteral("SERVER NAME=%1").arg(file.Path()),
                                            "USER NAME=norva", "DEFAULT COMPANY=12"};
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    {
      ScopedEnvironment password(plugin::kRolePasswordVariable, kRolePassword);
      module.Database1.Open();
    }
    db::Query query("Data_Base");
    // The national-language settings read a decimal comma.
    query.SQL().Add("select norva.pkg_norva.get_empresa empresa, to_number('1,5') * 2 tres from dual");
    query.Open();
    QCOMPARE(query.FieldByName("EMPRESA").AsInteger(), 12);
    QCOMPARE(query.FieldByName("TRES").AsFloat(), 3.0);
    query.Close();

    // SetEmpresa changes the company on the same open session, so reopening the query reads 3
    // instead of 12.
    module.SetEmpresa(3);
    query.Open();
    QCOMPARE(query.FieldByName("EMPRESA").AsInteger(), 3);
  }

  void aWrongRolePasswordFailsWithoutShowingIt() {
    ErpDatabaseFile file;
    const LoginEnvironment login;
    QTemporaryDir host;
    TDataModule_Library module(host.path());
    module.Database1.Params() =
        QStringList{QStringLiteral("SERVER NAME=%1").arg(file.Path()), "USER NAME=norva"};
    const QByteArray wrong = "SenhaErrada913";
    ScopedEnvironment password(plugin::kRolePasswordVariable, wrong);
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    try {
      module.Database1.Open();
      QFAIL("a conexão abriu com a senha errada");
    } catch (const db::EDatabaseError& error) {
      // The server's refusal comes through as ORA-01979, and the password text itself must not
      // appear in the message.
      QVERIFY2(error.message().startsWith("ORA-01979"), qPrintable(error.message()));
      QVERIFY(!error.message().contains(QString::fromLatin1(wrong)));
    }
    QVERIFY(!module.Database1.Connected());
  }

  void thePasswordFileMustBeTheOwnersAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("senha");
    struct Case {
      const char* name;
      QByteArray content;
      QFileDevice::Permissions permissions;
      // An empty expected password marks a case that must throw, with errorPart as a piece of the
      // message.
      QString password;  // empty: refused
      QString errorPart;
    };
    const Case cases[] = {
        {"owner only, line break", "segredo\n", kOwnerOnly, "segredo", {}},
        {"owner only, CR LF and more", "segredo\r\noutra linha\n", kOwnerOnly, "segredo", {}},
        {"group can read",
         "segredo\n",
         kOwnerOnly | QFileDevice::ReadGroup,
         {},
         "restrinja o acesso ao dono"},
        {"others can read",
         "segredo\n",
         kOwnerOnly | QFileDevice::ReadOther,
         {},
         "restrinja o acesso ao dono"},
        {"empty", "\n", kOwnerOnly, {}, QString::fromUtf8("está vazio")},
        {"blanks only", "   \n", kOwnerOnly, {}, QString::fromUtf8("só tem espaços")},
        {"double quote", "se\"gredo\n", kOwnerOnly, {}, QString::fromUtf8("aspas duplas")},
    };
    for (const Case& c : cases) {
      writeFile(path, c.content, c.permissions);
      ScopedEnvironment file(plugin::kRolePasswordFileVariable, path.toLocal8Bit());
      // The variable is set to a different value, so a match proves the file is read in preference
      // to it.
      ScopedEnvironment variable(plugin::kRolePasswordVariable, "não-usada");
      if (!c.password.isEmpty()) {
        QCOMPARE(plugin::RolePassword(), c.password);
        continue;
      }
      try {
        plugin::RolePassword();
        QFAIL(c.name);
      } catch (const plugin::ESettingError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(c.errorPart), qPrintable(message));
        // Whatever the refusal, the error message never echoes the file's content.
        QVERIFY(!message.contains("segredo"));
      }
    }
    // A file variable that points at nothing is an error, not an empty password.
    ScopedEnvironment missing(plugin::kRolePasswordFileVariable, dir.filePath("nenhum").toLocal8Bit());
    QVERIFY_THROWS_EXCEPTION(plugin::ESettingError, plugin::RolePassword());
  }

  // A FIFO would block the reader until someone writes; a folder or a device is no file.
  // A symbolic link is followed, and the file it reaches is checked.
  void aSecretFileIsARegularFileReachedThroughLinksOrNothing() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    // The FIFO is created with mode 0600, owner only, so only the file-type check can refuse it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString real = dir.filePath("real");
    writeFile(real, "segredo\n", kOwnerOnly);
    const QString link = dir.filePath("link");
    QVERIFY(QFile::link(real, link));
    const QString openLink = dir.filePath("aberto");
    // A file that others can read, reached only through openLink: the mode check applies to the
    // link's target, not to the link itself.
    const QString shared = dir.filePath("compartilhado");
    writeFile(shared, "segredo\n", kOwnerOnly | QFileDevice::ReadOther);
    QVERIFY(QFile::link(shared, openLink));

    struct Case {
      const char* name;
      QString path;
      QString errorPart;  // empty: read
    };
    const Case cases[] = {
        {"fifo", fifo, QString::fromUtf8("não é um arquivo comum")},
        {"folder", dir.path(), QString::fromUtf8("não é um arquivo comum")},
        {"device", "/dev/zero", QString::fromUtf8("não é um arquivo comum")},
        {"link to a private file", link, {}},
        {"link to a shared file", openLink, QString::fromUtf8("restrinja o acesso ao dono")},
    };
    for (const Case& c : cases) {
      // Only the file variable is set here, so a passing read comes from the file.
      ScopedEnvironment file(plugin::kRolePasswordFileVariable, c.path.toLocal8Bit());
      if (c.errorPart.isEmpty()) {
        QCOMPARE(plugin::RolePassword(), QString("segredo"));
        continue;
      }
      try {
        plugin::RolePassword();
        QFAIL(c.name);
      } catch (const plugin::ESettingError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(c.errorPart), error.what());
      }
    }
  }

  // Quoted as Oracle takes a password, the role statement carries any character but the
  // double quote: blanks, signs, quotes, a leading digit, and ':' that is no parameter.
  void aRolePasswordOfAnyShapeEnablesTheRole() {
    const QString password = QString::fromUtf8("1 senha-com@sinais! 'aspa' :nome ção");
    // The database file is built from the same password that the module then reads from the
    // variable.
    ErpDatabaseFile file(password);
    const LoginEnvironment login;
    QTemporaryDir host;
    TDataModule_Library module(host.path());
    module.Database1.Params() = QStringList{QStringLiteral("SERVER NAME=%1").arg(file.Path())};
    ScopedEnvironment variable(plugin::kRolePasswordVariable, password.toUtf8());
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    module.Database1.Open();
    QVERIFY(module.Database1.Connected());
  }

  // The server, user and password of a log-in of its own: the parameters first, then the
  // settings file, then the environment; whatever is still missing is named.
  void logInSettingsComeFromTheDeployment() {
    QTemporaryDir dir;
    const QString settings = dir.filePath("acesso.ini");
    // The settings file gives a server and a password but no user, so the "file before
    // environment" case still takes its user, maria, from the environment.
    writeFile(settings, "SERVER NAME=/srv/erp.db\nPASSWORD=do-arquivo\n", kOwnerOnly);
    struct Case {
      const char* name;
      QStringList params;
      QByteArray file, server, user, password;
      QStringList expected;  // empty: refused
      QString missing;
    };
    // Traced cases. "environment": all three values come from the variables. "file before
    // environment": the server and password come from the file. "host parameters first": the
    // host's list is kept as is, order and LANGUAGE=2 included, and only PASSWORD=s1 is appended.
    // "nothing": all three settings are named. "no password": only the password is named.
    const Case cases[] = {
        {"environment",
         {},
         {},
         "/srv/a.db",
         "maria",
         "s1",
         {"SERVER NAME=/srv/a.db", "USER NAME=maria", "PASSWORD=s1"},
         {}},
        {"file before environment",
         {},
         settings.toLocal8Bit(),
         "/srv/a.db",
         "maria",
         "s1",
         {"SERVER NAME=/srv/erp.db", "USER NAME=maria", "PASSWORD=do-arquivo"},
         {}},
        {"host parameters first",
         {"SERVER NAME=/srv/host.db", "USER NAME=JOAO", "LANGUAGE=2"},
         {},
         "/srv/a.db",
         "maria",
         "s1",
         {"SERVER NAME=/srv/host.db", "USER NAME=JOAO", "LANGUAGE=2", "PASSWORD=s1"},
         {}},
        {"nothing",
         {},
         {},
         {},
         {},
         {},
         {},
         "servidor (NORVA_SERVER_NAME), usuário (NORVA_USER_NAME), senha (NORVA_PASSWORD)"},
        {"no password",
         {"SERVER NAME=/srv/host.db", "USER NAME=JOAO"},
         {},
         {},
         {},
         {},
         {},
         "falta configurar: senha (NORVA_PASSWORD)"},
    };
    for (const Case& c : cases) {
      ScopedEnvironment file(plugin::kLoginFileVariable, c.file);
      ScopedEnvironment server(plugin::kServerNameVariable, c.server);
      ScopedEnvironment user(plugin::kUserNameVariable, c.user);
      ScopedEnvironment password(plugin::kPasswordVariable, c.password);
      if (!c.expected.isEmpty()) {
        QCOMPARE(plugin::LoginParams(c.params), c.expected);
        continue;
      }
      try {
        plugin::LoginParams(c.params);
        QFAIL(c.name);
      } catch (const plugin::ESettingError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(c.missing), error.what());
      }
    }
  }

  // The password reaches the driver but never stays in the parameter list; a database
  // file that does not exist is reported, never created.
  void aLogInOfItsOwnUsesTheSettingsAndCreatesNoFile() {
    auto recording = InstallRecordingDriver();
    QTemporaryDir host;
    TDataModule_Library module(host.path());
    module.Database1.SetDriverName("GRAVADOR");
    const LoginEnvironment login;
    ScopedEnvironment role(plugin::kRolePasswordVariable, kRolePassword);
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    module.Database1.Open();
    // Exactly one log-in reaches the recording driver, and it carries the environment's password.
    QCOMPARE(recording->logins.size(), size_t(1));
    QVERIFY(recording->logins[0].contains(QStringLiteral("PASSWORD=%1").arg(LoginEnvironment::kPassword)));
    // After Open the parameter list holds no PASSWORD, so the password was passed to the driver
    // only.
    QVERIFY(!module.Database1.HasParam("PASSWORD"));
    module.Database1.Close();

    const QString missing = host.filePath("nao-existe.db");
    module.Database1.SetDriverName("ORACLE");
    module.Database1.Params() = QStringList{QStringLiteral("SERVER NAME=%1").arg(missing)};
    try {
      module.Database1.Open();
      QFAIL("abriu um banco inexistente");
    } catch (const db::EDatabaseError& error) {
      QVERIFY2(error.message().startsWith("ORA-12154"), qPrintable(error.message()));
      QVERIFY2(error.message().contains(missing), qPrintable(error.message()));
    }
    QVERIFY(!QFile::exists(missing));
  }
};

ERP_QT_TEST(DataModuleTest);
#include "DataModuleTest.moc"
