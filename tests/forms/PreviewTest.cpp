// TF_Preview over a small in-memory report of four pages: generation when the page box
// first takes the focus, the page box and its keys, the page buttons, the zoom list, the
// popup shortcuts and Execute's modal showing.
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "forms/U_PreviewViewer.h"
#include "platform/ui/Application.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/platform/ui/TestMain.h"

#include <QApplication>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <stdexcept>

using namespace ui;
using report::ZoomSetting;

namespace {

// The page count the fixture's 150 rows of 6 mm are expected to make; pageButtons_data and the
// status caption check also spell out 4, so a change to the rows or band height must update them
// together.
constexpr int kPages = 4;

// One text field per detail row: 150 rows of 6 mm on A4 make four pages.
class PreviewReport {
 public:
  // Builds a one-band report: a text column NAME filled with 150 rows "linha 1" to "linha 150",
  // fed through the pipeline "rows" into a 6-high detail field at 0,0.
  PreviewReport() {
    reporttest::UsePlainPage(report);
    auto& pipeline = report.AddPipeline("rows");
    reporttest::Table table{{reporttest::Text("NAME")}, {}};
    for (int i = 1; i <= 150; ++i) table.rows.push_back({QStringLiteral("linha %1").arg(i)});
    // The pipeline keeps a pointer to the query that data.Open returns, so data must outlive
    // report; declaring data before report makes it destroyed after report.
    pipeline.SetQuery(&data.Open("rows", std::move(table)));
    report.SetDataPipeline(&pipeline);
    reporttest::AddField(report.AddBand(report::BandKind::Detail, "detail", 6), pipeline, "NAME", 0, 0);
    // Runs on every generation, so runs counts generations; this is how tests tell a new
    // generation apart from a mere re-show or zoom change.
    report.BeforePrint = [this] {
      ++runs;
      if (failure) throw std::runtime_error("falha do relatório");
    };
  }

  reporttest::TestDatabase data;
  report::TppReport report;
  // Expected to be 1 after one showing however often the page box regains focus, and 2 after two
  // Execute calls.
  int runs = 0;
  // Set before showing to make the next generation throw, so the error path into OnException can
  // be checked.
  bool failure = false;
};

}  // namespace

// init gives each test a fresh application, report and preview form; the form comes from
// CreateForm, and cleanup only nulls form_.
class PreviewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  // Rebuilt per test so runs and failure start at 0 and false.
  std::unique_ptr<PreviewReport> report_;
  TF_Preview* form_ = nullptr;
  // Messages of exceptions routed to the application's OnException, in arrival order.
  QStringList errors_;

  // Dereferences without a check; valid only between init and cleanup.
  report::TppViewer& viewer() const { return *form_->ppViewer1; }
  // Largest vertical scroll position: range minus visible height, e.g. a range of 3000 and a
  // client height of 800 give 2200.
  int bottom() const { return viewer().VertRange() - viewer().ClientHeight(); }

  // Shown without a modal loop: the same showing and focus path as Execute's.
  bool showPreview() {
    // The report is attached before Show because the focus that showing gives NumEdit1 is what
    // starts generation.
    form_->ppViewer1->SetReport(&report_->report);
    form_->Show();
    // False if the window never becomes active; callers wrap it in QVERIFY.
    return QTest::qWaitForWindowActive(form_);
  }

 private slots:
  // OnException is installed before the form exists so errors raised during creation or showing
  // are captured too.
  void init() {
    app_ = std::make_unique<TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    errors_.clear();
    report_ = std::make_unique<PreviewReport>();
    form_ = app_->CreateForm<TF_Preview>();
  }

  // app_ goes before report_, so the form whose viewer was given &report_->report ends before that
  // report does.
  void cleanup() {
    app_.reset();
    report_.reset();
    form_ = nullptr;
  }

  // Checks the built window before any showing; the order of the zoom list asserted here is the
  // index order zoomItems_data depends on.
  void theDescriptionBuildsTheWindow() {
    QCOMPARE(form_->Caption(), QStringLiteral("Visualização"));
    QCOMPARE(form_->AdrockComboBox1->Items(),
             QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%",
                          "100%", "150%"}));
    QCOMPARE(form_->NumEdit1->Decimals(), std::uint8_t(0));
    QCOMPARE(form_->NumEdit1->Alignment(), taCenter);
    QCOMPARE(form_->NumEdit1->Text(), QStringLiteral("1"));
    QCOMPARE(form_->NumEdit1->Hint(), QStringLiteral("Ir para a página ..."));
    QCOMPARE(form_->B_Sair->Hint(), QStringLiteral("Fechar a janela"));
    QCOMPARE(form_->B_Imprime->Hint(), QStringLiteral("Imprimir o relatório"));
    QCOMPARE(form_->SpeedButton3->Hint(), QStringLiteral("Primeira página"));
    QCOMPARE(form_->SpeedButton6->Hint(), QStringLiteral("Última página"));
    QCOMPARE(form_->L_Status->Caption(), QStringLiteral("..."));
    QCOMPARE(viewer().GetZoomSetting(), ZoomSetting::PageWidth);
    QCOMPARE(form_->Imprime1->ShortCut(), TextToShortCut("Ctrl+P"));
    QCOMPARE(form_->Irparapgina1->ShortCut(), TextToShortCut("Ctrl+G"));
    QCOMPARE(form_->Zoom1->ShortCut(), TextToShortCut("Ctrl+Z"));
    QCOMPARE(form_->Sair1->ShortCut(), TextToShortCut("Esc"));
    QVERIFY(!form_->B_Sair->icon().isNull());
  }

  // After showing, the status line reads from the generated page count, and zoom index 0 matches
  // the default PageWidth setting.
  void showingGeneratesOnceWhenThePageBoxTakesTheFocus() {
    QVERIFY(showPreview());
    QVERIFY(form_->NumEdit1->Focused());
    QVERIFY(form_->Executed);
    QCOMPARE(report_->runs, 1);
    QCOMPARE(viewer().PageCount(), kPages);
    QCOMPARE(form_->NumEdit1->Text(), QStringLiteral("1"));
    QCOMPARE(form_->L_Status->Caption(), QStringLiteral("Página 1 de 4"));
    QCOMPARE(form_->AdrockComboBox1->ItemIndex(), 0);

    // Entering the page box again in the same showing does not generate again.
    QTest::keyClick(form_->NumEdit1, Qt::Key_Tab);
    QVERIFY(form_->AdrockComboBox1->Focused());
    QTest::keyClick(form_->AdrockComboBox1, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(form_->NumEdit1->Focused());
    QCOMPARE(report_->runs, 1);
  }

  // The BeforePrint exception reaches OnException with its message intact, and the window stays
  // shown rather than closing.
  void aFailingGenerationReachesTheErrorHandler() {
    report_->failure = true;
    QVERIFY(showPreview());
    QCOMPARE(errors_, QStringList({"falha do relatório"}));
    QVERIFY(form_->isVisible());
  }

  // The box holds 1 when shown; expecting page 3, not a clamp from 13, means typing replaces the
  // existing text.
  void typingAPageAndEnterShowsIt() {
    QVERIFY(showPreview());
    QTest::keyClicks(form_->NumEdit1, "3");
    QTest::keyClick(form_->NumEdit1, Qt::Key_Return);
    QCOMPARE(viewer().AbsolutePageNo(), 3);
    QCOMPARE(form_->NumEdit1->Text(), QStringLiteral("3"));
    QCOMPARE(form_->L_Status->Caption(), QStringLiteral("Página 3 de 4"));

    // After a button the focus is expected back in the page box, and its text follows the page
    // shown.
    QTest::mouseClick(form_->SpeedButton5, Qt::LeftButton);
    QCOMPARE(viewer().AbsolutePageNo(), 4);
    QCOMPARE(form_->NumEdit1->Text(), QStringLiteral("4"));
    QVERIFY(form_->NumEdit1->Focused());
  }

  // A page past the end is clamped to the last page, and the box is rewritten to show 4.
  void aPageBeyondTheReportShowsTheLastOne() {
    QVERIFY(showPreview());
    QTest::keyClicks(form_->NumEdit1, "9");
    QTest::keyClick(form_->NumEdit1, Qt::Key_Return);
    QCOMPARE(viewer().AbsolutePageNo(), kPages);
    QCOMPARE(form_->NumEdit1->Text(), QStringLiteral("4"));
  }

  // Leaving the box with Tab commits the typed number just as Enter does.
  void leavingThePageBoxGoesToTheTypedPage() {
    QVERIFY(showPreview());
    QTest::keyClicks(form_->NumEdit1, "2");
    QTest::keyClick(form_->NumEdit1, Qt::Key_Tab);
    QCOMPARE(viewer().AbsolutePageNo(), 2);
  }

  // Every row starts on page 3 (set in pageButtons): first gives 1, prior 2, next 4 and last 4.
  void pageButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("first") << "SpeedButton3" << 1;
    QTest::newRow("prior") << "SpeedButton4" << 2;
    QTest::newRow("next") << "SpeedButton5" << 4;
    QTest::newRow("last") << "SpeedButton6" << 4;
  }

  void pageButtons() {
    QFETCH(QString, button);
    QFETCH(int, page);
    QVERIFY(showPreview());
    viewer().GotoPage(3);
    // Looks the button up by its component name; qobject_cast gives null if the name finds no
    // widget.
    QTest::mouseClick(qobject_cast<QWidget*>(form_->FindComponent(button)), Qt::LeftButton);
    QCOMPARE(viewer().AbsolutePageNo(), page);
    QCOMPARE(form_->NumEdit1->Text(), QString::number(page));
  }

  // Start on page 3 scrolled to "top", "middle" or "bottom"; expect a page and a position
  // ("top", "bottom", a number of line steps from the starting position, or "any").
  void keysInThePageBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("position");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // Within a page PgDn and PgUp move ten line steps; at the page's edge they cross to the
    // neighbouring page's opposite edge, and PgDn at the last page's bottom stays on page 4 but
    // goes to its top.
    QTest::newRow("PgDn inside the page") << int(Qt::Key_PageDown) << none << 3 << "top" << 3 << "+10";
    QTest::newRow("PgDn at the bottom") << int(Qt::Key_PageDown) << none << 3 << "bottom" << 4 << "top";
    QTest::newRow("PgDn at the bottom of the last page")
        << int(Qt::Key_PageDown) << none << 4 << "bottom" << 4 << "top";
    QTest::newRow("PgUp inside the page") << int(Qt::Key_PageUp) << none << 3 << "bottom" << 3 << "-10";
    QTest::newRow("PgUp at the top") << int(Qt::Key_PageUp) << none << 3 << "top" << 2 << "bottom";
    // "any" marks the Ctrl rows, where only the page is checked, not the scroll position.
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << 3 << "middle" << 1 << "any";
    QTest::newRow("Home") << int(Qt::Key_Home) << none << 3 << "middle" << 3 << "top";
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << 3 << "middle" << 4 << "any";
    QTest::newRow("End") << int(Qt::Key_End) << none << 3 << "middle" << 3 << "bottom";
    // Ctrl with Shift acts as plain Home, so the Ctrl+Home jump needs Ctrl alone.
    QTest::newRow("Ctrl+Shift+Home is no Ctrl+Home")
        << int(Qt::Key_Home) << int(Qt::ControlModifier | Qt::ShiftModifier) << 3 << "middle" << 3 << "top";
    QTest::newRow("Down") << int(Qt::Key_Down) << none << 3 << "middle" << 3 << "+1";
    QTest::newRow("Up") << int(Qt::Key_Up) << none << 3 << "middle" << 3 << "-1";
  }

  void keysInThePageBox() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, startPage);
    QFETCH(QString, start);
    QFETCH(int, page);
    QFETCH(QString, position);
    QVERIFY(showPreview());
    // Bottom above 20 line steps keeps ten steps from either end and one step from the middle
    // inside the range, so no expected position is clamped.
    QVERIFY(bottom() > 20 * viewer().LineStep());  // page width zoom: the page is taller than the view
    viewer().GotoPage(startPage);
    // "middle" is half of bottom(), e.g. 1100 when bottom() is 2200.
    const int startPosition = start == "top" ? 0 : start == "bottom" ? bottom() : bottom() / 2;
    viewer().SetVertPosition(startPosition);
    QTest::keyClick(form_->NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(viewer().AbsolutePageNo(), page);
    QCOMPARE(form_->NumEdit1->Text(), QString::number(page));
    if (position == "any") return;
    // "+10" and "-1" are parsed by toInt as signed step counts: starting at 0 with a line step of
    // 20, "+10" expects 200.
    const int expected = position == "top"      ? 0
                         : position == "bottom" ? bottom()
                                                : startPosition + position.toInt() * viewer().LineStep();
    QCOMPARE(viewer().VertPosition(), expected);
  }

  // Zoom 300 makes the page wider than the view so a horizontal range exists; starting at 100
  // leaves room for a step either way, and Right then two Lefts nets one step left.
  void leftAndRightScrollByALineStep() {
    QVERIFY(showPreview());
    viewer().SetZoomPercentage(300);
    QVERIFY(viewer().HorzRange() > viewer().ClientWidth());
    viewer().SetHorzPosition(100);
    QTest::keyClick(form_->NumEdit1, Qt::Key_Right);
    QCOMPARE(viewer().HorzPosition(), 100 + viewer().HorzScrollBar()->singleStep());
    QTest::keyClick(form_->NumEdit1, Qt::Key_Left);
    QTest::keyClick(form_->NumEdit1, Qt::Key_Left);
    QCOMPARE(viewer().HorzPosition(), 100 - viewer().HorzScrollBar()->singleStep());
  }

  void zoomItems_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("percent");
    QTest::newRow("Largura da Página") << 0 << int(ZoomSetting::PageWidth) << 0;
    QTest::newRow("Página Inteira") << 1 << int(ZoomSetting::WholePage) << 0;
    QTest::newRow("Tamanho Normal") << 2 << int(ZoomSetting::Percentage) << 100;
    QTest::newRow("10%") << 3 << int(ZoomSetting::Percentage) << 10;
    QTest::newRow("25%") << 4 << int(ZoomSetting::Percentage) << 25;
    QTest::newRow("50%") << 5 << int(ZoomSetting::Percentage) << 50;
    QTest::newRow("75%") << 6 << int(ZoomSetting::Percentage) << 75;
    QTest::newRow("100%") << 7 << int(ZoomSetting::Percentage) << 100;
    QTest::newRow("150%") << 8 << int(ZoomSetting::Percentage) << 150;
  }

  void zoomItems() {
    QFETCH(int, item);
    QFETCH(int, setting);
    QFETCH(int, percent);
    QVERIFY(showPreview());
    // A page other than 1, to show that changing the zoom keeps the page shown.
    viewer().GotoPage(2);
    // Into the list with its shortcut, then one step onto the item.
    QTest::keyClick(form_->NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->AdrockComboBox1->Focused());
    // Index 0 cannot be reached with Down, so the viewer is first put on WholePage and the list on
    // 1, making Up a real change back to PageWidth.
    if (item == 0) {
      viewer().SetZoomSetting(ZoomSetting::WholePage);
      form_->AdrockComboBox1->SetItemIndex(1);
      QTest::keyClick(form_->AdrockComboBox1, Qt::Key_Up);
    } else {
      // Placed one item above the target so the Down key is what selects it.
      form_->AdrockComboBox1->SetItemIndex(item - 1);
      QTest::keyClick(form_->AdrockComboBox1, Qt::Key_Down);
    }
    QCOMPARE(form_->AdrockComboBox1->ItemIndex(), item);
    QCOMPARE(int(viewer().GetZoomSetting()), setting);
    if (percent > 0) QCOMPARE(viewer().ZoomPercentage(), percent);
    // Back in the page box, on the same page, without generating again.
    QVERIFY(form_->NumEdit1->Focused());
    QCOMPARE(viewer().AbsolutePageNo(), 2);
    QCOMPARE(report_->runs, 1);
  }

  // At whole-page zoom the vertical scroll bar's maximum is 0, meaning the whole page height fits
  // in the view.
  void wholePageFitsThePageInTheView() {
    QVERIFY(showPreview());
    form_->AdrockComboBox1->SetFocus();
    QTest::keyClick(form_->AdrockComboBox1, Qt::Key_Down);
    QCOMPARE(form_->AdrockComboBox1->Text(), QStringLiteral("Página Inteira"));
    QCOMPARE(viewer().VertScrollBar()->maximum(), 0);
    QVERIFY(form_->NumEdit1->Focused());
    QCOMPARE(report_->runs, 1);
  }

  // "viewer" is not a named component of the form, so the test targets the viewer's ScrollBox
  // directly.
  void escClosesTheWindowFromAnyControl_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("page box") << "NumEdit1";
    QTest::newRow("zoom list") << "AdrockComboBox1";
    QTest::newRow("viewer") << "viewer";
  }

  void escClosesTheWindowFromAnyControl() {
    QFETCH(QString, where);
    QVERIFY(showPreview());
    QWidget* target = where == "viewer" ? static_cast<QWidget*>(viewer().ScrollBox())
                                        : qobject_cast<QWidget*>(form_->FindComponent(where));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!form_->isVisible());
  }

  // Ctrl+G from the zoom list moves to the page box with its text "1" selected, ready to be typed
  // over.
  void goToPageShortcutFocusesThePageBox() {
    QVERIFY(showPreview());
    form_->AdrockComboBox1->SetFocus();
    QTest::keyClick(form_->AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(form_->NumEdit1->Focused());
    QCOMPARE(form_->NumEdit1->selectedText(), QStringLiteral("1"));
  }

  // The handler records the modal's class and closes it; the watchdog checks the wait never ran
  // out, and runs staying 1 shows the cancelled dialog started no generation.
  void printShortcutOpensThePrintDialog() {
    QVERIFY(showPreview());
    QString opened;
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([&](QWidget& modal) {
      opened = QString::fromLatin1(modal.metaObject()->className());
      modal.close();
    });
    QTest::keyClick(form_->NumEdit1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(opened, QStringLiteral("QPrintDialog"));
    QVERIFY(!watchdog.Fired());
    QCOMPARE(report_->runs, 1);  // the dialog was cancelled: nothing printed
  }

  // Each showing is recorded from inside its modal loop, since Execute only returns once the
  // window has closed.
  void executeShowsModallyUntilClosedAndGeneratesOncePerShowing() {
    uitest::ModalWatchdog watchdog(10000);
    struct Seen {
      bool modal = false;
      bool executed = false;
      int pages = 0;
      int runs = 0;
    };
    std::vector<Seen> showings;
    const auto closeWithEsc = [&](QWidget& modal) {
      // Skips recording if the modal never becomes active, so a missed showing shows up as a short
      // showings vector.
      if (!QTest::qWaitForWindowActive(&modal)) return;
      showings.push_back({modal.isModal(), form_->Executed, viewer().PageCount(), report_->runs});
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    // A handler is armed before each Execute call.
    uitest::WhenModal(closeWithEsc);
    form_->Execute(report_->report);
    // Once closed, the viewer no longer refers to the report.
    QVERIFY(!viewer().Report());  // let go once closed
    uitest::WhenModal(closeWithEsc);
    form_->Execute(report_->report);

    QVERIFY(!watchdog.Fired());
    QCOMPARE(showings.size(), std::size_t(2));
    QVERIFY(showings[0].modal);
    QVERIFY(showings[0].executed);
    QCOMPARE(showings[0].pages, kPages);
    QCOMPARE(showings[0].runs, 1);
    // A second Execute generates again rather than reusing the first showing's pages.
    QCOMPARE(showings[1].runs, 2);
    QVERIFY(!form_->isVisible());
  }

  // F_Preview is the module-level reference that CreateForm fills in and FreeForm is expected to
  // set back to null.
  void theModuleReferenceIsClearedWithItsWindow() {
    app_->CreateForm(F_Preview);
    QVERIFY(F_Preview);
    app_->FreeForm(F_Preview);
    QVERIFY(!F_Preview);
  }
};

ERP_QT_TEST(PreviewTest);

#include "PreviewTest.moc"
