// The click guard of the print form base: a click that arrives while the report action
// still runs (delivered by a nested event loop) is dropped without a word, the guard is
// free again after an action that raised, and the focused editor loses the focus first.
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Messages.h"
#include "tests/forms/PrintFormFixture.h"
#include "tests/platform/ui/TestMain.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ui;
using printformtest::PrintFormTestForm;
using printformtest::PrintFormUnboundForm;

class PrintFormGuardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  PrintFormTestForm* form_ = nullptr;
  QStringList errors_;

  TSpeedButton* button(const QString& name) const {
    return name == QLatin1String("B_Imprime") ? form_->B_Imprime : form_->B_Visualiza;
  }

 private slots:
  void init() {
    app_ = std::make_unique<TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    form_ = app_->CreateForm<PrintFormTestForm>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    // No editor has the focus: the log holds the actions alone.
    form_->SetActiveControl(nullptr);
    form_->log.clear();
  }

  void cleanup() {
    app_.reset();
    form_ = nullptr;
    errors_.clear();
  }

  void aClickWhileTheActionRunsIsDropped_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Visualiza twice") << "B_Visualiza"
                                     << "B_Visualiza";
    QTest::newRow("Imprime twice") << "B_Imprime"
                                   << "B_Imprime";
    QTest::newRow("Visualiza, then Imprime") << "B_Visualiza"
                                             << "B_Imprime";
    QTest::newRow("Imprime, then Visualiza") << "B_Imprime"
                                             << "B_Visualiza";
  }

  void aClickWhileTheActionRunsIsDropped() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    MessageRecorder recorder;
    QSignalSpy secondClicks(button(second), &QAbstractButton::clicked);
    int clicksWhileRunning = -1;
    // The first action waits in an event loop of its own (as under a preview or a
    // progress window), which delivers the second click.
    form_->action = [&](TObject&) {
      if (form_->Actions() > 1) return;
      QEventLoop loop;
      QTimer::singleShot(0, &loop, [&] {
        QTest::mouseClick(button(second), Qt::LeftButton);
        clicksWhileRunning = static_cast<int>(secondClicks.count());
        loop.quit();
      });
      loop.exec();
    };
    QTest::mouseClick(button(first), Qt::LeftButton);
    QCOMPARE(clicksWhileRunning, 1);
    QCOMPARE(form_->log, QStringList{"B_VisualizaClick:" + first});
    QCOMPARE(recorder.Count(), 0);
    QCOMPARE(errors_, QStringList());

    // Once the action has ended, a click runs it again with its own Sender.
    QTest::mouseClick(button(second), Qt::LeftButton);
    QCOMPARE(form_->Actions(), 2);
    QCOMPARE(form_->log.last(), "B_VisualizaClick:" + second);
  }

  void theNextClickRunsAfterAnActionThatRaised_data() {
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("a failed validation (silent abort)") << true << QStringList();
    QTest::newRow("an error") << false << QStringList{"Falha do teste"};
  }

  void theNextClickRunsAfterAnActionThatRaised() {
    QFETCH(bool, silent);
    QFETCH(QStringList, shown);
    MessageRecorder recorder;
    form_->action = [&](TObject&) {
      if (form_->Actions() > 1) return;
      if (silent) Abort();
      throw std::runtime_error("Falha do teste");
    };
    QTest::mouseClick(form_->B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(form_->B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(form_->B_Imprime, Qt::LeftButton);
    QCOMPARE(form_->log, QStringList({"B_VisualizaClick:B_Visualiza", "B_VisualizaClick:B_Visualiza",
                                      "B_VisualizaClick:B_Imprime"}));
    QCOMPARE(errors_, shown);
    QCOMPARE(recorder.Count(), 0);
  }

  void theFocusedEditorLosesTheFocusBeforeTheAction() {
    form_->Edt_Codigo->SetFocus();
    form_->log.clear();
    QTest::mouseClick(form_->B_Imprime, Qt::LeftButton);
    QCOMPARE(form_->log, QStringList({"Edt_CodigoExit", "B_VisualizaClick:B_Imprime"}));
    QCOMPARE(form_->activeAtAction, nullptr);
  }

  void aButtonWithoutActionIsAnErrorNamingIt() {
    auto* unbound = app_->CreateForm<PrintFormUnboundForm>();
    try {
      unbound->B_Imprime->Click();
      QFAIL("B_Imprime sem ação não falhou");
    } catch (const EInvalidOperation& error) {
      QVERIFY2(QString::fromUtf8(error.what()).contains("B_Imprime"), error.what());
    }
    // The guard was let go: the base's own (empty) preview action runs.
    try {
      unbound->B_Visualiza->Click();
    } catch (const EAbort&) {
      QFAIL("a guarda ficou presa depois do erro");
    }
  }
};

ERP_QT_TEST(PrintFormGuardTest);

#include "PrintFormGuardTest.moc"
