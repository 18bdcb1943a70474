// dre: the income statement without a screen, for scripts and month-end jobs. It runs
// the report window's own code on the offscreen platform, with the same checks and the
// same six statements, and writes the pages (PDF), the queries' rows (JSON) or the
// statement as a workbook (xlsx).
#include "reports/income_statement/batch/DreOptions.h"
#include "reports/income_statement/batch/DreRun.h"

#include "platform/db/sqlite/FileName.h"

#include <unistd.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

// Cron and service runs have no XDG_RUNTIME_DIR, and the offscreen platform needs none;
// Qt's note about it would be on every run's error stream. Every other note passes.
void dropRuntimeDirNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
  if (type == QtFatalMsg) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  // The window needs a Qt platform but never a display, whatever platform the environment
  // names: one with no display there aborts the run, and vnc would open a port to it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(dropRuntimeDirNote);

  QStringList args;
  // Paths are the file system's bytes, whatever the locale says.
  for (int i = 1; i < argc; ++i) args << db::sqlite::DecodeFileName(QByteArray(argv[i]));
  income_statement::DreOptions options;
  try {
    options = income_statement::ParseDreOptions(args);
  } catch (const income_statement::EDreUsage& error) {
    std::fprintf(stderr, "dre: %s\n(dre --help mostra as opções)\n", error.what());
    return income_statement::kDreCheckFailed;
  }
  if (options.help) {
    std::fputs(income_statement::DreUsage().toLocal8Bit().constData(), stdout);
    return income_statement::kDreOk;
  }
  return income_statement::RunDre(options, stderr, ::isatty(STDERR_FILENO) == 1);
}
