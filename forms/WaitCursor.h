#pragma once
// A window's wait cursor for a scope: set on construction, the default one back on
// destruction (also when the scope ends by an error, and harmless when the window went
// first).
#include <QPointer>
#include <QWidget>

namespace forms {

class WaitCursor {
 public:
  explicit WaitCursor(QWidget& window) : window_(&window) { window.setCursor(Qt::WaitCursor); }
  ~WaitCursor() {
    if (window_) window_->unsetCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace forms
