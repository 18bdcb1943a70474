/*
 * Attaches the viewer to a report as a device, receives the finished page model in ReceivePages
 * and shows one page at a time on a ViewerCanvas inside a scroll area. GotoPage clamps the 1-based
 * page number and hands the shared model, the 0-based index and the current scale to the canvas.
 * It then refreshes the status text and fires both the signal and the callback. updateZoom turns
 * the zoom setting into pixels per millimetre from the viewport room or the screen's logical DPI,
 * and resizes rerun it for the fitting settings.
 */
#include "platform/report/Viewer.h"

#include "platform/report/Report.h"
#include "platform/report/Units.h"
#include "platform/report/devices/PagePainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace report {

// The widget inside the scroll area: the current page on its background.
class ViewerCanvas : public QWidget {
 public:
  explicit ViewerCanvas(QWidget* parent) : QWidget(parent) {}

  void Show(std::shared_ptr<const PageModel> pages, int pageIndex, double pixelsPerMm) {
    // A different model drops the painter, because a PagePainter keeps a reference to the model it
    // was built for; the same model keeps the painter and its cached fonts.
    if (pages != pages_) painter_.reset();
    pages_ = std::move(pages);
    pageIndex_ = pageIndex;
    pixelsPerMm_ = pixelsPerMm;
    if (pages_ && !painter_) painter_ = std::make_unique<PagePainter>(*pages_);
    const QSize paper = paperPixels();
    // The canvas is the paper plus kDeadSpace pixels on each side, so the scroll range follows the
    // zoom; e.g. A4 at 2 px/mm gives 420 + 60 by 594 + 60 pixels.
    resize(paper.width() + 2 * TppViewer::kDeadSpace, paper.height() + 2 * TppViewer::kDeadSpace);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    // Before pages arrive, or with an index outside the model (page_ 0 gives -1), only the dark
    // background is drawn.
    if (!pages_ || pageIndex_ < 0 || pageIndex_ >= pages_->PageCount()) return;
    const QRect paper(QPoint(TppViewer::kDeadSpace, TppViewer::kDeadSpace), paperPixels());
    // A translucent copy offset by 3 pixels, drawn before the white sheet, shows as a shadow on
    // the right and bottom edges.
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(paper, Qt::white);
    // Clipping keeps commands that reach past the paper out of the dead space.
    painter.setClipRect(paper);
    painter_->Paint(painter, pageIndex_, pixelsPerMm_, paper.topLeft());
  }

 private:
  QSize paperPixels() const {
    if (!pages_) return {};
    const QSizeF mm = pages_->paper.SizeMm();
    return {static_cast<int>(std::lround(mm.width() * pixelsPerMm_)),
            static_cast<int>(std::lround(mm.height() * pixelsPerMm_))};
  }

  std::shared_ptr<const PageModel> pages_;
  std::unique_ptr<PagePainter> painter_;
  int pageIndex_ = -1;
  double pixelsPerMm_ = 1;
};

TppViewer::TppViewer(QWidget* parent)
    : QWidget(parent), scrollArea_(new QScrollArea(this)), canvas_(new ViewerCanvas(nullptr)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea_);
  scrollArea_->setBackgroundRole(QPalette::Dark);
  scrollArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scrollArea_->setWidget(canvas_);  // the scroll area owns the canvas from here on
  scrollArea_->verticalScrollBar()->setSingleStep(kLineStep);
  scrollArea_->horizontalScrollBar()->setSingleStep(kLineStep);
  // Computes a first scale (from A4 while there are no pages); the canvas, still without pages, is
  // sized to the dead space alone.
  updateZoom();
}

TppViewer::~TppViewer() {
  if (report_) report_->DetachDevice(*this);
}

void TppViewer::SetReport(TppReport* report) {
  // Setting the same report again does nothing, so the report sees no detach and re-attach.
  if (report_ == report) return;
  if (report_) report_->DetachDevice(*this);
  report_ = report;
  if (report_) report_->AttachDevice(*this);
}

void TppViewer::ReportDestroyed(TppReport& report) {
  // Only forgets the report, without detaching, since it is already being destroyed; any other
  // report is ignored.
  if (&report == report_) report_ = nullptr;
}

void TppViewer::Generate() {
  if (!report_) return;
  // The viewer follows the run's progress without processing events.
  auto previous = report_->OnProgress;
  // The new handler chains to the one installed before, so other listeners keep getting progress;
  // page is 0-based, hence + 1.
  report_->OnProgress = [this, previous](const GenerationProgress& progress) {
    setStatus(QStringLiteral("Gerando página %1").arg(progress.page + 1));
    if (previous) previous(progress);
  };
  // Restore puts the previous handler back when Generate leaves, also when PrintToDevices throws,
  // so the lambda capturing this is not left on the report.
  struct Restore {
    TppReport* report;
    std::function<void(const GenerationProgress&)> previous;
    ~Restore() {
      if (report) report->OnProgress = std::move(previous);
    }
  } restore{report_, previous};
  setStatus(QStringLiteral("Gerando página 1"));
  report_->PrintToDevices();
}

void TppViewer::ReceivePages(std::shared_ptr<const PageModel> pages) {
  pages_ = std::move(pages);
  // page_ is reset first so the canvas gets index -1 while the scale is refitted to the new paper;
  // GotoPage(1) then shows the first page, or nothing for an empty model.
  page_ = 0;
  updateZoom();
  GotoPage(1);
}

int TppViewer::PageCount() const { return pages_ ? pages_->PageCount() : 0; }

void TppViewer::FirstPage() { GotoPage(1); }
void TppViewer::PriorPage() { GotoPage(page_ - 1); }
void TppViewer::NextPage() { GotoPage(page_ + 1); }
void TppViewer::LastPage() { GotoPage(PageCount()); }

void TppViewer::GotoPage(int pageNo) {
  if (PageCount() == 0) return;
  // Clamped to 1..PageCount: 0 from PriorPage on page 1 stays 1, and 12 on a 10-page model becomes
  // 10.
  page_ = std::clamp(pageNo, 1, PageCount());
  canvas_->Show(pages_, page_ - 1, pixelsPerMm_);
  showPageStatus();
  emit pageChanged(page_);
  if (OnPageChange) OnPageChange();
}

void TppViewer::showPageStatus() { setStatus(QStringLiteral("Página %1 de %2").arg(page_).arg(PageCount())); }

void TppViewer::setStatus(const QString& status) {
  // Unchanged text fires neither the signal nor the callback.
  if (status == status_) return;
  status_ = status;
  emit statusChanged(status_);
  if (OnStatusChange) OnStatusChange();
}

void TppViewer::SetZoomSetting(ZoomSetting setting) {
  zoomSetting_ = setting;
  updateZoom();
}

void TppViewer::SetZoomPercentage(int percent) {
  percentage_ = std::max(1, percent);
  zoomSetting_ = ZoomSetting::Percentage;
  updateZoom();
}

int TppViewer::ZoomPercentage() const {
  // Inverse of the Percentage case in updateZoom, so the fitting settings also report a
  // percentage: 3.78 px/mm at 96 DPI gives 3.78 * 25.4 / 96 * 100 ≈ 100.
  return static_cast<int>(std::lround(pixelsPerMm_ * kMmPerInch / logicalDpiX() * 100));
}

void TppViewer::updateZoom() {
  const QSizeF paper = pages_ ? pages_->paper.SizeMm() : QSizeF(210, 297);
  const QSize room = scrollArea_->maximumViewportSize();
  // Room less the dead space on both sides, at least 1 so a tiny viewport never gives a zero or
  // negative scale.
  const double widthRoom = std::max(1, room.width() - 2 * kDeadSpace);
  const double heightRoom = std::max(1, room.height() - 2 * kDeadSpace);
  switch (zoomSetting_) {
    case ZoomSetting::Percentage:
      pixelsPerMm_ = percentage_ / 100.0 * logicalDpiX() / kMmPerInch;
      break;
    case ZoomSetting::WholePage:
      // The smaller fit shows the whole sheet; e.g. a 540 by 740 room for A4 gives min(2.57, 2.49)
      // = 2.49 px/mm.
      pixelsPerMm_ = std::min(widthRoom / paper.width(), heightRoom / paper.height());
      break;
    case ZoomSetting::PageWidth: {
      pixelsPerMm_ = widthRoom / paper.width();
      // The page is taller than the view, so the vertical bar takes part of the width.
      if (paper.height() * pixelsPerMm_ + 2 * kDeadSpace > room.height())
        pixelsPerMm_ =
            std::max(1.0, widthRoom - scrollArea_->verticalScrollBar()->sizeHint().width()) / paper.width();
      break;
    }
  }
  canvas_->Show(pages_, page_ - 1, pixelsPerMm_);
}

void TppViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only the fitting settings depend on the viewport size; a fixed percentage keeps its scale and
  // the scroll bars absorb the change.
  if (zoomSetting_ != ZoomSetting::Percentage) updateZoom();
}

QScrollBar* TppViewer::VertScrollBar() const { return scrollArea_->verticalScrollBar(); }
QScrollBar* TppViewer::HorzScrollBar() const { return scrollArea_->horizontalScrollBar(); }
int TppViewer::VertPosition() const { return VertScrollBar()->value(); }
void TppViewer::SetVertPosition(int position) { VertScrollBar()->setValue(position); }
// The bar's maximum is the last position, so adding the viewport height gives the whole content
// extent.
int TppViewer::VertRange() const { return VertScrollBar()->maximum() + ClientHeight(); }
int TppViewer::HorzPosition() const { return HorzScrollBar()->value(); }
void TppViewer::SetHorzPosition(int position) { HorzScrollBar()->setValue(position); }
int TppViewer::HorzRange() const { return HorzScrollBar()->maximum() + ClientWidth(); }
int TppViewer::LineStep() const { return VertScrollBar()->singleStep(); }
int TppViewer::ClientHeight() const { return scrollArea_->viewport()->height(); }
int TppViewer::ClientWidth() const { return scrollArea_->viewport()->width(); }

void TppViewer::Print() {
  if (report_) report_->PrintToPrinter(this);
}

}  // namespace report
