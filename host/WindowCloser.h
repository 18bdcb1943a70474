#pragma once
// The host's --close-after-ms: closes every window of the plug-in a set delay after a
// window was shown, then the host once nothing of the plug-in is left open. The delay
// counts from the windows' own show events (and from Start), never from the start of
// the program, so a slow start cannot close the host before the plug-in's window has
// appeared.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace host {

class WindowCloser : public QObject {
 public:
  // trace: where each closed window is told (may be empty).
  WindowCloser(int delayMs, std::function<void(const QString&)> trace);
  ~WindowCloser() override;
  WindowCloser(const WindowCloser&) = delete;
  WindowCloser& operator=(const WindowCloser&) = delete;

  // The host's own window: never counted as the plug-in's, closed last. Null until it
  // exists (a message box of DBSync comes before it).
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  // Counts the delay from now: for the host's window when the plug-in shows nothing.
  void Start() { timer_.start(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Closes the plug-in's open windows, telling which; true when there was one.
  bool closePluginWindows();
  void tick();

  QTimer timer_;
  QPointer<QWidget> mainWindow_;
  std::function<void(const QString&)> trace_;
};

}  // namespace host
