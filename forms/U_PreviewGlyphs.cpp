/*
 * Draws the preview window's button icons at run time on a transparent 32 by 32 pixmap.
 * PreviewIcon picks the drawing routine by glyph. The four paging glyphs share the triangle that
 * arrow builds, and the close and print glyphs are drawn from fixed shapes.
 */
#include "forms/U_PreviewGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

// Side of the square pixmap in pixels; the paging shapes keep a 7-pixel margin from its top and
// bottom edges.
constexpr int kSize = 32;
const QColor kInk(0, 0, 128);  // navy, as the captions

// A triangle pointing left or right inside the band [left, left + width].
QPolygonF arrow(double left, double width, bool pointsRight) {
  // The tip sits on one edge of the band and the base on the other; arrow(9, 14, true) gives
  // (9,7), (23,16), (9,25).
  const double tip = pointsRight ? left + width : left;
  const double base = pointsRight ? left : left + width;
  return QPolygonF({QPointF(base, 7), QPointF(tip, kSize / 2.0), QPointF(base, kSize - 7)});
}

void drawPaging(QPainter& painter, PreviewGlyph glyph) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  switch (glyph) {
    case PreviewGlyph::FirstPage:
      // First and last page add a 3-pixel bar on the side the arrow points to and shift the arrow
      // beside it: here the bar covers 7 to 10 and the arrow 11 to 25.
      painter.drawRect(QRectF(7, 7, 3, kSize - 14));
      painter.drawPolygon(arrow(11, 14, false));
      break;
    case PreviewGlyph::PriorPage:
      painter.drawPolygon(arrow(9, 14, false));
      break;
    case PreviewGlyph::NextPage:
      painter.drawPolygon(arrow(9, 14, true));
      break;
    case PreviewGlyph::LastPage:
      painter.drawPolygon(arrow(7, 14, true));
      // The bar covers 22 to 25, right after the arrow's tip at 21.
      painter.drawRect(QRectF(kSize - 10, 7, 3, kSize - 14));
      break;
    default:
      break;
  }
}

void drawClose(QPainter& painter) {
  // A door ajar with an arrow leaving through it.
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(6, 4, 14, 24));
  painter.setBrush(QColor(120, 90, 40));
  painter.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(14, 7), QPointF(14, 31), QPointF(6, 28)}));
  painter.setPen(QPen(QColor(180, 0, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(17, 16), QPointF(29, 16));
  painter.drawPolyline(QPolygonF({QPointF(24, 11), QPointF(29, 16), QPointF(24, 21)}));
}

void drawPrint(QPainter& painter) {
  // A printer with a sheet coming out.
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(9, 3, 14, 10));
  painter.setBrush(QColor(170, 170, 170));
  painter.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(8, 19, 16, 10));
  painter.setPen(QPen(kInk, 1));
  painter.drawLine(QPointF(11, 23), QPointF(21, 23));
  painter.drawLine(QPointF(11, 26), QPointF(19, 26));
}

}  // namespace

QIcon PreviewIcon(PreviewGlyph glyph) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (glyph) {
    case PreviewGlyph::Close:
      drawClose(painter);
      break;
    case PreviewGlyph::Print:
      drawPrint(painter);
      break;
    default:
      drawPaging(painter, glyph);
      break;
  }
  // The painter is ended before the pixmap is copied into the icon, so every stroke is in it.
  painter.end();
  return QIcon(pixmap);
}
