/*
 * Turns colour names and font objects from form descriptions into Qt values and applies them to
 * widgets through the palette and the font. ApplyFont uses ColorFromName for its Color key and
 * hands the result to SetTextColor.
 */
#include "platform/ui/Properties.h"

#include <QFont>
#include <QHash>
#include <QPalette>
#include <QWidget>

namespace ui {

std::optional<QColor> ColorFromName(const QString& name) {
  static const QHash<QString, QColor> named{
      {QStringLiteral("clblack"), QColor(0, 0, 0)},
      {QStringLiteral("clwhite"), QColor(255, 255, 255)},
      {QStringLiteral("clnavy"), QColor(0, 0, 128)},
      {QStringLiteral("clblue"), QColor(0, 0, 255)},
      {QStringLiteral("clred"), QColor(255, 0, 0)},
      {QStringLiteral("clmaroon"), QColor(128, 0, 0)},
      {QStringLiteral("clgreen"), QColor(0, 128, 0)},
      {QStringLiteral("clgray"), QColor(128, 128, 128)},
      {QStringLiteral("clsilver"), QColor(192, 192, 192)},
      {QStringLiteral("clyellow"), QColor(255, 255, 0)},
      {QStringLiteral("clbtnface"), QColor(240, 240, 240)},
      {QStringLiteral("clwindow"), QColor(255, 255, 255)},
      {QStringLiteral("clwindowtext"), QColor(0, 0, 0)},
      {QStringLiteral("clinfobk"), QColor(255, 255, 225)},
  };
  // Names match regardless of case: "clNavy" and "CLNAVY" both find navy. Only the listed names
  // and "#" forms are accepted, so "red" gives nullopt.
  if (auto it = named.constFind(name.toLower()); it != named.constEnd()) return it.value();
  if (name.startsWith(QLatin1Char('#'))) {
    const QColor color(name);
    if (color.isValid()) return color;
  }
  return std::nullopt;
}

void SetBackgroundColor(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, color);
  palette.setColor(QPalette::Button, color);
  widget.setPalette(palette);
  // Without auto fill the widget would not paint its Window colour behind itself.
  widget.setAutoFillBackground(true);
}

void SetTextColor(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  widget.setPalette(palette);
}

bool ApplyFont(QWidget& widget, const QJsonObject& font) {
  QFont f = widget.font();
  // QJsonObject yields its keys in sorted order, so when both Height and Size are given, Size is
  // read last and sets the size. Height -11 and Height 11 both give a pixel size of 11.
  for (auto it = font.constBegin(); it != font.constEnd(); ++it) {
    const QString key = it.key();
    const QJsonValue value = it.value();
    if (key == QLatin1String("Name") && value.isString()) {
      f.setFamily(value.toString());
    } else if (key == QLatin1String("Size") && value.isDouble() && value.toDouble() > 0) {
      f.setPointSizeF(value.toDouble());
    } else if (key == QLatin1String("Height") && value.isDouble() && value.toDouble() != 0) {
      // A negative height is the character height in pixels, a positive one the cell height.
      f.setPixelSize(qAbs(value.toInt()));
    } else if (key == QLatin1String("Bold") && value.isBool()) {
      f.setBold(value.toBool());
    } else if (key == QLatin1String("Italic") && value.isBool()) {
      f.setItalic(value.toBool());
    } else if (key == QLatin1String("Underline") && value.isBool()) {
      f.setUnderline(value.toBool());
    } else if (key == QLatin1String("Color") && value.isString()) {
      const auto color = ColorFromName(value.toString());
      // Returning here skips setFont, so the font stays as it was; a Color read earlier has
      // already changed the text colour.
      if (!color) return false;
      SetTextColor(widget, *color);
    } else {
      // Any other key, or a known key whose value has the wrong type, fails the whole font.
      return false;
    }
  }
  widget.setFont(f);
  return true;
}

}  // namespace ui
