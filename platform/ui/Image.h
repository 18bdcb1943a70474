#pragma once
// A picture: an image file or Qt resource, or an image set from code (a company logo
// read from the database), drawn at its own size, centred or stretched to the control.
#include "platform/ui/Control.h"

#include <QImage>
#include <QWidget>

namespace ui {

class TImage : public TWidgetControl<QWidget> {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);
  // An image file or resource; one Qt cannot read -> EFormDescriptionError.
  void LoadPicture(const QString& path);
  void SetStretch(bool stretch);
  void SetProportional(bool proportional);
  void SetCenter(bool center);

  TNotifyEvent OnClick;

  // Also: Picture (a path), Stretch, Proportional, Center; Transparent is accepted.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  bool stretch_ = false;
  bool proportional_ = false;
  bool center_ = false;
};

}  // namespace ui
