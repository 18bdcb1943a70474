/*
 * Menu items and popup menus that are Qt actions and menus and also carry the properties and
 * events form descriptions set by name. A TMenuItem stores its own TShortCut and shows it beside
 * its caption. FindShortCut lets the owner look up the first enabled item bound to a code. Clicks
 * reach OnClick, and showing a popup reaches OnPopup.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/Application.h"

#include <QKeySequence>

namespace ui {

TMenuItem::TMenuItem(QObject* parent) : QAction(parent), TComponent(static_cast<QObject&>(*this)) {
  // The shortcut is ours to route (Control.h); Qt sees it only to show it in the menu.
  setShortcutContext(Qt::WidgetShortcut);
  // An item created with a QMenu parent appears in that menu at once, after the items already
  // there.
  if (auto* menu = qobject_cast<QMenu*>(parent)) menu->addAction(this);
  connect(this, &QAction::triggered, this, [this] {
    if (OnClick) {
      // The handler is copied so it survives a handler that reassigns OnClick while it runs.
      const TNotifyEvent handler = OnClick;
      ui::Dispatch(this, [&] { handler(this); });
    }
  });
}

void TMenuItem::SetCaption(const QString& caption) {
  // A caption of "-" makes the item a separator line.
  setSeparator(caption == QLatin1String("-"));
  setText(caption);
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  shortCut_ = shortCut;
  // The shortcut goes through ShortCutToText, so the menu shows the same text, and 0 clears it.
  setShortcut(QKeySequence::fromString(ShortCutToText(shortCut)));
}

void TMenuItem::SetChecked(bool checked) {
  // Setting Checked makes the item checkable first; otherwise setChecked would have no effect.
  setCheckable(true);
  setChecked(checked);
}

void TMenuItem::Click() {
  if (OnClick) {
    const TNotifyEvent handler = OnClick;
    // Runs the handler directly, unlike a click in the menu, which goes through Dispatch.
    handler(this);
  }
}

void TMenuItem::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("ShortCut")) {
    SetShortCut(TextToShortCut(stringValue(name, value)));
  } else if (name == QLatin1String("Enabled")) {
    SetEnabled(boolValue(name, value));
  } else if (name == QLatin1String("Visible")) {
    SetVisible(boolValue(name, value));
  } else if (name == QLatin1String("Checked")) {
    SetChecked(boolValue(name, value));
  } else if (name == QLatin1String("Hint")) {
    setStatusTip(stringValue(name, value));
  } else {
    TComponent::SetProperty(name, value);
  }
}

TEventRef TMenuItem::EventByName(const QString& name) {
  if (name == QLatin1String("OnClick")) return &OnClick;
  return TComponent::EventByName(name);
}

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent), TComponent(static_cast<QObject&>(*this)) {
  connect(this, &QMenu::aboutToShow, this, [this] {
    if (OnPopup) {
      const TNotifyEvent handler = OnPopup;
      ui::Dispatch(this, [&] { handler(this); });
    }
  });
}

QList<TMenuItem*> TPopupMenu::Items() const {
  QList<TMenuItem*> items;
  for (QAction* action : actions()) {
    // Only TMenuItem actions are listed; other actions in the menu are skipped.
    if (auto* item = qobject_cast<TMenuItem*>(action)) items << item;
  }
  return items;
}

TMenuItem* TPopupMenu::Add(const QString& caption, TShortCut shortCut, TNotifyEvent onClick) {
  // The menu owns the item through its Qt parent.
  auto* item = new TMenuItem(this);
  item->SetCaption(caption);
  item->SetShortCut(shortCut);
  item->OnClick = std::move(onClick);
  return item;
}

TMenuItem* TPopupMenu::FindShortCut(TShortCut shortCut) const {
  // Code 0 means no shortcut, so it never matches an item.
  if (shortCut == 0) return nullptr;
  for (TMenuItem* item : Items()) {
    // The first enabled item in menu order wins; a disabled one with the same code is passed over.
    if (item->ShortCut() == shortCut && item->Enabled()) return item;
  }
  return nullptr;
}

void TPopupMenu::Popup(const QPoint& globalPosition) { popup(globalPosition); }

TEventRef TPopupMenu::EventByName(const QString& name) {
  if (name == QLatin1String("OnPopup")) return &OnPopup;
  return TComponent::EventByName(name);
}

}  // namespace ui
