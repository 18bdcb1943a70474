#include "forms/DesktopOpener.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

namespace forms {

namespace {

FileOpener& installed() {
  static FileOpener opener;
  return opener;
}

// The desktop's database of default programs, where there is one to ask: false only
// when it answers that no program handles the type. It answers within a moment; a
// desktop that does not answer in time is taken to have one.
bool desktopHasProgramFor(const QString& path) {
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) return true;
  const QString type = QMimeDatabase().mimeTypeForFile(path).name();
  QProcess process;
  process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(1000);
    return true;
  }
  return process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
         !process.readAllStandardOutput().trimmed().isEmpty();
}

bool openOnDesktop(const QString& path) {
  if (!desktopHasProgramFor(path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

bool OpenWithDefaultProgram(const QString& path) {
  const FileOpener& opener = installed();
  return opener ? opener(path) : openOnDesktop(path);
}

FileOpener InstallFileOpener(FileOpener opener) { return std::exchange(installed(), std::move(opener)); }

}  // namespace forms
