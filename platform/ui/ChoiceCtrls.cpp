/*
 * Connects QComboBox and QRadioButton signals to the OnChange, OnCloseUp and OnClick members.
 * Changes made by the user run a copied handler through Dispatch. Changes made from code wrap the
 * Qt call in a QSignalBlocker, so the signal lambdas stay silent. Only the radio button's
 * SetChecked then calls OnClick itself.
 */
#include "platform/ui/ChoiceCtrls.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <stdexcept>

namespace ui {

TComboBox::TComboBox(QWidget* parent) : TWidgetControl<QComboBox>(parent) {
  const auto changed = [this] {
    if (!OnChange) return;
    const TNotifyEvent handler = OnChange;
    Dispatch([&] { handler(this); });
  };
  connect(this, &QComboBox::activated, this, changed);
  connect(this, &QComboBox::editTextChanged, this, [this, changed] {
    // editTextChanged also fires when text is set from code or an item is picked. isModified is
    // set only by typing, so only typed text counts as a change.
    if (isEditable() && lineEdit() && lineEdit()->isModified()) changed();
  });
}

QStringList TComboBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items << itemText(i);
  return items;
}

void TComboBox::SetItems(const QStringList& items) {
  // Blocks the edit-text signal that clear and addItems would emit.
  const QSignalBlocker quiet(this);
  const int index = currentIndex();
  clear();
  addItems(items);
  // For example, index 3 with a new list of two items gives -1, and index 1 stays 1. An index of
  // -1 stays -1.
  setCurrentIndex(index < count() ? index : -1);
}

void TComboBox::SetItemIndex(int index) {
  // The range is -1..count()-1; an empty box accepts only -1.
  if (index < -1 || index >= count()) {
    throw std::out_of_range(
        QStringLiteral("Índice fora dos limites (%1) em '%2'").arg(index).arg(Name()).toStdString());
  }
  const QSignalBlocker quiet(this);
  setCurrentIndex(index);
}

// Only csDropDown is editable, so typed text and the Text property behave differently for the two
// styles.
void TComboBox::SetStyle(TComboBoxStyle style) { setEditable(style == csDropDown); }

void TComboBox::hidePopup() {
  TWidgetControl<QComboBox>::hidePopup();
  // Runs after the base call has closed the list. It runs on every close, whether an item was
  // chosen or not.
  if (OnCloseUp) {
    const TNotifyEvent handler = OnCloseUp;
    Dispatch([&] { handler(this); });
  }
}

void TComboBox::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Items")) {
    SetItems(linesValue(name, value));
  } else if (name == QLatin1String("ItemIndex")) {
    SetItemIndex(intValue(name, value));
  } else if (name == QLatin1String("Style")) {
    const QString style = stringValue(name, value);
    if (style == QLatin1String("csDropDown")) {
      SetStyle(csDropDown);
    } else if (style == QLatin1String("csDropDownList")) {
      SetStyle(csDropDownList);
    } else {
      badValue(name, value);
    }
  } else if (name == QLatin1String("Text")) {
    const QString text = stringValue(name, value);
    const QSignalBlocker quiet(this);
    if (isEditable()) {
      setEditText(text);
    } else {
      // findText gives -1 when no item matches, which clears the selection.
      setCurrentIndex(findText(text));
    }
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TComboBox::EventByName(const QString& name) {
  if (name == QLatin1String("OnChange")) return &OnChange;
  if (name == QLatin1String("OnCloseUp")) return &OnCloseUp;
  return TControl::EventByName(name);
}

TRadioButton::TRadioButton(QWidget* parent) : TWidgetControl<QRadioButton>(parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
    // toggled also fires with false on the button that loses the check; only the one being checked
    // runs OnClick.
    if (!checked || !OnClick) return;
    const TNotifyEvent handler = OnClick;
    Dispatch([&] { handler(this); });
  });
}

void TRadioButton::SetChecked(bool checked) {
  // Setting the current state runs no event.
  if (checked == isChecked()) return;
  {
    // Blocked so the toggled lambda does not dispatch as well. OnClick then runs once below,
    // outside Dispatch.
    const QSignalBlocker quiet(this);
    setChecked(checked);
  }
  if (checked && OnClick) {
    const TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TRadioButton::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("Checked")) {
    SetChecked(boolValue(name, value));
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TRadioButton::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  return TControl::EventByName(name);
}

}  // namespace ui
