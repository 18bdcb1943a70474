/*
 * Implements the label, edit, memo and check box controls and their form-description properties.
 * Each control runs its change or click handler in one of two ways. Changes made by the user reach
 * the handler through the control's dispatch point. Setters called by code block the Qt signal,
 * change the widget, and run the handler directly so that its exceptions reach the caller.
 * TMemoLines gives a list view of the memo's text: every operation splits the text into lines,
 * edits the list and writes it back through TMemo::SetText.
 */
#include "platform/ui/StdCtrls.h"

#include <QEvent>
#include <QSignalBlocker>
#include <stdexcept>

namespace ui {

namespace {

// A change made by the user: its handler runs through the dispatch point.
void dispatchEvent(TControl& control, const TNotifyEvent& event) {
  if (!event) return;
  // The handler is called through a copy, so a handler that reassigns the event does not replace
  // the function that is running.
  const TNotifyEvent handler = event;
  control.Dispatch([&] { handler(&control.Object()); });
}

// A change made by code: its handler runs now, for the caller to see its exceptions.
void runEvent(TControl& control, const TNotifyEvent& event) {
  if (!event) return;
  const TNotifyEvent handler = event;
  handler(&control.Object());
}

}  // namespace

bool AlignmentFromName(const QString& name, TAlignment* alignment) {
  // For an unknown name, *alignment is left untouched and false is returned.
  if (name == QLatin1String("taLeftJustify")) {
    *alignment = taLeftJustify;
  } else if (name == QLatin1String("taRightJustify")) {
    *alignment = taRightJustify;
  } else if (name == QLatin1String("taCenter")) {
    *alignment = taCenter;
  } else {
    return false;
  }
  return true;
}

Qt::Alignment QtAlignment(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
      break;
  }
  // Left is the fallback, and every alignment is centred vertically.
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// --- TLabel

TLabel::TLabel(QWidget* parent) : TWidgetControl<QLabel>(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Plain-text format keeps a caption that contains "<" from being read as rich text.
  setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  if (autoSize_) adjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) adjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) { setAlignment(QtAlignment(alignment)); }

void TLabel::changeEvent(QEvent* event) {
  TWidgetControl<QLabel>::changeEvent(event);
  // A new font changes the size of the text, so an auto-sized label refits itself.
  if (event->type() == QEvent::FontChange && autoSize_) adjustSize();
}

void TLabel::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("AutoSize")) {
    SetAutoSize(boolValue(name, value));
  } else if (name == QLatin1String("Alignment")) {
    TAlignment alignment;
    if (!AlignmentFromName(stringValue(name, value), &alignment)) badValue(name, value);
    SetAlignment(alignment);
  } else if (name == QLatin1String("WordWrap")) {
    setWordWrap(boolValue(name, value));
  } else if (name == QLatin1String("Transparent") || name == QLatin1String("ParentFont")) {
    // Accepted for looks only: the value is read just to check its type.
    boolValue(name, value);
  } else if (name == QLatin1String("Layout")) {
    stringValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

// --- TEdit

TEdit::TEdit(QWidget* parent) : TWidgetControl<QLineEdit>(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] {
    // Typed text is upper-cased in place. The signal is blocked so that this setText does not
    // re-enter the handler, and the cursor is put back because setText moves it to the end.
    if (upperCase_) {
      const QString upper = text().toUpper();
      if (upper != text()) {
        const int cursor = cursorPosition();
        const QSignalBlocker quiet(this);
        setText(upper);
        setCursorPosition(cursor);
      }
    }
    // Runs for every user edit, after the upper-casing.
    dispatchEvent(*this, OnChange);
  });
}

void TEdit::SetText(const QString& text) {
  // The comparison is made after upper-casing, so setting "abc" on an upper-case edit that shows
  // "ABC" changes nothing and runs no OnChange.
  const QString wanted = upperCase_ ? text.toUpper() : text;
  if (wanted == this->text()) return;
  {
    const QSignalBlocker quiet(this);
    setText(wanted);
  }
  runChanged();
}

void TEdit::runChanged() { runEvent(*this, OnChange); }

void TEdit::SetAlignment(TAlignment alignment) { setAlignment(QtAlignment(alignment)); }

void TEdit::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Text")) {
    SetText(stringValue(name, value));
  } else if (name == QLatin1String("MaxLength")) {
    SetMaxLength(intValue(name, value));
  } else if (name == QLatin1String("ReadOnly")) {
    SetReadOnly(boolValue(name, value));
  } else if (name == QLatin1String("Alignment")) {
    TAlignment alignment;
    if (!AlignmentFromName(stringValue(name, value), &alignment)) badValue(name, value);
    SetAlignment(alignment);
  } else if (name == QLatin1String("CharCase")) {
    const QString charCase = stringValue(name, value);
    if (charCase != QLatin1String("ecNormal") && charCase != QLatin1String("ecUpperCase"))
      badValue(name, value);
    // Only later text is affected; the text already shown is not re-cased.
    upperCase_ = charCase == QLatin1String("ecUpperCase");
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TEdit::EventByName(const QString& name) {
  if (name == QLatin1String("OnChange")) return &OnChange;
  return TControl::EventByName(name);
}

// --- TMemoLines

QStringList TMemoLines::lines() const {
  const QString text = memo_.toPlainText();
  // An empty memo has no lines, whereas splitting it would give one empty line.
  if (text.isEmpty()) return {};
  QStringList result = text.split(QLatin1Char('\n'));
  // One trailing newline ends the last line instead of starting a new one: "a\nb\n" gives 2 lines,
  // and "a\n\n" gives "a" and "".
  if (result.last().isEmpty()) result.removeLast();
  return result;
}

void TMemoLines::checkIndex(int index, int count) const {
  if (index < 0 || index >= count) {
    throw std::out_of_range(QStringLiteral("Índice de linha fora dos limites (%1) em '%2'")
                                .arg(index)
                                .arg(memo_.Name())
                                .toStdString());
  }
}

QString TMemoLines::Strings(int index) const {
  const QStringList all = lines();
  checkIndex(index, static_cast<int>(all.size()));
  return all[index];
}

void TMemoLines::SetStrings(int index, const QString& line) {
  QStringList all = lines();
  checkIndex(index, static_cast<int>(all.size()));
  all[index] = line;
  // Every edit rewrites the whole text through TMemo::SetText, which runs OnChange once when the
  // text differs.
  Assign(all);
}

int TMemoLines::Add(const QString& line) {
  QStringList all = lines();
  all << line;
  Assign(all);
  return static_cast<int>(all.size()) - 1;
}

void TMemoLines::Insert(int index, const QString& line) {
  QStringList all = lines();
  // Checking against count+1 allows index == count, which appends.
  checkIndex(index, static_cast<int>(all.size()) + 1);
  all.insert(index, line);
  Assign(all);
}

void TMemoLines::Delete(int index) {
  QStringList all = lines();
  checkIndex(index, static_cast<int>(all.size()));
  all.removeAt(index);
  Assign(all);
}

void TMemoLines::Clear() { memo_.SetText(QString()); }

int TMemoLines::IndexOf(const QString& line) const {
  const QStringList all = lines();
  for (int i = 0; i < all.size(); ++i) {
    // Lines match regardless of case: "ABC" finds "abc".
    if (all[i].compare(line, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString TMemoLines::Text() const {
  QString text;
  // Every line ends with a newline, the last one too: lines a and b give "a\nb\n".
  for (const QString& line : lines()) text += line + QLatin1Char('\n');
  return text;
}

void TMemoLines::SetText(const QString& text) {
  QString normalized = text;
  // CRLF and lone CR become LF, and one trailing newline is dropped, so the output of Text() fed
  // back here gives the same lines.
  normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (normalized.endsWith(QLatin1Char('\n'))) normalized.chop(1);
  memo_.SetText(normalized);
}

void TMemoLines::Assign(const QStringList& lines) { memo_.SetText(lines.join(QLatin1Char('\n'))); }

// --- TMemo

TMemo::TMemo(QWidget* parent) : TWidgetControl<QPlainTextEdit>(parent), lines_(*this) {
  // Tab moves the focus instead of inserting a tab character.
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { dispatchEvent(*this, OnChange); });
}

void TMemo::SetText(const QString& text) {
  if (text == toPlainText()) return;
  {
    const QSignalBlocker quiet(this);
    setPlainText(text);
  }
  runEvent(*this, OnChange);
}

void TMemo::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Lines")) {
    lines_.Assign(linesValue(name, value));
  } else if (name == QLatin1String("Text")) {
    SetText(stringValue(name, value));
  } else if (name == QLatin1String("ReadOnly")) {
    SetReadOnly(boolValue(name, value));
  } else if (name == QLatin1String("WordWrap")) {
    SetWordWrap(boolValue(name, value));
  } else if (name == QLatin1String("BorderStyle")) {
    const QString border = stringValue(name, value);
    if (border != QLatin1String("bsNone") && border != QLatin1String("bsSingle")) badValue(name, value);
    setFrameShape(border == QLatin1String("bsNone") ? QFrame::NoFrame : QFrame::StyledPanel);
  } else if (name == QLatin1String("ScrollBars")) {
    const QString bars = stringValue(name, value);
    const bool vertical = bars == QLatin1String("ssVertical") || bars == QLatin1String("ssBoth");
    const bool horizontal = bars == QLatin1String("ssHorizontal") || bars == QLatin1String("ssBoth");
    // "ssNone" turns both bars off; any other unknown name goes to badValue.
    if (!vertical && !horizontal && bars != QLatin1String("ssNone")) badValue(name, value);
    // A bar that is named is always shown, even when the text fits.
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TMemo::EventByName(const QString& name) {
  if (name == QLatin1String("OnChange")) return &OnChange;
  return TControl::EventByName(name);
}

// --- TCheckBox

TCheckBox::TCheckBox(QWidget* parent) : TWidgetControl<QCheckBox>(parent) {
  // toggled also fires for changes made by code, but SetChecked blocks it and runs OnClick itself.
  connect(this, &QAbstractButton::toggled, this, [this] { dispatchEvent(*this, OnClick); });
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == isChecked()) return;
  {
    const QSignalBlocker quiet(this);
    setChecked(checked);
  }
  runEvent(*this, OnClick);
}

void TCheckBox::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("Checked")) {
    SetChecked(boolValue(name, value));
  } else if (name == QLatin1String("Alignment")) {
    // Read only to check its type; the box keeps its default alignment.
    stringValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TCheckBox::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  return TControl::EventByName(name);
}

}  // namespace ui
