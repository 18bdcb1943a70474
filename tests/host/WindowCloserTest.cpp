// The host's closer of --close-after-ms: each window of the plug-in is closed only after
// its own show event, however late it comes, and the host's window last.
#include "host/WindowCloser.h"
#include "tests/platform/ui/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

class WindowCloserTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { uitest::HideAllWindows(); }

  void eachWindowIsClosedAfterItsOwnShowAndTheHostLast() {
    struct Case {
      const char* name;
      bool modal;
      QStringList steps;
    };
    const Case cases[] = {
        {"modal", true, {"Janela fechada: Relatório", "retornou"}},
        {"non-modal", false, {"retornou", "Janela fechada: Relatório"}},
    };
    for (const Case& c : cases) {
      QStringList steps;
      host::WindowCloser closer(0, [&steps](const QString& step) { steps << step; });
      QWidget host;
      host.setWindowTitle("ERP");
      closer.SetMainWindow(&host);
      host.show();
      // However long the report takes to appear, nothing is closed before it shows.
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
      QVERIFY2(host.isVisible() && steps.isEmpty(), c.name);

      uitest::ModalWatchdog watchdog;
      QDialog report;
      report.setWindowTitle("Relatório");
      if (c.modal) {
        report.exec();
      } else {
        report.show();
      }
      steps << "retornou";
      closer.Start();
      QTRY_VERIFY2(!report.isVisible() && !host.isVisible(), c.name);
      QCOMPARE(steps, c.steps);
      QVERIFY(!watchdog.Fired());
    }
  }

  // A message box of the hand-over comes before the host's window exists.
  void aWindowShownBeforeTheHostsIsClosedAlone() {
    QStringList steps;
    host::WindowCloser closer(0, [&steps](const QString& step) { steps << step; });
    uitest::ModalWatchdog watchdog;
    QDialog message;
    message.setWindowTitle("Aviso");
    message.exec();
    QCOMPARE(steps, QStringList{"Janela fechada: Aviso"});
    QVERIFY(!watchdog.Fired());
  }
};

ERP_QT_TEST(WindowCloserTest);
#include "WindowCloserTest.moc"
