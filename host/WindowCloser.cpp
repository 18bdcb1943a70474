/*
 * An application-wide event filter restarts a repeating timer each time a top-level window other
 * than the host's own is shown. Each tick closes the plug-in's open windows. When none are open,
 * the tick closes the host's window instead.
 */
#include "host/WindowCloser.h"

#include <QApplication>
#include <QEvent>
#include <utility>

namespace host {

WindowCloser::WindowCloser(int delayMs, std::function<void(const QString&)> trace)
    : trace_(std::move(trace)) {
  timer_.setInterval(delayMs);
  connect(&timer_, &QTimer::timeout, this, &WindowCloser::tick);
  qApp->installEventFilter(this);
}

WindowCloser::~WindowCloser() { qApp->removeEventFilter(this); }

bool WindowCloser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    const auto* widget = static_cast<const QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    // A popup or tooltip belongs to a window already counted.
    if (widget->isWindow() && widget != mainWindow_ && type != Qt::Popup && type != Qt::ToolTip)
      timer_.start();
  }
  return QObject::eventFilter(watched, event);
}

bool WindowCloser::closePluginWindows() {
  const auto tell = [this](const QWidget* window) {
    if (trace_) trace_(QStringLiteral("Janela fechada: %1").arg(window->windowTitle()));
  };
  bool closed = false;
  // Closes modal windows from the innermost outwards. hide handles a window that refuses close, so
  // the loop does not spin on it.
  while (QWidget* modal = QApplication::activeModalWidget()) {
    tell(modal);
    modal->close();
    if (QApplication::activeModalWidget() == modal) modal->hide();
    closed = true;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == mainWindow_ || !window->isVisible()) continue;
    tell(window);
    window->close();
    closed = true;
  }
  return closed;
}

void WindowCloser::tick() {
  // The timer keeps repeating: with a 500 ms delay and no further shows, one tick closes the
  // plug-in's windows and the next, 500 ms later, closes the host.
  if (!closePluginWindows() && mainWindow_) mainWindow_->close();
}

}  // namespace host
