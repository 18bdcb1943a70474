/*
 * Renders images, rectangles, edge lines and check boxes into a block as drawing commands, in
 * millimetres within the element's frame. Each returns the frame height, so none of them grows its
 * band.
 */
#include "platform/report/GraphicElements.h"

#include "platform/report/Units.h"
#include "platform/report/generator/Block.h"
#include "platform/report/generator/LayoutServices.h"

#include <QImageReader>
#include <algorithm>
#include <stdexcept>

namespace report {

void TppImage::LoadFromFile(const QString& path) {
  QImageReader reader(path);
  QImage picture = reader.read();
  if (picture.isNull())
    throw std::runtime_error(QStringLiteral("Não foi possível carregar a imagem '%1': %2")
                                 .arg(path, reader.errorString())
                                 .toStdString());
  picture_ = std::move(picture);
}

double TppImage::Render(LayoutServices& services, const ElementFrame& frame, bool, Block& out) const {
  // With no picture or an empty frame, nothing is drawn, but the element still takes the frame
  // height.
  if (picture_.isNull() || frame.width <= 0 || frame.height <= 0) return frame.height;
  QSizeF size;
  if (stretch_ && !maintainAspectRatio_) {
    size = {frame.width, frame.height};
  } else if (stretch_) {
    // The scale is millimetres per pixel: a 400x100 pixel picture in a 40x20 mm frame scales by
    // min(0.1, 0.2) = 0.1 and prints at 40x10 mm.
    const double scale = std::min(frame.width / picture_.width(), frame.height / picture_.height());
    size = {picture_.width() * scale, picture_.height() * scale};
  } else {
    // The picture's own resolution gives its printed size (96 dpi when it has none).
    const double dpmX = picture_.dotsPerMeterX() > 0 ? picture_.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = picture_.dotsPerMeterY() > 0 ? picture_.dotsPerMeterY() : 96 / 0.0254;
    // Pixels divided by dots per metre give metres, and times 1000 give millimetres; at 96 dpi a
    // 378 pixel width prints at about 100 mm.
    size = {picture_.width() / dpmX * 1000.0, picture_.height() / dpmY * 1000.0};
  }
  QPointF origin(frame.left, frame.top);
  // The offset is negative when the picture is larger than the frame, so the picture then
  // overhangs on both sides equally.
  if (center_) origin += QPointF((frame.width - size.width()) / 2, (frame.height - size.height()) / 2);
  out.commands.emplace_back(ImageCmd{services.Image(picture_), QRectF(origin, size)});
  return frame.height;
}

double TppShape::Render(LayoutServices&, const ElementFrame& frame, bool, Block& out) const {
  RectCmd rect;
  rect.rect = QRectF(frame.left, frame.top, frame.width, frame.height);
  rect.filled = filled_;
  rect.fill = brushColor_.rgba();
  // A pen width of 0 marks a rectangle without outline.
  rect.penWidth = outline_ ? PointsToMm(penWidth_) : 0;
  rect.penColor = penColor_.rgba();
  out.commands.emplace_back(rect);
  return frame.height;
}

double TppLine::Render(LayoutServices&, const ElementFrame& frame, bool, Block& out) const {
  const double weight = PointsToMm(weight_);
  // The stroke lies inside the box, against the chosen edge.
  const double right = frame.left + frame.width;
  const double bottom = frame.top + frame.height;
  LineCmd line;
  line.weight = weight;
  line.color = color_.rgba();
  switch (position_) {
    case LinePosition::Top:
      // Moving the line in from the edge by half its weight keeps the whole stroke inside the
      // frame.
      line.x1 = frame.left, line.x2 = right, line.y1 = line.y2 = frame.top + weight / 2;
      break;
    case LinePosition::Bottom:
      line.x1 = frame.left, line.x2 = right, line.y1 = line.y2 = bottom - weight / 2;
      break;
    case LinePosition::Left:
      line.y1 = frame.top, line.y2 = bottom, line.x1 = line.x2 = frame.left + weight / 2;
      break;
    case LinePosition::Right:
      line.y1 = frame.top, line.y2 = bottom, line.x1 = line.x2 = right - weight / 2;
      break;
  }
  out.commands.emplace_back(line);
  return frame.height;
}

double TppCheckBox::Render(LayoutServices&, const ElementFrame& frame, bool, Block& out) const {
  // The box is square, as large as the frame's shorter side, and anchored at the frame's top-left
  // corner.
  const double side = std::min(frame.width, frame.height);
  out.commands.emplace_back(CheckBoxCmd{QRectF(frame.left, frame.top, side, side), checked_});
  return frame.height;
}

}  // namespace report
