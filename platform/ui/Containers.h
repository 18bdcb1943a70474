#pragma once
// Containers: panels and group boxes lay out their aligned children (Arranger.h); the
// bevel is a line or frame drawn for looks.
#include "platform/ui/Arranger.h"
#include "platform/ui/Control.h"

#include <QFrame>
#include <QGroupBox>

namespace ui {

class TPanel : public TWidgetControl<QFrame> {
  Q_OBJECT
 public:
  enum TBevelCut { bvNone, bvLowered, bvRaised };

  explicit TPanel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  void SetBevelOuter(TBevelCut cut);

  // Also: Caption, BevelOuter ("bvNone", "bvLowered", "bvRaised"); BevelInner,
  // BorderStyle, ParentColor, ParentBackground are accepted for looks only.
  void SetProperty(const QString& name, const QJsonValue& value) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ChildArranger arranger_;
  QString caption_;
};

class TGroupBox : public TWidgetControl<QGroupBox> {
  Q_OBJECT
 public:
  explicit TGroupBox(QWidget* parent = nullptr);

  QString Caption() const { return title(); }
  void SetCaption(const QString& caption) { setTitle(caption); }

  void SetProperty(const QString& name, const QJsonValue& value) override;

 private:
  ChildArranger arranger_;
};

class TBevel : public TWidgetControl<QFrame> {
  Q_OBJECT
 public:
  enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

  explicit TBevel(QWidget* parent = nullptr);

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape);

  // Also: Shape ("bsBottomLine"...), Style ("bsLowered", "bsRaised").
  void SetProperty(const QString& name, const QJsonValue& value) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelShape shape_ = bsBox;
  bool raised_ = false;
};

}  // namespace ui
