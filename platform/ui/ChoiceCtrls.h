#pragma once
// Plain choice controls: a combo box with a list of texts and a radio button.
// Choosing with the mouse or keys runs the event through the dispatch point; setting
// ItemIndex from code runs no event (as the windows expect of a combo box), while
// checking a radio button from code runs its OnClick directly.
#include "platform/ui/Control.h"

#include <QComboBox>
#include <QRadioButton>

namespace ui {

class TComboBox : public TWidgetControl<QComboBox> {
  Q_OBJECT
 public:
  enum TComboBoxStyle { csDropDown, csDropDownList };

  explicit TComboBox(QWidget* parent = nullptr);

  QStringList Items() const;
  // Keeps ItemIndex when it still points at an item, else -1.
  void SetItems(const QStringList& items);
  int ItemIndex() const { return currentIndex(); }
  // -1: no item. Outside -1..count()-1 -> std::out_of_range.
  void SetItemIndex(int index);
  // The chosen item's text (or the typed text of a csDropDown box).
  QString Text() const { return currentText(); }
  void SetStyle(TComboBoxStyle style);

  TNotifyEvent OnChange;   // the user chose another item or typed
  TNotifyEvent OnCloseUp;  // the list closed

  // Also: Items, ItemIndex, Style ("csDropDown", "csDropDownList"), Text.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

  void hidePopup() override;
};

class TRadioButton : public TWidgetControl<QRadioButton> {
  Q_OBJECT
 public:
  explicit TRadioButton(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  bool Checked() const { return isChecked(); }
  // Checking runs OnClick; the other radio buttons of the same parent uncheck.
  void SetChecked(bool checked);

  TNotifyEvent OnClick;

  // Also: Caption, Checked.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;
};

}  // namespace ui
