/*
 * Implements panel, group box and bevel. The panel and group box construct a ChildArranger in
 * Align mode, which watches them from then on, so aligned children are placed without further
 * calls. The panel draws its caption centred over the QFrame border. The bevel draws its lines by
 * hand from the palette's Light and Dark colours, and the order of the two colours depends on
 * Style. Enumerated property values are read through lookup tables; a name not in a table goes to
 * badValue.
 */
#include "platform/ui/Containers.h"

#include <QPainter>
#include <algorithm>
#include <iterator>

namespace ui {

namespace {

template <class Enum, std::size_t N>
bool lookup(const std::pair<const char*, Enum> (&table)[N], const QString& text, Enum* out) {
  const auto* found = std::find_if(std::begin(table), std::end(table),
                                   [&text](const auto& entry) { return text == QLatin1String(entry.first); });
  if (found == std::end(table)) return false;
  *out = found->second;
  return true;
}

}  // namespace

TPanel::TPanel(QWidget* parent)
    : TWidgetControl<QFrame>(parent), arranger_(*this, ChildArranger::Mode::Align) {
  // Starts raised; a BevelOuter property changes it.
  SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TPanel::SetBevelOuter(TBevelCut cut) {
  switch (cut) {
    case bvNone:
      setFrameStyle(QFrame::NoFrame);
      break;
    case bvLowered:
      setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
    case bvRaised:
      setFrameStyle(QFrame::Panel | QFrame::Raised);
      break;
  }
}

void TPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  // With TextShowMnemonic, "&" underlines the next character and "&&" shows a single ampersand.
  painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
}

void TPanel::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("BevelOuter")) {
    static const std::pair<const char*, TBevelCut> cuts[] = {
        {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvNone}};
    TBevelCut cut;
    // badValue never returns, so cut is always set when SetBevelOuter runs.
    if (!lookup(cuts, stringValue(name, value), &cut)) badValue(name, value);
    SetBevelOuter(cut);
  } else if (name == QLatin1String("BevelInner") || name == QLatin1String("BorderStyle")) {
    // Any string is accepted here; the value is not checked against names.
    stringValue(name, value);
  } else if (name == QLatin1String("ParentColor") || name == QLatin1String("ParentBackground")) {
    boolValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

TGroupBox::TGroupBox(QWidget* parent)
    : TWidgetControl<QGroupBox>(parent), arranger_(*this, ChildArranger::Mode::Align) {}

void TGroupBox::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else {
    TControl::SetProperty(name, value);
  }
}

TBevel::TBevel(QWidget* parent) : TWidgetControl<QFrame>(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Mouse events pass through to the widgets underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  update();
}

void TBevel::paintEvent(QPaintEvent*) {
  if (shape_ == bsSpacer) return;
  QPainter painter(this);
  const QColor dark = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  // Raised draws light first, then dark; lowered draws dark, then light.
  const QColor first = raised_ ? light : dark;
  const QColor second = raised_ ? dark : light;
  const int right = width() - 1;
  const int bottom = height() - 1;
  // Two lines side by side give the etched look.
  auto etched = [&](QPoint a, QPoint b, QPoint offset) {
    painter.setPen(first);
    painter.drawLine(a, b);
    painter.setPen(second);
    painter.drawLine(a + offset, b + offset);
  };
  switch (shape_) {
    case bsTopLine:
      etched({0, 0}, {right, 0}, {0, 1});
      break;
    case bsBottomLine:
      // Drawn one row above the bottom so the second line falls on the last row. With height 10,
      // bottom is 9 and the lines sit on y=8 and y=9.
      etched({0, bottom - 1}, {right, bottom - 1}, {0, 1});
      break;
    case bsLeftLine:
      etched({0, 0}, {0, bottom}, {1, 0});
      break;
    case bsRightLine:
      // Same as the bottom line, on the last two columns.
      etched({right - 1, 0}, {right - 1, bottom}, {1, 0});
      break;
    case bsBox:
    case bsFrame:
      painter.setPen(first);
      // The first rectangle spans 0..right-1 and the second, shifted by one, spans 1..right.
      // Together they reach every edge.
      painter.drawRect(0, 0, right - 1, bottom - 1);
      painter.setPen(second);
      painter.drawRect(1, 1, right - 1, bottom - 1);
      break;
    case bsSpacer:
      break;
  }
}

void TBevel::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Shape")) {
    static const std::pair<const char*, TBevelShape> shapes[] = {
        {"bsBox", bsBox},           {"bsFrame", bsFrame},
        {"bsTopLine", bsTopLine},   {"bsBottomLine", bsBottomLine},
        {"bsLeftLine", bsLeftLine}, {"bsRightLine", bsRightLine},
        {"bsSpacer", bsSpacer}};
    TBevelShape shape;
    if (!lookup(shapes, stringValue(name, value), &shape)) badValue(name, value);
    SetShape(shape);
  } else if (name == QLatin1String("Style")) {
    const QString style = stringValue(name, value);
    // Only these two values are accepted; raised_ is set after the check.
    if (style != QLatin1String("bsLowered") && style != QLatin1String("bsRaised")) badValue(name, value);
    raised_ = style == QLatin1String("bsRaised");
    update();
  } else {
    TControl::SetProperty(name, value);
  }
}

}  // namespace ui
