// The session data module: its components, the translation file, the statements it runs
// when it connects by itself (and not when it adopts the host's connection), SetEmpresa,
// and the role password setting.
#include "platform/db/DatabaseError.h"
#include "platform/ui/ResourceStrings.h"
#include "plugin/RolePassword.h"
#include "plugin/U_Datamodule_Library.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/PluginFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace plugintest;

namespace {

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
  file.close();
  QVERIFY(file.setPermissions(permissions));
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

class DataModuleTest : public QObject {
  Q_OBJECT

 private slots:
  void componentsCarryTheirDesignTimeSettings() {
    QTemporaryDir noTranslation;
    TDataModule_Library module(noTranslation.path());
    QCOMPARE(db::Database::FindDatabase(QStringLiteral("DATA_BASE")), &module.Database1);
    QCOMPARE(module.Database1.DriverName(), QString("ORACLE"));
    QVERIFY(!module.Database1.LoginPrompt());
    QVERIFY(!module.Database1.Connected());
    const QStringList& params = module.Database1.Params();
    QCOMPARE(params.first(), QString("NET PROTOCOL=TNS"));
    QVERIFY(params.contains("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"));
    QVERIFY(params.contains("ENABLE INTEGERS=FALSE"));
    QCOMPARE(module.Database1.ParamValue("DEFAULT COMPANY"), QString("1"));
    for (const char* setting : {"SERVER NAME", "USER NAME", "PASSWORD"})
      QVERIFY(module.Database1.HasParam(setting));

    QCOMPARE(lang::TsiLangDispatcher::Find(TDataModule_Library::kDispatcherName),
             &module.siLangDispatcher_Main);
    QCOMPARE(module.siLangDispatcher_Main.LangNames(), QStringList({"Portuguese", "Spanish", "English"}));
    QCOMPARE(module.siLangDispatcher_Main.ActiveLanguage(), 1);
    QVERIFY(!module.cxLocalizer.Active());
  }

  void theTranslationFileActivatesItsSecondLanguageOrTheOnlyOne() {
    struct Case {
      const char* name;
      QByteArray ini;
      QString expectedYes;
    };
    const Case cases[] = {
        {"two languages", "[Languages]\nCount=2\nName0=Português\nName1=Español\n[Español]\nDialog.Yes=Sí\n",
         QString::fromUtf8("Sí")},
        {"one language, index clamped", "[Languages]\nCount=1\nName0=Español\n[Español]\nDialog.Yes=Sí\n",
         QString::fromUtf8("Sí")},
    };
    for (const Case& c : cases) {
      QTemporaryDir host;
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

  void theTranslationFileLiesBesideTheProcessExecutable() {
    QCOMPARE(TDataModule_Library::HostExecutableDirectory(), QCoreApplication::applicationDirPath());
    QCOMPARE(TDataModule_Library::TranslationFilePath("/opt/erp"),
             QString("/opt/erp/traducaodevexpress.ini"));
  }

  // Role, national-language settings, company: in this order, each on its own.
  void connectingByItselfRunsTheThreeStatementsInOrder() {
    struct Case {
      const char* defaultCompany;  // nullptr: no such parameter
      double bound;
    };
    const Case cases[] = {{"12", 12}, {"", 1}, {nullptr, 1}, {"abc", 1}, {"7,5", 7.5}};
    ScopedEnvironment password(plugin::kRolePasswordVariable, kRolePassword);
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    for (const Case& c : cases) {
      auto recording = InstallRecordingDriver();
      QTemporaryDir host;
      TDataModule_Library module(host.path());
      module.Database1.SetDriverName("GRAVADOR");
      module.Database1.Params().clear();
      if (c.defaultCompany)
        module.Database1.Params() << QStringLiteral("DEFAULT COMPANY=%1").arg(c.defaultCompany);
      module.Database1.Open();

      QCOMPARE(recording->Sql(),
               QStringList({QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY ") + kRolePassword,
                            "BEGIN NORVA.SET_NLS_PARAMETERS; END;",
                            "BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"}));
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
    ScopedEnvironment noPassword(plugin::kRolePasswordVariable, {});
    ScopedEnvironment noFile(plugin::kRolePasswordFileVariable, {});
    try {
      module.Database1.Open();
      QFAIL("a conexão abriu sem a senha do papel");
    } catch (const plugin::ESettingError& error) {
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

    module.SetEmpresa(3);
    query.Open();
    QCOMPARE(query.FieldByName("EMPRESA").AsInteger(), 3);
  }

  void aWrongRolePasswordFailsWithoutShowingIt() {
    ErpDatabaseFile file;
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
    };
    for (const Case& c : cases) {
      writeFile(path, c.content, c.permissions);
      ScopedEnvironment file(plugin::kRolePasswordFileVariable, path.toLocal8Bit());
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
        QVERIFY(message.contains(path));
        QVERIFY(!message.contains("segredo"));
      }
    }
    ScopedEnvironment missing(plugin::kRolePasswordFileVariable, dir.filePath("nenhum").toLocal8Bit());
    QVERIFY_THROWS_EXCEPTION(plugin::ESettingError, plugin::RolePassword());
  }
};

ERP_QT_TEST(DataModuleTest);
#include "DataModuleTest.moc"
