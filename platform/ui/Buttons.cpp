/*
 * Wires the tool bar and its two button kinds to the rest of the UI layer. TToolBar keeps no size
 * of its own; it passes button width and height to its ChildArranger in ToolBar mode. TSpeedButton
 * and TToolButton are auto-raised QToolButtons with focus policy NoFocus. A user click reaches
 * OnClick through connectClick, which runs a copy of the handler through Dispatch, while Click()
 * calls its copy directly. Setters parse description values with the typed readers, and any name
 * they do not know falls through to TControl::SetProperty.
 */
#include "platform/ui/Buttons.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace ui {

namespace {

// A click of the user: the handler runs through the dispatch point.
template <class Button>
void connectClick(Button* button) {
  // The button is the context object, so the connection goes away with the button.
  QObject::connect(button, &QAbstractButton::clicked, button, [button] {
    if (button->OnClick) {
      // Copied so the call runs the handler bound at click time even if OnClick is reassigned
      // while it runs.
      const TNotifyEvent handler = button->OnClick;
      button->Dispatch([&] { handler(button); });
    }
  });
}

}  // namespace

TToolBar::TToolBar(QWidget* parent)
    : TWidgetControl<QWidget>(parent), arranger_(*this, ChildArranger::Mode::ToolBar) {}

void TToolBar::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("ButtonWidth")) {
    SetButtonWidth(intValue(name, value));
  } else if (name == QLatin1String("ButtonHeight")) {
    SetButtonHeight(intValue(name, value));
  } else if (name == QLatin1String("Flat") || name == QLatin1String("Transparent") ||
             name == QLatin1String("Wrapable")) {
    // Read only so that a value that is not a bool is still rejected through badValue; the result
    // is dropped.
    boolValue(name, value);
  } else {
    // Geometry, Align and the other common properties go to TControl; a name nobody knows ends in
    // unknownProperty.
    TControl::SetProperty(name, value);
  }
}

TSpeedButton::TSpeedButton(QWidget* parent) : TWidgetControl<QToolButton>(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  // Text only until a glyph is set; SetGlyph changes the style when an icon arrives.
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  connectClick(this);
}

void TSpeedButton::SetGlyph(const QString& path) {
  // With a glyph, a text-only button becomes text-under-icon. A style already chosen with an icon,
  // such as text beside icon, is kept.
  setIcon(path.isEmpty() ? QIcon() : QIcon(path));
  if (path.isEmpty()) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
  } else if (toolButtonStyle() == Qt::ToolButtonTextOnly) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  }
}

void TSpeedButton::SetGlyphOnTop(bool onTop) {
  // Without an icon the layout is dropped. So a Layout of "blGlyphLeft" read before Glyph is lost,
  // and SetGlyph then puts the text under the icon. The order of the properties matters.
  if (icon().isNull()) return;
  setToolButtonStyle(onTop ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
}

// There is no enabled check and no Dispatch; the handler's exceptions reach the caller.
void TSpeedButton::Click() {
  if (OnClick) {
    const TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TSpeedButton::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("Glyph")) {
    SetGlyph(stringValue(name, value));
  } else if (name == QLatin1String("Flat")) {
    SetFlat(boolValue(name, value));
  } else if (name == QLatin1String("Layout")) {
    const QString layout = stringValue(name, value);
    if (layout == QLatin1String("blGlyphTop")) {
      SetGlyphOnTop(true);
    } else if (layout == QLatin1String("blGlyphLeft")) {
      SetGlyphOnTop(false);
    } else {
      badValue(name, value);
    }
  } else if (name == QLatin1String("NumGlyphs")) {
    // Validated as an integer and otherwise ignored.
    intValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TSpeedButton::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  return TControl::EventByName(name);
}

TToolButton::TToolButton(QWidget* parent) : TWidgetControl<QToolButton>(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  connectClick(this);
}

void TToolButton::SetStyle(TToolButtonStyle style) {
  style_ = style;
  const bool gap = style == tbsDivider || style == tbsSeparator;
  // Dividers and separators are disabled so they cannot be clicked. The parent bar is re-arranged
  // because its arranger sizes dividers differently from other buttons.
  setEnabled(!gap);
  if (QWidget* bar = parentWidget()) RequestArrange(*bar);
  update();
}

void TToolButton::Click() {
  if (OnClick) {
    const TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TToolButton::paintEvent(QPaintEvent* event) {
  // A separator paints nothing, leaving an empty gap of its width.
  if (style_ == tbsSeparator) return;
  if (style_ != tbsDivider) {
    QToolButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  // A 2-pixel strip centred horizontally and inset 2 pixels at top and bottom. For example, 8×22
  // gives x=3, y=2, w=2, h=18.
  option.rect = QRect(width() / 2 - 1, 2, 2, height() - 4);
  option.state |= QStyle::State_Horizontal;
  style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

void TToolButton::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Style")) {
    // Names are compared exactly; tbsCheck and tbsDropDown only set style_ and keep the button
    // enabled.
    static const std::pair<const char*, TToolButtonStyle> styles[] = {{"tbsButton", tbsButton},
                                                                      {"tbsCheck", tbsCheck},
                                                                      {"tbsDropDown", tbsDropDown},
                                                                      {"tbsSeparator", tbsSeparator},
                                                                      {"tbsDivider", tbsDivider}};
    const QString text = stringValue(name, value);
    for (const auto& [styleName, style] : styles) {
      if (text == QLatin1String(styleName)) {
        SetStyle(style);
        return;
      }
    }
    // Reached only when no table entry matched.
    badValue(name, value);
  } else if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TToolButton::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  return TControl::EventByName(name);
}

}  // namespace ui
