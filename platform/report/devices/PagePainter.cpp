/*
 * Paints one page of a page model onto a QPainter by mapping each command's millimetre coordinates
 * through a scale and an origin. Fonts are built per scale and device resolution and cached in
 * fonts_, indexed like the model's font list, so repeated paints at the same zoom reuse them. Each
 * command kind sets its own pen and brush inside a save/restore pair, so the caller's painter
 * state comes back unchanged.
 */
#include "platform/report/devices/PagePainter.h"

#include "platform/report/Units.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

namespace report {

void PagePainter::prepareFonts(const QPainter& painter, double pixelsPerMm) {
  const int dpi = painter.device()->logicalDpiY();
  // The cache is reused only when scale, DPI and font count all match; any change rebuilds every
  // font.
  if (fontsScale_ == pixelsPerMm && fontsDpi_ == dpi && fonts_.size() == model_.fonts.size()) return;
  // Qt turns points into pixels with the device's own resolution; the size asked for here
  // makes one point of the layout take pixelsPerMm * 25.4 / 72 pixels.
  const double factor = pixelsPerMm * kMmPerInch / dpi;
  fonts_.clear();
  for (const FontSpec& style : model_.fonts) fonts_.push_back(MakeFont(style, style.size * factor));
  fontsScale_ = pixelsPerMm;
  fontsDpi_ = dpi;
}

void PagePainter::Paint(QPainter& painter, int pageIndex, double k, QPointF origin) {
  prepareFonts(painter, k);
  // px maps model millimetres to device pixels by scaling by k and adding the origin; rect scales
  // the corner and the size alike.
  const auto px = [&](double x, double y) { return QPointF(origin.x() + x * k, origin.y() + y * k); };
  const auto rect = [&](const QRectF& r) { return QRectF(px(r.left(), r.top()), r.size() * k); };

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // at() throws std::out_of_range for a page, font or image index outside the model instead of
  // reading past it.
  for (const DrawCommand& command : model_.pages.at(static_cast<std::size_t>(pageIndex)).commands) {
    if (const auto* text = std::get_if<TextRun>(&command)) {
      painter.setFont(fonts_.at(static_cast<std::size_t>(text->font)));
      painter.setPen(QColor::fromRgba(text->color));
      // The y coordinate is the text baseline, as drawText with a point expects.
      painter.drawText(px(text->x, text->baseline), text->text);
    } else if (const auto* line = std::get_if<LineCmd>(&command)) {
      // Widths scale with the page but stay at least half a pixel, so hairlines remain visible
      // when zoomed out; flat caps end lines at their end points.
      QPen pen(QColor::fromRgba(line->color), std::max(line->weight * k, 0.5));
      pen.setCapStyle(Qt::FlatCap);
      painter.setPen(pen);
      painter.drawLine(px(line->x1, line->y1), px(line->x2, line->y2));
    } else if (const auto* box = std::get_if<RectCmd>(&command)) {
      // Fill and outline are independent: a box may have either, both or neither.
      if (box->filled) painter.fillRect(rect(box->rect), QColor::fromRgba(box->fill));
      if (box->penWidth > 0) {
        painter.setPen(QPen(QColor::fromRgba(box->penColor), std::max(box->penWidth * k, 0.5)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect(box->rect));
      }
    } else if (const auto* image = std::get_if<ImageCmd>(&command)) {
      // Always the model's own QImage, so a PDF stores a repeated picture once.
      painter.drawImage(rect(image->rect), model_.images.at(static_cast<std::size_t>(image->image)));
    } else if (const auto* check = std::get_if<CheckBoxCmd>(&command)) {
      const QRectF r = rect(check->rect);
      // All check-box proportions come from the width: a 20-pixel box gets a 1.6 px outline inset
      // 0.8 px, and a 2.4 px tick.
      const double side = r.width();
      painter.setPen(QPen(Qt::black, std::max(side * 0.08, 0.5)));
      painter.setBrush(Qt::NoBrush);
      const double inset = side * 0.04;
      painter.drawRect(r.adjusted(inset, inset, -inset, -inset));
      if (check->checked) {
        QPainterPath tick;
        tick.moveTo(r.left() + side * 0.2, r.top() + side * 0.52);
        tick.lineTo(r.left() + side * 0.42, r.top() + side * 0.76);
        tick.lineTo(r.left() + side * 0.8, r.top() + side * 0.24);
        painter.setPen(
            QPen(Qt::black, std::max(side * 0.12, 0.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
      }
    }
  }
  painter.restore();
}

}  // namespace report
