// The screen viewer, headless: generation on request, navigation, zoom, scroll bars and
// printing through the print dialog.
#include "ReportFixture.h"
#include "ReportTestSupport.h"
#include "platform/report/Viewer.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace reporttest;

// Qt Test runs init before and cleanup after each private slot, so every test gets a fresh
// database, report and viewer.
class ViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    data = std::make_unique<TestDatabase>();
    report = std::make_unique<TppReport>();
    UsePlainPage(*report);
    auto& pipeline = report->AddPipeline("rows");
    Table table{{Text("NAME")}, {}};
    // With no header or footer bands, 277 mm of usable height holds 46 rows of 6 mm, so the 100
    // rows need 3 pages (46 + 46 + 8). That is the count the tests expect.
    for (int i = 1; i <= 100; ++i) table.rows.push_back({QStringLiteral("linha %1").arg(i)});
    pipeline.SetQuery(&data->Open("rows", std::move(table)));
    report->SetDataPipeline(&pipeline);
    AddField(report->AddBand(BandKind::Detail, "detail", 6), pipeline, "NAME", 0, 0);
    viewer = std::make_unique<TppViewer>();
    viewer->resize(800, 600);
    viewer->show();
    // The window is exposed before the report is attached, so the client size that the zoom checks
    // compare against belongs to a shown widget.
    QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
    viewer->SetReport(report.get());
  }

  // The objects are released in reverse order of use: the viewer points at the report, and the
  // report's pipeline reads a query owned by the database.
  void cleanup() {
    viewer.reset();
    report.reset();
    data.reset();
  }

  // Nothing is generated when the report is attached; Generate then emits exactly one page change,
  // to page 1.
  void generatesOnlyOnRequestAndShowsTheFirstPage() {
    QCOMPARE(viewer->PageCount(), 0);
    QCOMPARE(viewer->AbsolutePageNo(), 0);
    QSignalSpy pages(viewer.get(), &TppViewer::pageChanged);
    QSignalSpy status(viewer.get(), &TppViewer::statusChanged);
    viewer->Generate();
    QCOMPARE(viewer->PageCount(), 3);
    QCOMPARE(viewer->AbsolutePageNo(), 1);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(viewer->Status(), QStringLiteral("Página 1 de 3"));
    QVERIFY(status.count() >= 2);  // "Gerando página ..." first
    QVERIFY(status.first().first().toString().startsWith("Gerando"));
  }

  // The spy is made after Generate, so the first page change is not counted. All five calls below
  // notify, including the NextPage that stays on page 3, which makes both counts 5.
  void navigatesAndNotifiesEachPageChange() {
    viewer->Generate();
    QSignalSpy pages(viewer.get(), &TppViewer::pageChanged);
    int notified = 0;
    viewer->OnPageChange = [&] { ++notified; };
    viewer->NextPage();
    QCOMPARE(viewer->AbsolutePageNo(), 2);
    viewer->LastPage();
    QCOMPARE(viewer->AbsolutePageNo(), 3);
    viewer->NextPage();  // stays on the last page
    QCOMPARE(viewer->AbsolutePageNo(), 3);
    viewer->PriorPage();
    QCOMPARE(viewer->AbsolutePageNo(), 2);
    viewer->FirstPage();
    QCOMPARE(viewer->AbsolutePageNo(), 1);
    QCOMPARE(pages.count(), 5);
    QCOMPARE(notified, 5);
    QCOMPARE(pages.last().first().toInt(), 1);
    QCOMPARE(viewer->Status(), QStringLiteral("Página 1 de 3"));
  }

  // GotoPage clamps its argument: 99 lands on page 3 and 0 on page 1.
  void gotoPageBeyondTheReportShowsTheLastPage() {
    viewer->Generate();
    QSignalSpy pages(viewer.get(), &TppViewer::pageChanged);
    viewer->GotoPage(99);
    QCOMPARE(viewer->AbsolutePageNo(), 3);
    QCOMPARE(pages.last().first().toInt(), 3);
    viewer->GotoPage(0);
    QCOMPARE(viewer->AbsolutePageNo(), 1);
  }

  void zoomSettings() {
    viewer->Generate();
    QCOMPARE(viewer->GetZoomSetting(), ZoomSetting::PageWidth);
    // The page width in pixels is 210 mm at the current scale plus the dead space on both sides.
    // PageWidth zoom must fit it within the client and leave less than 40 pixels unused.
    const int pageWidthPixels = qRound(210 * viewer->PixelsPerMm()) + 2 * TppViewer::kDeadSpace;
    QVERIFY(pageWidthPixels <= viewer->ClientWidth());
    QVERIFY(pageWidthPixels >= viewer->ClientWidth() - 40);
    QVERIFY(viewer->VertScrollBar()->maximum() > 0);

    // Whole-page zoom fits the full 297 mm height, so neither scroll bar has any range.
    viewer->SetZoomSetting(ZoomSetting::WholePage);
    QCOMPARE(viewer->VertScrollBar()->maximum(), 0);
    QCOMPARE(viewer->HorzScrollBar()->maximum(), 0);
    QVERIFY(qRound(297 * viewer->PixelsPerMm()) + 2 * TppViewer::kDeadSpace <= viewer->ClientHeight());

    viewer->SetZoomPercentage(100);
    QCOMPARE(viewer->GetZoomSetting(), ZoomSetting::Percentage);
    QCOMPARE(viewer->ZoomPercentage(), 100);
    // At 100 percent one millimetre is the logical DPI divided by 25.4; at 96 dpi that is about
    // 3.78 pixels.
    QVERIFY(qAbs(viewer->PixelsPerMm() - viewer->logicalDpiX() / 25.4) < 1e-9);
    viewer->SetZoomPercentage(50);
    QCOMPARE(viewer->ZoomPercentage(), 50);
    QCOMPARE(viewer->AbsolutePageNo(), 1);  // zooming keeps the page
  }

  void scrollBarsExposePositionRangeLineStepAndClientHeight() {
    viewer->Generate();
    QCOMPARE(viewer->VertPosition(), 0);
    QCOMPARE(viewer->LineStep(), TppViewer::kLineStep);
    // The scroll bar maximum is the content range minus the visible height, so setting the
    // position to that difference reaches the bottom exactly.
    QCOMPARE(viewer->VertRange() - viewer->ClientHeight(), viewer->VertScrollBar()->maximum());
    viewer->SetVertPosition(viewer->VertRange() - viewer->ClientHeight());
    QCOMPARE(viewer->VertPosition(), viewer->VertScrollBar()->maximum());
    viewer->SetVertPosition(viewer->VertPosition() - 10 * viewer->LineStep());
    QCOMPARE(viewer->VertPosition(), viewer->VertScrollBar()->maximum() - 10 * TppViewer::kLineStep);
    // At 200 percent the page is wider than the client, so a horizontal position of one line step
    // is not clamped back to 0.
    viewer->SetZoomPercentage(200);
    QVERIFY(viewer->HorzRange() > viewer->ClientWidth());
    viewer->SetHorzPosition(viewer->LineStep());
    QCOMPARE(viewer->HorzPosition(), TppViewer::kLineStep);
  }

  void screenDevicePrintShowsThePagesInAPreview() {
    report->SetDeviceType(DeviceType::Screen);
    int shownPages = -1;
    // A zero-delay timer fires inside the modal loop that Print opens. It reads the page count of
    // the viewer inside the modal and closes it; shownPages stays -1 if no modal appears.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (auto* shown = modal->findChild<TppViewer*>()) shownPages = shown->PageCount();
      modal->close();
    });
    report->Print();
    QCOMPARE(shownPages, 3);
  }

  void pdfDeviceWithTheDialogWritesTheReportFile() {
    QTemporaryDir dir;
    report->SetDeviceType(DeviceType::PDFFile);
    report->SetTextFileName(dir.filePath("relatorio.pdf"));
    // The print dialog is accepted unchanged, and the PDF has to appear at the TextFileName set
    // above. QTemporaryDir deletes it when the test ends.
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    report->Print();
    QVERIFY(QFile::exists(dir.filePath("relatorio.pdf")));
  }

  void printsThroughTheDialogToTheFileChosenThere() {
    QTemporaryDir dir;
    const QString path = dir.filePath("impresso.pdf");
    report->SetAllowPrintToFile(true);
    bool answered = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The dialog's printer list and file name box are found by object name. answered is set only
      // if both exist, and the dialog is accepted either way.
      auto* printers = dialog->findChild<QComboBox*>("printers");
      auto* fileName = dialog->findChild<QLineEdit*>("filename");
      if (printers && fileName) {
        printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
        fileName->setText(path);
        answered = true;
      }
      dialog->accept();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the dialog is never answered, the watchdog closes any open modal after 20 seconds so
    // Print returns instead of hanging the run.
    connect(&watchdog, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    watchdog.start(20000);
    viewer->Print();
    QVERIFY(answered);
    QVERIFY(QFile::exists(path));
    QProcess text;
    // pdftotext has to be on the PATH. Finding the last row, "linha 100", shows that all three
    // pages reached the file.
    text.start("pdftotext", {path, "-"});
    QVERIFY(text.waitForFinished());
    QVERIFY(text.readAllStandardOutput().contains("linha 100"));
  }

 private:
  std::unique_ptr<TestDatabase> data;
  std::unique_ptr<TppReport> report;
  std::unique_ptr<TppViewer> viewer;
};

int main(int argc, char** argv) {
  // The offscreen platform is used unless one is already chosen, so the widget tests run without a
  // display. The QApplication has to exist before any widget is built.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ViewerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ViewerTest.moc"
