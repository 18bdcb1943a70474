#pragma once
// The main of the widget tests: an application that catches exceptions in notify (so a
// failure shows up as a failed test instead of an abort), and a registry of the test
// classes each file adds with ERP_QT_TEST.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace uitest {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

bool RegisterTest(const char* name, TestFactory factory);

// Closes every modal window still open after `milliseconds`, so a test that left one
// open fails instead of hanging. Lives for a scope.
class ModalWatchdog {
 public:
  explicit ModalWatchdog(int milliseconds = 5000);
  ~ModalWatchdog();
  ModalWatchdog(const ModalWatchdog&) = delete;
  ModalWatchdog& operator=(const ModalWatchdog&) = delete;
  bool Fired() const { return fired_; }

 private:
  QTimer timer_;
  bool fired_ = false;
};

// Runs `action` on the modal window once it is open (zero-delay timer, retried until a
// modal window exists).
void WhenModal(std::function<void(QWidget&)> action);

// Closes and deletes nothing: hides every top-level window left by a test.
void HideAllWindows();

}  // namespace uitest

#define ERP_QT_TEST(Class) \
  static const bool registered##Class = uitest::RegisterTest(#Class, [] { return std::make_unique<Class>(); })
