/*
 * Draws one QImage, either set from code or loaded from a path, and raises OnClick when the left
 * button is released inside the control. Each setter stores its value and calls update(), so the
 * next paint reads the current flags.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Exceptions.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

// The image never takes keyboard focus.
TImage::TImage(QWidget* parent) : TWidgetControl<QWidget>(parent) { setFocusPolicy(Qt::NoFocus); }

void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void TImage::LoadPicture(const QString& path) {
  QImage picture;
  // An empty path clears the picture (a null QImage) instead of throwing.
  if (!path.isEmpty() && !picture.load(path)) {
    throw EFormDescriptionError(QStringLiteral("Imagem ilegível: '%1'").arg(path));
  }
  SetPicture(picture);
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  update();
}

void TImage::SetProportional(bool proportional) {
  proportional_ = proportional;
  update();
}

void TImage::SetCenter(bool center) {
  center_ = center;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  QSize size = picture_.size();
  // A 400x200 picture in a 100x100 control draws at 100x50 with Stretch and Proportional, and at
  // 100x100 with Stretch alone.
  if (stretch_) {
    size = proportional_ ? picture_.size().scaled(this->size(), Qt::KeepAspectRatio) : this->size();
  } else if (proportional_ && (size.width() > width() || size.height() > height())) {
    size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
  }
  QPoint at(0, 0);
  // A picture wider than the control gets a negative offset, so it is cut evenly on both sides:
  // 300 wide in 100 starts at x -100.
  if (center_) at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(at, size), picture_);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A press that is dragged out and released outside the control does not click.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !OnClick) return;
  // The handler is copied so the call runs on its own copy even if it reassigns OnClick.
  const TNotifyEvent handler = OnClick;
  Dispatch([&] { handler(this); });
}

void TImage::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Picture")) {
    LoadPicture(stringValue(name, value));
  } else if (name == QLatin1String("Stretch")) {
    SetStretch(boolValue(name, value));
  } else if (name == QLatin1String("Proportional")) {
    SetProportional(boolValue(name, value));
  } else if (name == QLatin1String("Center")) {
    SetCenter(boolValue(name, value));
  } else if (name == QLatin1String("Transparent")) {
    // Transparent is read through boolValue but changes nothing.
    boolValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TImage::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  return TControl::EventByName(name);
}

}  // namespace ui
