#pragma once
// The screen device: shows a report's pages one at a time at a zoom, inside a scroll area,
// with page navigation, a status text and change notifications. The preview window drives
// it; it never lays anything out itself.
#include "platform/report/devices/Device.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;
class QScrollBar;

namespace report {

class TppReport;
class ViewerCanvas;

enum class ZoomSetting { WholePage, PageWidth, Percentage };

class TppViewer : public QWidget, public TppDevice {
  Q_OBJECT

 public:
  static constexpr int kDeadSpace = 30;  // pixels around the page
  static constexpr int kLineStep = 16;

  explicit TppViewer(QWidget* parent = nullptr);
  ~TppViewer() override;

  // Attaches the viewer to the report as one of its devices (null detaches).
  void SetReport(TppReport* report);
  TppReport* Report() const { return report_; }

  // Runs the report onto its devices; the viewer then shows page 1. Errors propagate.
  void Generate();
  void ReceivePages(std::shared_ptr<const PageModel> pages) override;
  void ReportDestroyed(TppReport& report) override;
  const std::shared_ptr<const PageModel>& Pages() const { return pages_; }
  int PageCount() const;

  // Navigation. GotoPage clamps to the pages there are and always notifies, so a page
  // box showing a number out of range gets the real one back.
  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  void GotoPage(int pageNo);
  int AbsolutePageNo() const { return page_; }  // 1-based; 0 without pages

  ZoomSetting GetZoomSetting() const { return zoomSetting_; }
  void SetZoomSetting(ZoomSetting setting);
  // The zoom in percent of the page's real size (also for the fitting settings).
  int ZoomPercentage() const;
  void SetZoomPercentage(int percent);  // also selects ZoomSetting::Percentage
  double PixelsPerMm() const { return pixelsPerMm_; }

  const QString& Status() const { return status_; }

  // The scroll area and its bars. Range is the whole extent of the content, so the last
  // position is Range - ClientHeight (or - ClientWidth).
  QScrollArea* ScrollBox() const { return scrollArea_; }
  QScrollBar* VertScrollBar() const;
  QScrollBar* HorzScrollBar() const;
  int VertPosition() const;
  void SetVertPosition(int position);
  int VertRange() const;
  int HorzPosition() const;
  void SetHorzPosition(int position);
  int HorzRange() const;
  int LineStep() const;
  int ClientHeight() const;
  int ClientWidth() const;

  // Prints the report: the print dialog, then the printer (or the file chosen there).
  void Print();

  std::function<void()> OnPageChange;
  std::function<void()> OnStatusChange;

 signals:
  void pageChanged(int pageNo);
  void statusChanged(const QString& status);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setStatus(const QString& status);
  void updateZoom();
  void showPageStatus();

  TppReport* report_ = nullptr;
  std::shared_ptr<const PageModel> pages_;
  int page_ = 0;
  ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
  int percentage_ = 100;
  double pixelsPerMm_ = 1;
  QString status_;
  QScrollArea* scrollArea_;
  ViewerCanvas* canvas_;
};

}  // namespace report
