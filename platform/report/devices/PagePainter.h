#pragma once
// Draws pages of a page model on any QPainter: the viewer's widget, a printer, a PDF
// writer. Nothing is laid out again: text lines go where the model put them.
#include "platform/report/PageModel.h"

#include <QFont>
#include <QPointF>
#include <vector>

class QPainter;

namespace report {

class PagePainter {
 public:
  explicit PagePainter(const PageModel& model) : model_(model) {}

  // pixelsPerMm: scale on the painter's device; origin: where the paper's top left corner
  // goes, in device pixels.
  void Paint(QPainter& painter, int pageIndex, double pixelsPerMm, QPointF origin = {});

 private:
  void prepareFonts(const QPainter& painter, double pixelsPerMm);

  const PageModel& model_;
  std::vector<QFont> fonts_;
  double fontsScale_ = 0;
  int fontsDpi_ = 0;
};

}  // namespace report
