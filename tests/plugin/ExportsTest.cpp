// The real plug-in library, loaded with dlopen into this process as a host loads it:
// start-up on load, the three undecorated exports in their order, errors kept inside
// the exports, and unloading.
#include "platform/db/Database.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/Messages.h"
#include "plugin/Exports.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/PluginFixture.h"

#include <dlfcn.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace plugintest;

namespace {

QString libraryPath() { return QDir(QCoreApplication::applicationDirPath()).filePath(kPluginLibraryName); }

QWidget* topLevel(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name) return window;
  }
  return nullptr;
}

// dlopen / dlclose for a scope, with the exports resolved by their plain names.
class LoadedPlugin {
 public:
  LoadedPlugin() : handle_(dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) return;
    DBSync = reinterpret_cast<DBSyncFunction>(dlsym(handle_, "DBSync"));
    ExForm = reinterpret_cast<ExFormFunction>(dlsym(handle_, "Ex_F_RDemonstrativoResultadoExercicio"));
    LibExit = reinterpret_cast<LibExitFunction>(dlsym(handle_, "LibExit"));
  }
  ~LoadedPlugin() { Unload(); }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  bool Loaded() const { return handle_ && DBSync && ExForm && LibExit; }
  void Unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
  }

  DBSyncFunction DBSync = nullptr;
  ExFormFunction ExForm = nullptr;
  LibExitFunction LibExit = nullptr;

 private:
  void* handle_;
};

bool stillLoaded() {
  void* handle = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

}  // namespace

class ExportsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { uitest::HideAllWindows(); }

  void aHostLoadsSyncsShowsTheReportAndUnloads() {
    ErpDatabaseFile file;
    HostConnection host(file.Path());
    host.GrantCompany(1);
    host.WriteSessionRow("*BDE*LANGUAGE", "3", 1);
    ui::MessageRecorder messages;

    auto plugin = std::make_unique<LoadedPlugin>();
    QVERIFY2(plugin->Loaded(), dlerror());
    // Start-up ran on load: the hidden start-up windows exist.
    for (const char* name : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                             "F_PesquisaGlobal5Report", "F_Erro"}) {
      QVERIFY2(topLevel(name), name);
      QVERIFY(!topLevel(name)->isVisible());
    }

    plugin->DBSync(0, host.Handle(), 0);
    QCOMPARE(host.Count("select count(*) from norva.norva_session"), 0);
    {
      uitest::ModalWatchdog watchdog;
      ModalCloser closer;
      plugin->ExForm(0, 1);
      QCOMPARE(closer.Titles(), QStringList{QString::fromUtf8("Demonstrativo do Resultado do Exercício")});
      QVERIFY(!closer.Windows()[0]);  // freed once closed
    }
    // Only the low byte says modal: 0x100 is non-modal.
    plugin->ExForm(0, 0x100);
    QPointer<QWidget> nonModal = topLevel("F_RDemonstrativoResultadoExercicio");
    QVERIFY(nonModal && nonModal->isVisible());
    QCOMPARE(messages.Count(), 0);

    plugin->LibExit();
    QVERIFY(!topLevel("F_Erro"));
    QVERIFY(nonModal);  // the non-modal window lives until the library goes
    plugin.reset();
    QVERIFY(!nonModal);
    QVERIFY(!stillLoaded());
  }

  // The module keeps its own format settings and database aliases, as a library built on
  // its own would: the host's stay as the host set them, from load to unload.
  void theHostKeepsItsOwnSettingsAndAliases() {
    const sys::TFormatSettings saved = sys::FormatSettings();
    sys::FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    sys::FormatSettings().DecimalSeparator = QLatin1Char('.');
    sys::FormatSettings().ThousandSeparator = QLatin1Char(',');
    const auto unchanged = [](const char* when) {
      QVERIFY2(sys::FormatSettings().ShortDateFormat == QStringLiteral("yyyy-mm-dd"), when);
      QVERIFY2(sys::FormatSettings().DecimalSeparator == QLatin1Char('.'), when);
      QVERIFY2(sys::FormatSettings().ThousandSeparator == QLatin1Char(','), when);
    };
    {
      ErpDatabaseFile file;
      HostConnection host(file.Path());
      host.GrantCompany(1);
      db::Database own(QStringLiteral("Data_Base"));
      ui::MessageRecorder messages;
      {
        LoadedPlugin plugin;
        QVERIFY2(plugin.Loaded(), dlerror());
        unchanged("after dlopen");
        QCOMPARE(db::Database::FindDatabase(QStringLiteral("Data_Base")), &own);
        plugin.DBSync(0, host.Handle(), 0);
        unchanged("after DBSync");
        {
          uitest::ModalWatchdog watchdog;
          ModalCloser closer;
          plugin.ExForm(0, 1);
          QCOMPARE(closer.Titles().size(), 1);
        }
        unchanged("after the report");
        QCOMPARE(messages.Count(), 0);
        plugin.LibExit();
        unchanged("after LibExit");
        QCOMPARE(db::Database::FindDatabase(QStringLiteral("Data_Base")), &own);
      }
      unchanged("after dlclose");
      QCOMPARE(db::Database::FindDatabase(QStringLiteral("Data_Base")), &own);
    }
    sys::FormatSettings() = saved;
  }

  void errorsInsideAnExportNeverReachTheHost() {
    ui::MessageRecorder messages;
    {
      LoadedPlugin plugin;
      QVERIFY2(plugin.Loaded(), dlerror());
      // Before DBSync the clock query tries to log in with the design-time parameters.
      try {
        plugin.ExForm(0, 1);
      } catch (...) {
        QFAIL("uma exceção saiu da exportação");
      }
      QCOMPARE(messages.Count(), 1);
      QCOMPARE(messages.Last().type, ui::mtError);
      QVERIFY(!topLevel("F_RDemonstrativoResultadoExercicio"));

      plugin.LibExit();
      plugin.DBSync(0, nullptr, 0);
      QCOMPARE(messages.Count(), 2);
      QCOMPARE(messages.Last().text, QString::fromUtf8("O módulo já foi finalizado (LibExit)"));
    }
    QVERIFY(!stillLoaded());
  }
};

ERP_QT_TEST(ExportsTest);
#include "ExportsTest.moc"
