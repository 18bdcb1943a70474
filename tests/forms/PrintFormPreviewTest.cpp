// Preview of the print form base: the report shows in a new preview window (F_Preview)
// that is released once it closes, also when the report or the preview raised.
#include "forms/U_Preview.h"
#include "forms/U_PreviewViewer.h"
#include "platform/report/Report.h"
#include "platform/report/TextElements.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "tests/forms/PrintFormFixture.h"
#include "tests/platform/ui/TestMain.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace ui;

namespace {

// Set as the title label's caption in init and then searched for among the drawn texts, so the
// test can tell whether the report was generated.
constexpr char kTitle[] = "Relatório de teste";

// The texts drawn on the pages the viewer holds.
QStringList pageTexts(const report::TppViewer& viewer) {
  // Empty when the viewer holds no pages; otherwise the text of every text run on every page, in
  // order, with all other drawing commands skipped.
  QStringList texts;
  if (!viewer.Pages()) return texts;
  for (const report::Page& page : viewer.Pages()->pages) {
    for (const report::DrawCommand& command : page.commands) {
      if (const auto* run = std::get_if<report::TextRun>(&command)) texts << run->text;
    }
  }
  return texts;
}

// Shows a preview window that is about to be shown modally, so that showing it modally
// fails: the preview raises from inside Execute.
class ShowBeforeModal : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* preview = qobject_cast<TF_Preview*>(watched);
    // Acts only on a window-state change of a preview that is still hidden; once the preview is
    // shown, isVisible is true and the filter does nothing more for it. Returning false lets the
    // event reach the preview as usual.
    if (preview && event->type() == QEvent::WindowStateChange && !preview->isVisible()) {
      shown = preview;
      preview->show();
    }
    return false;
  }
  // Guarded pointer: it becomes null when the preview is deleted, which the test uses to check
  // that the preview was released.
  QPointer<TF_Preview> shown;
};

}  // namespace

class PrintFormPreviewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  std::unique_ptr<report::TppReport> report_;
  TF_Print_Form5* form_ = nullptr;
  QStringList errors_;

 private slots:
  void init() {
    app_ = std::make_unique<TApplication>();
    // Errors the application would report are collected as texts instead, so the test can compare
    // them.
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    form_ = app_->CreateForm<TF_Print_Form5>();
    report_ = std::make_unique<report::TppReport>();
    report_->SetUnits(report::Units::Millimeters);
    auto& title = report_->AddBand(report::BandKind::Title, "titulo", 10).Add<report::TppLabel>("L_Titulo");
    title.SetCaption(QString::fromUtf8(kTitle));
    title.SetBoundsMm(0, 0, 80, 6);
  }

  void cleanup() {
    app_.reset();
    report_.reset();
    errors_.clear();
    uitest::HideAllWindows();
  }

  void theReportShowsInAPreviewThatIsReleased_data() {
    QTest::addColumn<bool>("reportFails");
    QTest::newRow("closed by the user") << false;
    QTest::newRow("the report raised in the preview") << true;
  }

  void theReportShowsInAPreviewThatIsReleased() {
    QFETCH(bool, reportFails);
    if (reportFails) report_->BeforePrint = [] { throw std::runtime_error("Falha no relatório"); };
    // The form count is taken before previewing, so the end of the test can check that the preview
    // window left no form behind.
    const int formsBefore = app_->FormCount();
    uitest::ModalWatchdog watchdog;
    QPointer<TF_Preview> preview;
    bool wasF_Preview = false;
    bool generatedOrFailed = false;
    QStringList texts;
    // Runs while a modal window is up. It ignores modals that are not previews, checks that this
    // one is the global F_Preview, waits until the preview has executed or an error has been
    // collected, reads the drawn texts and closes the preview with its exit button.
    uitest::WhenModal([&](QWidget& modal) {
      preview = qobject_cast<TF_Preview*>(&modal);
      if (!preview) return;
      wasF_Preview = preview == F_Preview;
      generatedOrFailed = QTest::qWaitFor([&] { return preview->Executed || !errors_.isEmpty(); });
      texts = pageTexts(*preview->ppViewer1);
      QTest::mouseClick(preview->B_Sair, Qt::LeftButton);
    });
    // The checks below rely on this call returning only after the callback has closed the preview.
    form_->Preview(form_->B_Visualiza, *report_);

    QVERIFY(!watchdog.Fired());
    QVERIFY(wasF_Preview);
    QVERIFY(generatedOrFailed);
    QCOMPARE(texts.contains(QString::fromUtf8(kTitle)), !reportFails);
    QCOMPARE(errors_, reportFails ? QStringList{QString::fromUtf8("Falha no relatório")} : QStringList());
    // Pending events are processed first, so the release of the closed preview has happened before
    // the guarded pointer, the global and the form count are checked.
    TApplication::ProcessMessages();
    QVERIFY(preview.isNull());
    QCOMPARE(F_Preview, nullptr);
    QCOMPARE(app_->FormCount(), formsBefore);
  }

  void aPreviewThatRaisedIsReleasedToo() {
    const int formsBefore = app_->FormCount();
    uitest::ModalWatchdog watchdog;
    ShowBeforeModal filter;
    qApp->installEventFilter(&filter);
    // The event filter shows the preview before it is shown modally, so Preview raises; the filter
    // is installed for the whole application only around this call.
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form_->Preview(form_->B_Visualiza, *report_));
    qApp->removeEventFilter(&filter);
    QVERIFY(!watchdog.Fired());
    QVERIFY(filter.shown);
    QCOMPARE(F_Preview, nullptr);
    TApplication::ProcessMessages();
    QVERIFY(filter.shown.isNull());
    QCOMPARE(app_->FormCount(), formsBefore);
  }

  void aWindowOutsideTheApplicationCannotPreview() {
    // A form made directly, not through the application, is refused a preview, and no preview
    // window is left in the global.
    TF_Print_Form5 orphan;
    orphan.Initialize();
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, orphan.Preview(&orphan, *report_));
    QCOMPARE(F_Preview, nullptr);
  }
};

ERP_QT_TEST(PrintFormPreviewTest);

#include "PrintFormPreviewTest.moc"
