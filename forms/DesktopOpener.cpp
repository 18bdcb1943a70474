#include "forms/DesktopOpener.h"

#include "platform/ui/Application.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace forms {

namespace {

FileOpener& installed() {
  static FileOpener opener;
  return opener;
}

// A desktop that does not answer within this time is taken to have a program.
constexpr int kAnswerMs = 5000;

void openOrFail(const QString& path, QObject& context, const std::function<void()>& onFailure,
                bool hasProgram) {
  if (hasProgram && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
  ui::Dispatch(&context, onFailure);
}

// Asks the desktop's database of default programs (xdg-mime) about the file's type and
// then opens it or reports the failure. A child of the window that asked: the question
// ends with it, its process killed without a word.
class ProgramLookup : public QObject {
 public:
  ProgramLookup(const QString& query, const QString& path, QObject& context, std::function<void()> onFailure)
      : QObject(&context), path_(path), context_(&context), onFailure_(std::move(onFailure)) {
    connect(&process_, &QProcess::finished, this, [this] {
      // Only a clean, empty answer says that no program handles the type.
      conclude(process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0 ||
               !process_.readAllStandardOutput().trimmed().isEmpty());
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart) conclude(true);
    });
    timeout_.setSingleShot(true);
    timeout_.setInterval(kAnswerMs);
    connect(&timeout_, &QTimer::timeout, this, [this] { conclude(true); });
    timeout_.start();
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    process_.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
  }

  ~ProgramLookup() override { stop(); }
  ProgramLookup(const ProgramLookup&) = delete;
  ProgramLookup& operator=(const ProgramLookup&) = delete;

 private:
  void stop() {
    timeout_.stop();
    process_.disconnect(this);
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(1000);
    }
  }

  void conclude(bool hasProgram) {
    if (concluded_) return;
    concluded_ = true;
    stop();
    deleteLater();
    if (context_) openOrFail(path_, *context_, onFailure_, hasProgram);
  }

  const QString path_;
  const QPointer<QObject> context_;
  const std::function<void()> onFailure_;
  QProcess process_;
  QTimer timeout_;
  bool concluded_ = false;
};

}  // namespace

void OpenWithDefaultProgram(const QString& path, QObject& context, std::function<void()> onFailure) {
  if (const FileOpener& opener = installed()) {
    if (!opener(path)) onFailure();
    return;
  }
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) return openOrFail(path, context, onFailure, true);
  new ProgramLookup(query, path, context, std::move(onFailure));  // owned by `context`
}

FileOpener InstallFileOpener(FileOpener opener) { return std::exchange(installed(), std::move(opener)); }

}  // namespace forms
