#include "forms/NumEdit.h"

#include "forms/NumEditText.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QJsonValue>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr QChar kBackspace(8);
constexpr QChar kCopy(3);
constexpr QChar kPaste(22);
constexpr QChar kCut(24);
// QLineEdit's own gap between its contents rectangle and the text.
constexpr int kEditMargin = 2;

bool isAccepted(QChar key) {
  static const QString accepted = QStringLiteral("0123456789,.-") + kBackspace + kCopy + kPaste + kCut;
  return key.unicode() < 64 && accepted.contains(key);
}

// A key that types a character (the ones the filter sees). Delete has no character here,
// as on the keyboards the module was made for.
bool typesCharacter(const QKeyEvent& event) {
  const QString text = event.text();
  return text.size() == 1 && text[0] != QChar(127) && !text[0].isNull();
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : TWidgetControl<QLineEdit>(parent) {
  setAlignment(ui::QtAlignment(alignment_));
  connect(this, &QLineEdit::textChanged, this, [this] { runNotify(OnChange); });
}

void TNumEdit::SetAlignment(ui::TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  setAlignment(ui::QtAlignment(alignment_));
  if (hasFocus()) selectAll();
  update();
}

void TNumEdit::SetDecimals(std::uint8_t decimals) {
  const long double value = Value();
  decimals_ = decimals;
  SetText(numedit::FormatFixed(value, decimals_, false, sys::FormatSettings()));
  if (hasFocus()) selectAll();
  update();
}

void TNumEdit::SetShowSeparator(bool show) {
  if (show == showSeparator_) return;
  showSeparator_ = show;
  update();
}

long double TNumEdit::Value() const {
  // A control just placed carries its own name as text.
  if (!Name().isEmpty() && text() == Name()) return 0;
  return numedit::ReadValue(text(), sys::FormatSettings());
}

void TNumEdit::SetValue(long double value) {
  SetText(numedit::FormatFixed(value, decimals_, false, sys::FormatSettings()));
  if (hasFocus()) selectAll();
  update();
}

void TNumEdit::SetText(const QString& text) {
  if (text == this->text()) return;
  {
    const QSignalBlocker quiet(this);
    setText(text);
  }
  if (OnChange) {
    const ui::TNotifyEvent handler = OnChange;
    handler(this);
  }
}

QString TNumEdit::DisplayText() const {
  return numedit::FormatFixed(Value(), decimals_, showSeparator_, sys::FormatSettings());
}

void TNumEdit::runNotify(const ui::TNotifyEvent& event) {
  if (!event) return;
  const ui::TNotifyEvent handler = event;
  Dispatch([&] { handler(this); });
}

void TNumEdit::replaceText(const QString& text, int caretPosition) {
  setText(text);  // textChanged runs OnChange through the dispatch point
  setCursorPosition(caretPosition);
}

void TNumEdit::beep() {
  ++beeps_;
  QApplication::beep();
}

int TNumEdit::caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

bool TNumEdit::wholeTextSelected() const {
  return static_cast<int>(selectedText().size()) == static_cast<int>(text().size());
}

bool TNumEdit::inRange() const {
  if (minValue_ == 0 && maxValue_ == 0) return true;
  const long double value = Value();
  return minValue_ <= value && value <= maxValue_;
}

// --- Focus and mouse

namespace {

// The window or a popup giving the focus back: the control never left, so this is
// neither an entry nor an exit.
bool focusReturns(const QFocusEvent& event) {
  return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}

}  // namespace

void TNumEdit::hideEvent(QHideEvent* event) {
  // The next showing's first focus is an entry again.
  entered_ = false;
  TWidgetControl<QLineEdit>::hideEvent(event);
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
  // A newly shown window hands its first control the focus as an activation: that is the
  // control's entry all the same.
  const bool firstActivation = event->reason() == Qt::ActiveWindowFocusReason && !entered_;
  entered_ = true;
  if (focusReturns(*event) && !firstActivation) {
    TWidgetControl<QLineEdit>::focusInEvent(event);
    update();
    return;
  }
  replaceText(numedit::FormatFixed(Value(), decimals_, false, sys::FormatSettings()),
              static_cast<int>(text().size()));
  TWidgetControl<QLineEdit>::focusInEvent(event);
  selectAll();
  // A click that brings the focus selects everything once the click itself is handled.
  selectAllOnClick_ = event->reason() == Qt::MouseFocusReason;
  update();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
  TWidgetControl<QLineEdit>::focusOutEvent(event);
  selectAllOnClick_ = false;
  update();
  if (focusReturns(*event)) return;
  entered_ = false;
  if (inRange()) return;  // the window runs OnExit once the focus has moved
  if (OnOutOfRange) {
    runNotify(OnOutOfRange);
  } else {
    beep();
  }
  // Taking the focus back before the window hears of the move keeps OnExit from running.
  if (CanFocus()) {
    setFocus(Qt::OtherFocusReason);
    selectAll();
  }
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
  TWidgetControl<QLineEdit>::mousePressEvent(event);
  if (selectAllOnClick_ && event->button() == Qt::LeftButton) selectAll();
  selectAllOnClick_ = false;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
  TWidgetControl<QLineEdit>::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) runNotify(OnClick);
}

void TNumEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  TWidgetControl<QLineEdit>::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) runNotify(OnDblClick);
}

// --- Keys

void TNumEdit::keyPressEvent(QKeyEvent* event) {
  if (!typesCharacter(*event)) {
    TWidgetControl<QLineEdit>::keyPressEvent(event);
    return;
  }
  const QChar typed = event->text()[0];
  QChar key = typed;
  filterKey(key);
  if (key.isNull()) {
    event->accept();
    return;
  }
  if (key == typed) {
    TWidgetControl<QLineEdit>::keyPressEvent(event);
    return;
  }
  QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(), QString(key), event->isAutoRepeat(),
                    event->count());
  TWidgetControl<QLineEdit>::keyPressEvent(&changed);
}

void TNumEdit::filterKey(QChar& key) {
  const QChar separator = sys::FormatSettings().DecimalSeparator;

  // 1. Either decimal point is the decimal separator.
  if (key == QLatin1Char(',') || key == QLatin1Char('.')) key = separator;

  // 2. Accept or reject. Nothing may be typed in front of the minus sign.
  const bool inFrontOfSign = Value() < 0 && caret() == 0 && !hasSelectedText() && key != QLatin1Char('-');
  if (!isAccepted(key) || inFrontOfSign || (key == separator && decimals_ == 0)) {
    beep();
    key = QChar();
    return;
  }

  // 3. "-" toggles the sign and keeps the caret beside the same digit.
  if (key == QLatin1Char('-')) {
    if (wholeTextSelected()) return;
    const int position = caret();
    const QString before = text();
    const long double value = Value();
    QString after = before;
    if (value > 0) {
      after.prepend(QLatin1Char('-'));
    } else if (value < 0) {
      after.remove(0, 1);
    }
    if (after != before) {
      replaceText(after, std::max(0, position + static_cast<int>(after.size() - before.size())));
    }
    key = QChar();
    return;
  }

  // 4. One decimal separator: typing it again jumps behind it; typing it with too many
  //    digits after the caret cuts them to Decimals.
  if (key == separator && !wholeTextSelected()) {
    const int existing = static_cast<int>(text().indexOf(separator));
    if (existing >= 0) {
      setCursorPosition(existing + 1);
      key = QChar();
      return;
    }
    const int position = caret();
    if (text().size() - position > decimals_) replaceText(text().left(position + decimals_), position);
  }

  // 5. Decimal cap: inside a full decimal part the last digit makes room for the typed one;
  //    at the end nothing more goes in. Backspace and the clipboard keys are not digits
  //    and neither make room nor beep here.
  if (key.unicode() < 32) return;
  const int existing = static_cast<int>(text().indexOf(separator));
  const int position = caret();
  if (existing < 0 || position <= existing || hasSelectedText()) return;
  if (text().size() - existing - 1 < decimals_) return;
  if (position < text().size()) {
    replaceText(text().left(text().size() - 1), position);
  } else {
    beep();
    key = QChar();
  }
}

void TNumEdit::keyReleaseEvent(QKeyEvent* event) {
  TWidgetControl<QLineEdit>::keyReleaseEvent(event);
  const ui::Word virtualKey = ui::VirtualKeyOf(*event);
  if (virtualKey == 0 || !OnKeyUp) return;
  ui::Word key = virtualKey;
  const ui::TKeyEvent handler = OnKeyUp;
  Dispatch([&] { handler(this, key, ui::ShiftStateOf(event->modifiers())); });
}

// --- Painting

void TNumEdit::paintEvent(QPaintEvent* event) {
  if (hasFocus()) {
    TWidgetControl<QLineEdit>::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  // The frame and the background in the control's colour.
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect area =
      style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  const QString shown = DisplayText();
  const QFontMetrics metrics(font());
  const int textWidth = metrics.horizontalAdvance(shown);
  const int areaRight = area.left() + area.width();
  int x = area.left() + kEditMargin;
  if (alignment_ == ui::taRightJustify) {
    x = areaRight - kEditMargin - 1 - textWidth;
  } else if (alignment_ == ui::taCenter) {
    x = (area.left() + areaRight - textWidth) / 2;
  }
  // Vertically where the edit puts its own text, so the number does not jump on entry.
  const int top = area.top() + (area.height() - metrics.height() + 1) / 2;
  painter.setClipRect(area);
  painter.setFont(font());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(x, top + metrics.ascent(), shown);
}

// --- Descriptions

void TNumEdit::SetProperty(const QString& name, const QJsonValue& value) {
  const auto number = [&] {
    if (!value.isDouble()) badValue(name, value);
    return static_cast<long double>(value.toDouble());
  };
  if (name == QLatin1String("Value")) {
    SetValue(number());
  } else if (name == QLatin1String("Decimals")) {
    const int decimals = intValue(name, value);
    if (decimals < 0 || decimals > 255) badValue(name, value);
    SetDecimals(static_cast<std::uint8_t>(decimals));
  } else if (name == QLatin1String("Alignment")) {
    ui::TAlignment alignment;
    if (!ui::AlignmentFromName(stringValue(name, value), &alignment)) badValue(name, value);
    SetAlignment(alignment);
  } else if (name == QLatin1String("MinValue")) {
    SetMinValue(number());
  } else if (name == QLatin1String("MaxValue")) {
    SetMaxValue(number());
  } else if (name == QLatin1String("ShowSeparator")) {
    SetShowSeparator(boolValue(name, value));
  } else if (name == QLatin1String("MaxLength")) {
    const int length = intValue(name, value);
    setMaxLength(length > 0 ? length : 32767);
  } else if (name == QLatin1String("ReadOnly")) {
    SetReadOnly(boolValue(name, value));
  } else if (name == QLatin1String("AutoSelect") || name == QLatin1String("AutoSize") ||
             name == QLatin1String("Ctl3D") || name == QLatin1String("HideSelection") ||
             name == QLatin1String("ParentColor") || name == QLatin1String("ParentCtl3D") ||
             name == QLatin1String("ParentFont") || name == QLatin1String("ParentShowHint")) {
    boolValue(name, value);
  } else if (name == QLatin1String("BorderStyle")) {
    const QString border = stringValue(name, value);
    if (border != QLatin1String("bsNone") && border != QLatin1String("bsSingle")) badValue(name, value);
    setFrame(border == QLatin1String("bsSingle"));
  } else {
    TControl::SetProperty(name, value);
  }
}

ui::TEventRef TNumEdit::EventByName(const QString& name) {
  if (name == QLatin1String("OnChange")) return &OnChange;
  if (name == QLatin1String("OnClick")) return &OnClick;
  if (name == QLatin1String("OnDblClick")) return &OnDblClick;
  if (name == QLatin1String("OnKeyUp")) return &OnKeyUp;
  if (name == QLatin1String("OnOutOfRange")) return &OnOutOfRange;
  return TControl::EventByName(name);
}

void RegisterNumEdit() {
  if (ui::IsComponentClassRegistered(QStringLiteral("TNumEdit"))) return;
  ui::RegisterComponentClass(QStringLiteral("TNumEdit"), ui::WidgetFactory<TNumEdit>());
}
