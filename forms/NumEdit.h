#pragma once
// TNumEdit: a one-line edit box for a number with a fixed count of decimals. Focused, it
// shows its text for editing; unfocused, it paints the value formatted (optionally with
// thousands separators) and aligned, without touching the text. The text is its only
// state: Value is read from it every time, leniently, and written into it.
//
// Keys typed are filtered after OnKeyPress: only digits, one decimal separator ("," and
// "." both become it), "-" (which toggles the sign instead of being typed), Backspace and
// the clipboard keys pass; the decimals are capped at Decimals. Anything else beeps.
// Entering (also the first focus a newly shown window gives it) reformats the text and
// selects it; leaving checks the value against
// MinValue..MaxValue (both 0: no check) and, when it fails, calls OnOutOfRange (or
// beeps), selects the text and keeps the focus, so OnExit does not run.
// Separators are those of sys::FormatSettings().
#include "platform/ui/Control.h"
#include "platform/ui/StdCtrls.h"

#include <QLineEdit>
#include <cstdint>

class TNumEdit : public ui::TWidgetControl<QLineEdit> {
  Q_OBJECT
 public:
  explicit TNumEdit(QWidget* parent = nullptr);

  ui::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(ui::TAlignment alignment);
  std::uint8_t Decimals() const { return decimals_; }
  // Reformats the text with the new count (the value is rounded to it).
  void SetDecimals(std::uint8_t decimals);
  long double MaxValue() const { return maxValue_; }
  void SetMaxValue(long double value) { maxValue_ = value; }
  long double MinValue() const { return minValue_; }
  void SetMinValue(long double value) { minValue_ = value; }
  bool ShowSeparator() const { return showSeparator_; }
  void SetShowSeparator(bool show);

  // The text read as a number: its digits and its first decimal separator, negative when
  // it starts with "-"; everything else is skipped, so a text without digits reads 0, as
  // does a text equal to the control's name.
  long double Value() const;
  // The text becomes the value in fixed-point with Decimals decimals (no separators).
  void SetValue(long double value);

  // The raw text. Setting it from code runs OnChange at once.
  QString Text() const { return text(); }
  void SetText(const QString& text);
  void SelectAll() { selectAll(); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

  // What the control paints while unfocused: the value with Decimals decimals, grouped
  // when ShowSeparator is on.
  QString DisplayText() const;

  // How many times the control has beeped (rejected key, failed range check without
  // OnOutOfRange); each beep also sounds QApplication::beep.
  int BeepCount() const { return beeps_; }

  ui::TNotifyEvent OnChange;
  ui::TNotifyEvent OnClick;
  ui::TNotifyEvent OnDblClick;
  ui::TKeyEvent OnKeyUp;
  ui::TNotifyEvent OnOutOfRange;

  // Also: Value (a number), Decimals (0..255), Alignment ("taLeftJustify",
  // "taRightJustify", "taCenter"), MinValue, MaxValue, ShowSeparator, MaxLength, ReadOnly;
  // AutoSelect, AutoSize, BorderStyle, Ctl3D, HideSelection, ParentColor, ParentCtl3D,
  // ParentFont and ParentShowHint are accepted for looks only.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  // Also OnChange, OnClick, OnDblClick, OnKeyUp, OnOutOfRange.
  ui::TEventRef EventByName(const QString& name) override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The key filter; the key comes back as typed, replaced, or null when swallowed.
  void filterKey(QChar& key);
  bool inRange() const;
  void beep();
  // Where typing goes: the start of the selection, or the caret.
  int caret() const;
  bool wholeTextSelected() const;
  // A change made for the user (typing, entering): OnChange runs through the dispatch
  // point.
  void replaceText(const QString& text, int caretPosition);
  void runNotify(const ui::TNotifyEvent& event);

  ui::TAlignment alignment_ = ui::taRightJustify;
  std::uint8_t decimals_ = 2;
  long double maxValue_ = 0;
  long double minValue_ = 0;
  bool showSeparator_ = true;
  bool selectAllOnClick_ = false;
  bool entered_ = false;  // holds the focus since an entry (not since a window gave it back)
  int beeps_ = 0;
};

// Makes "TNumEdit" known to form descriptions; calling it again does nothing.
void RegisterNumEdit();
