// dre: the income statement without a screen, for scripts and month-end jobs. It runs
// the report window's own code on the offscreen platform, with the same checks and the
// same six statements, and writes the pages (PDF), the queries' rows (JSON) or the
// statement as a workbook (xlsx).
#include "reports/income_statement/batch/DreOptions.h"
#include "reports/income_statement/batch/DreRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  // The window needs a Qt platform but never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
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
