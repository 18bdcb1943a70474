// erp-host: the stand-in of the ERP's desktop application. It opens the ERP database,
// hands its connection and parameters to the income statement plug-in, offers the
// report in its menu, and unloads the plug-in when it closes.
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/HostWindow.h"
#include "host/PluginLibrary.h"
#include "host/SystemUser.h"
#include "host/WindowCloser.h"
#include "platform/db/sqlite/FileName.h"
#include "platform/db/sqlite/OracleErrors.h"

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

void printLine(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

int run(QApplication& application, const host::HostOptions& options) {
  const auto trace = [&options](const QString& step) {
    if (options.trace) printLine(stdout, step);
  };
  const QString binDir = QCoreApplication::applicationDirPath();

  QString databaseFile = options.database;
  if (databaseFile.isEmpty()) {
    databaseFile = host::DefaultDatabasePath(binDir);
    if (host::EnsureDemoDatabase(databaseFile))
      trace(QStringLiteral("Banco de demonstração criado: %1").arg(databaseFile));
  }
  host::HostSession session({databaseFile, host::SystemUserName(), options.language, options.company});
  session.WriteSessionParameters();
  trace(QStringLiteral("Conectado a %1").arg(databaseFile));

  // Watching before the hand-over: DBSync itself may show a message box.
  std::unique_ptr<host::WindowCloser> closer;
  if (options.closeAfterMs) closer = std::make_unique<host::WindowCloser>(*options.closeAfterMs, trace);

  auto plugin =
      std::make_unique<host::PluginLibrary>(QDir(binDir).filePath(QLatin1String(kPluginLibraryName)));
  trace(QStringLiteral("Módulo carregado: %1").arg(plugin->Path()));
  plugin->DBSync(0, session.Handle(), 0);
  trace(QStringLiteral("DBSync"));

  int status = 0;
  {
    host::HostWindow window(*plugin, options.modal,
                            QStringLiteral("Banco de dados: %1\nEmpresa: %2\n\nRelatórios > %3")
                                .arg(QDir::toNativeSeparators(databaseFile))
                                .arg(options.company)
                                .arg(QString::fromUtf8(host::HostWindow::kReportEntry)),
                            trace);
    if (closer) closer->SetMainWindow(&window);
    window.show();
    // The host's window is closed the delay after the report returns (its own window
    // counts from its show), or after the start when no report is opened.
    const auto startCloser = [&closer] {
      if (closer) closer->Start();
    };
    if (options.openReport) {
      QTimer::singleShot(0, &window, [&window, startCloser] {
        window.OpenReport();
        startCloser();
      });
    } else {
      startCloser();
    }
    status = application.exec();
  }
  closer.reset();

  plugin->LibExit();
  trace(QStringLiteral("LibExit"));
  plugin.reset();
  trace(QStringLiteral("Módulo descarregado"));
  return status;
}

}  // namespace

// Qt ends the process (abort) when the platform cannot reach its display: while the
// application starts, that becomes a message and a plain failure.
void refuseUnreachableDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return;
  }
  printLine(stderr,
            QStringLiteral("erp-host: não foi possível abrir a tela (DISPLAY=%1, QT_QPA_PLATFORM=%2). O "
                           "programa precisa de uma tela: rode numa sessão gráfica que esteja "
                           "acessível, ou defina QT_QPA_PLATFORM=offscreen.")
                .arg(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("QT_QPA_PLATFORM")));
  ::_exit(kFailed);
}

int main(int argc, char** argv) {
  host::HostOptions options;
  try {
    QStringList args;
    // Paths are the file system's bytes, whatever the locale says.
    for (int i = 1; i < argc; ++i) args << db::sqlite::DecodeFileName(QByteArray(argv[i]));
    options = host::ParseHostOptions(args);
  } catch (const host::EUsageError& error) {
    std::fprintf(stderr, "erp-host: %s\n\n", error.what());
    printLine(stderr, host::HostUsage());
    return kUsageError;
  }
  if (options.help) {
    printLine(stdout, host::HostUsage());
    return 0;
  }
  if (!host::DisplayAvailable(QProcessEnvironment::systemEnvironment())) {
    printLine(stderr, QStringLiteral("erp-host: não há tela disponível para mostrar as janelas (DISPLAY e "
                                     "WAYLAND_DISPLAY estão vazias). Rode numa sessão gráfica, ou defina "
                                     "QT_QPA_PLATFORM (por exemplo, QT_QPA_PLATFORM=offscreen)."));
    return kFailed;
  }

  const QtMessageHandler previousHandler = qInstallMessageHandler(refuseUnreachableDisplay);
  QApplication application(argc, argv);
  qInstallMessageHandler(previousHandler);
  application.setApplicationName(QStringLiteral("erp-host"));
  try {
    return run(application, options);
  } catch (const std::exception& error) {
    // The connection's messages about its file speak of the driver's setting; the user
    // names the file with --database.
    const QString message =
        db::sqlite::NamedByOption(QString::fromUtf8(error.what()), QStringLiteral("--database"));
    printLine(stderr, QStringLiteral("erp-host: %1").arg(message));
    if (!options.closeAfterMs) QMessageBox::critical(nullptr, QStringLiteral("Erro"), message);
    return kFailed;
  }
}
