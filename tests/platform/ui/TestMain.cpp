/*
 * Runs every test class registered by ERP_QT_TEST in one process, under a QApplication subclass
 * whose notify catches exceptions thrown from event handlers. Static initializers in the test
 * files fill a function-local list. main runs each class through QTest::qExec, hides any windows
 * it left, and counts one more failure if any exception escaped the event loop. The watchdog and
 * WhenModal let tests that open modal dialogs act on them without blocking.
 */
#include "tests/platform/ui/TestMain.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <exception>

namespace uitest {

namespace {

struct Entry {
  const char* name;
  TestFactory factory;
};

std::vector<Entry>& tests() {
  // A function-local static is built on first use, so registrations made from other files' static
  // initializers do not depend on the order those files are initialized in.
  static std::vector<Entry> all;
  return all;
}

// An exception that reaches Qt's event loop is a bug of the code under test: report it
// and count it, but keep the run going.
class TestApplication : public QApplication {
 public:
  using QApplication::QApplication;
  int escaped = 0;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      ++escaped;
      std::fprintf(stderr, "Exceção atravessou o laço de eventos: %s\n", error.what());
    } catch (...) {
      ++escaped;
      std::fprintf(stderr, "Exceção desconhecida atravessou o laço de eventos\n");
    }
    // Reached only after a caught exception; the event is then reported as not handled.
    return false;
  }
};

}  // namespace

bool RegisterTest(const char* name, TestFactory factory) {
  tests().push_back({name, std::move(factory)});
  return true;
}

ModalWatchdog::ModalWatchdog(int milliseconds) {
  timer_.setInterval(milliseconds);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // Loops to handle stacked modal windows. If close() leaves the same window active, hiding it
    // lets the loop move on instead of retrying it forever.
    while (QWidget* modal = QApplication::activeModalWidget()) {
      fired_ = true;
      modal->close();
      if (QApplication::activeModalWidget() == modal) modal->hide();
    }
  });
  timer_.start();
}

ModalWatchdog::~ModalWatchdog() = default;

void WhenModal(std::function<void(QWidget&)> action) {
  // Queued before the code under test opens its dialog, so it keeps rescheduling itself with zero
  // delay until a modal window is active.
  QTimer::singleShot(0, [action = std::move(action)]() mutable {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      action(*modal);
    } else {
      WhenModal(std::move(action));
    }
  });
}

void HideAllWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) window->hide();
  }
}

}  // namespace uitest

int main(int argc, char** argv) {
  uitest::TestApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("erp-ui-tests"));
  // ERP_TEST_CLASS=Name runs only that test class.
  const QByteArray only = qgetenv("ERP_TEST_CLASS");
  int failures = 0;
  for (const auto& entry : uitest::tests()) {
    if (!only.isEmpty() && only != entry.name) continue;
    std::unique_ptr<QObject> test = entry.factory();
    // qExec results are added up, and main returns 1 for any failure at all.
    failures += QTest::qExec(test.get(), argc, argv);
    uitest::HideAllWindows();
  }
  if (app.escaped > 0) {
    std::fprintf(stderr, "%d exceção(ões) atravessaram o laço de eventos\n", app.escaped);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
