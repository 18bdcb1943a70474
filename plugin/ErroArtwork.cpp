#include "plugin/ErroArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace plugin {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kSteel(70, 110, 170);

}  // namespace

QImage ErroBackground(const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  // The band ends well before the icon and the memo (both start near x = 159).
  const int bandWidth = std::min(140, size.width());
  QLinearGradient band(0, 0, 0, size.height());
  band.setColorAt(0.0, kNavy);
  band.setColorAt(1.0, kSteel);
  painter.fillRect(QRect(0, 0, bandWidth, size.height()), band);

  // Faint rings in the band's lower corner, so the band is not a flat block.
  painter.setPen(QPen(QColor(255, 255, 255, 40), 2));
  painter.setClipRect(QRect(0, 0, bandWidth, size.height()));
  for (int radius = 30; radius <= 150; radius += 24)
    painter.drawEllipse(QPoint(bandWidth / 3, size.height()), radius, radius);
  painter.setClipping(false);

  // A soft edge between band and page.
  QLinearGradient edge(bandWidth, 0, bandWidth + 12, 0);
  edge.setColorAt(0.0, QColor(0, 0, 128, 60));
  edge.setColorAt(1.0, QColor(0, 0, 128, 0));
  painter.fillRect(QRect(bandWidth, 0, 12, size.height()), edge);

  // The rule above the button row.
  const int ruleTop = size.height() - 45;
  painter.setPen(QPen(QColor(190, 200, 225), 1));
  painter.drawLine(QPoint(bandWidth + 19, ruleTop), QPoint(size.width() - 15, ruleTop));
  return image;
}

QImage ErroIcon(const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  const qreal diameter = std::min(size.width(), size.height()) - 4.0;
  const QRectF disc((size.width() - diameter) / 2, (size.height() - diameter) / 2, diameter, diameter);
  QRadialGradient fill(disc.center() - QPointF(diameter / 5, diameter / 5), diameter * 0.75);
  fill.setColorAt(0.0, kSteel);
  fill.setColorAt(1.0, kNavy);
  painter.setPen(QPen(QColor(0, 0, 90), 1.5));
  painter.setBrush(fill);
  painter.drawEllipse(disc);

  // The exclamation mark: a tapered stroke and a dot.
  const qreal cx = disc.center().x();
  const qreal top = disc.top() + diameter * 0.18;
  const qreal bottom = disc.top() + diameter * 0.62;
  QPainterPath stroke;
  stroke.moveTo(cx - diameter * 0.07, top);
  stroke.lineTo(cx + diameter * 0.07, top);
  stroke.lineTo(cx + diameter * 0.035, bottom);
  stroke.lineTo(cx - diameter * 0.035, bottom);
  stroke.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPath(stroke);
  const qreal dot = diameter * 0.11;
  painter.drawEllipse(QPointF(cx, disc.top() + diameter * 0.76), dot / 2 + 1, dot / 2 + 1);
  return image;
}

}  // namespace plugin
