#pragma once
// Elements that draw pictures and strokes: images, filled shapes, lines, check boxes.
#include "platform/report/Component.h"

#include <QColor>
#include <QImage>

namespace report {

class TppImage : public TppPrintable {
 public:
  using TppPrintable::TppPrintable;

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture) { picture_ = picture; }
  // Throws std::runtime_error when the file cannot be read as a picture.
  void LoadFromFile(const QString& path);
  void Clear() { picture_ = QImage(); }

  // Stretch: fill the box (keeping the proportions with MaintainAspectRatio);
  // otherwise the picture keeps its own size. Center puts it in the middle of the box.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }
  bool Center() const { return center_; }
  void SetCenter(bool center) { center_ = center; }
  bool MaintainAspectRatio() const { return maintainAspectRatio_; }
  void SetMaintainAspectRatio(bool keep) { maintainAspectRatio_ = keep; }

  double Render(LayoutServices& services, const ElementFrame& frame, bool allowStretch,
                Block& out) const override;

 private:
  QImage picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool maintainAspectRatio_ = false;
};

// A rectangle, filled with the brush colour; the outline is optional.
class TppShape : public TppPrintable {
 public:
  using TppPrintable::TppPrintable;

  const QColor& BrushColor() const { return brushColor_; }
  void SetBrushColor(const QColor& color) { brushColor_ = color; }
  bool Filled() const { return filled_; }
  void SetFilled(bool filled) { filled_ = filled; }
  bool Outline() const { return outline_; }
  void SetOutline(bool outline) { outline_ = outline; }
  const QColor& PenColor() const { return penColor_; }
  void SetPenColor(const QColor& color) { penColor_ = color; }
  double PenWidth() const { return penWidth_; }  // points
  void SetPenWidth(double points) { penWidth_ = points; }
  bool StretchWithParent() const { return stretchWithParent_; }
  void SetStretchWithParent(bool stretch) { stretchWithParent_ = stretch; }

  double Render(LayoutServices& services, const ElementFrame& frame, bool allowStretch,
                Block& out) const override;
  bool StretchesWithParent() const override { return stretchWithParent_; }

 private:
  QColor brushColor_ = Qt::white;
  bool filled_ = true;
  bool outline_ = true;
  QColor penColor_ = Qt::black;
  double penWidth_ = 0.75;
  bool stretchWithParent_ = false;
};

enum class LinePosition { Top, Bottom, Left, Right };

// A line along one edge of its box.
class TppLine : public TppPrintable {
 public:
  using TppPrintable::TppPrintable;

  LinePosition Position() const { return position_; }
  void SetPosition(LinePosition position) { position_ = position; }
  double Weight() const { return weight_; }  // points
  void SetWeight(double points) { weight_ = points; }
  const QColor& Color() const { return color_; }
  void SetColor(const QColor& color) { color_ = color; }
  bool StretchWithParent() const { return stretchWithParent_; }
  void SetStretchWithParent(bool stretch) { stretchWithParent_ = stretch; }

  double Render(LayoutServices& services, const ElementFrame& frame, bool allowStretch,
                Block& out) const override;
  bool StretchesWithParent() const override { return stretchWithParent_; }

 private:
  LinePosition position_ = LinePosition::Top;
  double weight_ = 0.75;
  QColor color_ = Qt::black;
  bool stretchWithParent_ = false;
};

// A square drawn in black, ticked or not.
class TppCheckBox : public TppPrintable {
 public:
  using TppPrintable::TppPrintable;

  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }

  double Render(LayoutServices& services, const ElementFrame& frame, bool allowStretch,
                Block& out) const override;

 private:
  bool checked_ = false;
};

}  // namespace report
