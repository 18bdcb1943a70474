#pragma once
// A long action of a window under way: the wait cursor over the window for the whole
// scope, and once the action has taken more than a second, the step being run after the
// window's caption ("Demonstrativo ... - Despesas por conta"), painted at once since the
// action holds the GUI thread. The caption comes back when the scope ends, also by an
// error. Short actions never process events, so they behave exactly as without it.
#include "forms/WaitCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace forms {

class RunProgress {
 public:
  explicit RunProgress(QWidget& window) : window_(&window), caption_(window.windowTitle()), cursor_(window) {
    started_.start();
  }
  ~RunProgress() {
    if (window_ && shown_) window_->setWindowTitle(caption_);
  }
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  void Step(const QString& text) {
    if (!window_ || started_.elapsed() < kQuietMs) return;
    window_->setWindowTitle(caption_ + QStringLiteral(" - ") + text);
    shown_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

 private:
  static constexpr qint64 kQuietMs = 1000;
  QPointer<QWidget> window_;
  QString caption_;
  WaitCursor cursor_;
  QElapsedTimer started_;
  bool shown_ = false;
};

}  // namespace forms
