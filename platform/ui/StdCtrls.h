#pragma once
// Labels, edit boxes, memos and check boxes. Setting a value from code runs OnChange
// (OnClick for a check box) directly, so its exceptions reach the caller; a change made
// by the user runs it through the dispatch point.
#include "platform/ui/Control.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

namespace ui {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// "taLeftJustify", "taRightJustify", "taCenter"; false for any other name.
bool AlignmentFromName(const QString& name, TAlignment* alignment);
// The horizontal alignment, vertically centred.
Qt::Alignment QtAlignment(TAlignment alignment);

class TLabel : public TWidgetControl<QLabel> {
  Q_OBJECT
 public:
  explicit TLabel(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  // On (the default): the label takes the size of its caption.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  void SetAlignment(TAlignment alignment);

  // Also: Caption, AutoSize, Alignment ("taLeftJustify"...), WordWrap; Transparent,
  // Layout and ParentFont are accepted for looks only.
  void SetProperty(const QString& name, const QJsonValue& value) override;

 protected:
  // A new font resizes an auto-sized label, whichever of caption and font came first.
  void changeEvent(QEvent* event) override;

 private:
  bool autoSize_ = true;
};

class TEdit : public TWidgetControl<QLineEdit> {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void SetText(const QString& text);
  void Clear() { SetText(QString()); }
  int MaxLength() const { return maxLength(); }
  void SetMaxLength(int length) { setMaxLength(length > 0 ? length : 32767); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  void SelectAll() { selectAll(); }
  void SetAlignment(TAlignment alignment);

  TNotifyEvent OnChange;

  // Also: Text, MaxLength, ReadOnly, Alignment; CharCase ("ecNormal", "ecUpperCase").
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 protected:
  void runChanged();

 private:
  bool upperCase_ = false;
};

class TMemo;

// A memo's text as a list of lines. A final line break does not count as a line.
class TMemoLines {
 public:
  explicit TMemoLines(TMemo& memo) : memo_(memo) {}

  int Count() const { return static_cast<int>(lines().size()); }
  // Index outside 0..Count()-1 throws std::out_of_range.
  QString operator[](int index) const { return Strings(index); }
  QString Strings(int index) const;
  void SetStrings(int index, const QString& line);
  int Add(const QString& line);
  void Insert(int index, const QString& line);  // index == Count() appends
  void Delete(int index);
  void Clear();
  int IndexOf(const QString& line) const;  // without regard to case; -1 when absent
  // Every line followed by "\n".
  QString Text() const;
  void SetText(const QString& text);
  QStringList ToStringList() const { return lines(); }
  void Assign(const QStringList& lines);

 private:
  QStringList lines() const;
  void checkIndex(int index, int count) const;

  TMemo& memo_;
};

class TMemo : public TWidgetControl<QPlainTextEdit> {
  Q_OBJECT
 public:
  explicit TMemo(QWidget* parent = nullptr);

  TMemoLines& Lines() { return lines_; }
  const TMemoLines& Lines() const { return lines_; }
  QString Text() const { return toPlainText(); }
  void SetText(const QString& text);
  void Clear() { SetText(QString()); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
  void SetWordWrap(bool wrap) {
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  }

  TNotifyEvent OnChange;

  // Also: Lines (a list of strings), Text, ReadOnly, WordWrap, ScrollBars ("ssNone",
  // "ssVertical", "ssHorizontal", "ssBoth"), BorderStyle ("bsNone", "bsSingle").
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 private:
  TMemoLines lines_;
};

class TCheckBox : public TWidgetControl<QCheckBox> {
  Q_OBJECT
 public:
  explicit TCheckBox(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  bool Checked() const { return isChecked(); }
  // Runs OnClick when the state changes.
  void SetChecked(bool checked);

  TNotifyEvent OnClick;

  // Also: Caption, Checked; Alignment is accepted for looks only.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;
};

}  // namespace ui
