/*
 * Geometry helpers for draw commands and paper, plus text extraction. VerticalExtent and Translate
 * each dispatch over the DrawCommand variant with one visitor overload per alternative. PaperSpec
 * turns a paper kind and orientation into millimetre sizes. PageText gathers a page's text runs.
 */
#include "platform/report/PageModel.h"

#include <QStringList>
#include <algorithm>

namespace report {

// A line may run upward, so its extent takes the min and max of y1 and y2: y1=30, y2=10 gives [10,
// 30]. Text uses its line box, not its baseline.
std::pair<double, double> VerticalExtent(const DrawCommand& command) {
  struct Visitor {
    std::pair<double, double> operator()(const TextRun& t) const { return {t.top, t.top + t.height}; }
    std::pair<double, double> operator()(const LineCmd& l) const {
      return {std::min(l.y1, l.y2), std::max(l.y1, l.y2)};
    }
    std::pair<double, double> operator()(const RectCmd& r) const { return {r.rect.top(), r.rect.bottom()}; }
    std::pair<double, double> operator()(const ImageCmd& i) const { return {i.rect.top(), i.rect.bottom()}; }
    std::pair<double, double> operator()(const CheckBoxCmd& c) const {
      return {c.rect.top(), c.rect.bottom()};
    }
  };
  return std::visit(Visitor{}, command);
}

// Every coordinate shifts. For text the baseline is an absolute y, so it moves with top to stay
// inside the line box.
void Translate(DrawCommand& command, double dx, double dy) {
  struct Visitor {
    double dx, dy;
    void operator()(TextRun& t) const {
      t.x += dx;
      t.top += dy;
      t.baseline += dy;
    }
    void operator()(LineCmd& l) const {
      l.x1 += dx;
      l.x2 += dx;
      l.y1 += dy;
      l.y2 += dy;
    }
    void operator()(RectCmd& r) const { r.rect.translate(dx, dy); }
    void operator()(ImageCmd& i) const { i.rect.translate(dx, dy); }
    void operator()(CheckBoxCmd& c) const { c.rect.translate(dx, dy); }
  };
  std::visit(Visitor{dx, dy}, command);
}

// Known kinds return fixed portrait sizes. Custom breaks out of the switch and returns
// customSizeMm, which is also portrait width by height.
QSizeF PaperSpec::PortraitSizeMm() const {
  switch (kind) {
    case PaperKind::Letter:
      return {215.9, 279.4};
    case PaperKind::A4:
      return {210.0, 297.0};
    case PaperKind::Custom:
      break;
  }
  return customSizeMm;
}

// Landscape swaps width and height, so Letter 215.9x279.4 becomes 279.4x215.9.
QSizeF PaperSpec::SizeMm() const {
  const QSizeF size = PortraitSizeMm();
  return orientation == Orientation::Landscape ? size.transposed() : size;
}

// pages.at throws std::out_of_range for a bad index. Only TextRun commands add lines, so a page
// without text gives an empty string.
QString PageModel::PageText(int pageIndex) const {
  QStringList lines;
  for (const DrawCommand& command : pages.at(static_cast<std::size_t>(pageIndex)).commands)
    if (const auto* run = std::get_if<TextRun>(&command)) lines << run->text;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace report
