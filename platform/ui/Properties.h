#pragma once
// Readers of the visual property values of form descriptions: colours and fonts.
#include <QColor>
#include <QJsonObject>
#include <QString>
#include <optional>

class QWidget;

namespace ui {

// "clWhite", "clNavy", "clBtnFace", ..., or "#rrggbb"; nullopt when unknown.
std::optional<QColor> ColorFromName(const QString& name);
void SetBackgroundColor(QWidget& widget, const QColor& color);
void SetTextColor(QWidget& widget, const QColor& color);
// {"Name": "MS Sans Serif", "Size": 8 | "Height": -11, "Bold": true, "Italic": false,
//  "Color": "clNavy"}. False when a key or value is not understood.
bool ApplyFont(QWidget& widget, const QJsonObject& font);

}  // namespace ui
