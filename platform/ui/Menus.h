#pragma once
// Popup menus and their items. An item's shortcut acts while the focus is in a control
// that has the menu as its PopupMenu, or inside such a control (the window's own menu:
// anywhere in the window); see the key route in Control.h. Shortcuts of disabled items
// do nothing; those of hidden items still act.
#include "platform/ui/Component.h"
#include "platform/ui/Keys.h"

#include <QAction>
#include <QList>
#include <QMenu>

namespace ui {

class TMenuItem : public QAction, public TComponent {
  Q_OBJECT
 public:
  // An item created with a menu as its parent is added to that menu.
  explicit TMenuItem(QObject* parent = nullptr);

  QString Caption() const { return isSeparator() ? QStringLiteral("-") : text(); }
  void SetCaption(const QString& caption);  // "-" makes a separator
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }
  bool Visible() const { return isVisible(); }
  void SetVisible(bool visible) { setVisible(visible); }
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);

  // Runs OnClick directly; exceptions go to the caller. Choosing the item in the menu
  // or pressing its shortcut runs it through the dispatch point.
  void Click();
  TNotifyEvent OnClick;

  // Caption, ShortCut ("F3", "Esc", "Enter", "Ctrl+L"), Enabled, Visible, Checked, Hint.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 private:
  TShortCut shortCut_ = 0;
};

class TPopupMenu : public QMenu, public TComponent {
  Q_OBJECT
 public:
  explicit TPopupMenu(QWidget* parent = nullptr);

  QList<TMenuItem*> Items() const;
  // Adds an item at the end.
  TMenuItem* Add(const QString& caption, TShortCut shortCut = 0, TNotifyEvent onClick = {});
  // The enabled item with this shortcut, or null.
  TMenuItem* FindShortCut(TShortCut shortCut) const;

  void Popup(const QPoint& globalPosition);
  TNotifyEvent OnPopup;

  TEventRef EventByName(const QString& name) override;
};

}  // namespace ui
