#pragma once
// What every visible control has: position, alignment inside its container, enabled and
// visible flags, hint, focus, a popup menu and the key and focus events. TControl is a
// mixin over the control's Qt widget; TWidgetControl<W> puts the two together and
// routes the widget's key presses through the module's key handling:
//   1. a shortcut of the popup menu of the control or of one of its parents up to the
//      window runs that menu item, and the key goes no further;
//   2. the window's OnKeyDown (when its KeyPreview is on), then the control's OnKeyDown;
//   3. for keys that type a character, the window's OnKeyPress (KeyPreview), then the
//      control's OnKeyPress;
//   4. the widget's own handling.
// A handler that sets the key to 0 or raises ends the chain. OnEnter and OnExit are run
// by the window when the focus moves from one control to another (Form.h).
#include "platform/ui/Component.h"
#include "platform/ui/Menus.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TControl : public TComponent {
 public:
  explicit TControl(QWidget& self);

  QWidget& Widget() const { return widget_; }

  // The control's own flags, whatever its parents are.
  bool Enabled() const;
  void SetEnabled(bool enabled);
  virtual bool Visible() const;
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);

  int Left() const { return widget_.x(); }
  int Top() const { return widget_.y(); }
  int Width() const { return widget_.width(); }
  int Height() const { return widget_.height(); }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);
  // The Left last given, which orders the buttons of a tool bar; -1 when never given.
  int DesignLeft() const { return designLeft_; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // Tab order within the parent; the window applies it after loading its description.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }
  bool TabStop() const;
  void SetTabStop(bool stop);

  // Moves the focus here. A control that is disabled or hidden (itself or a parent
  // inside its window) -> EInvalidOperation. On a window not showing, the control
  // becomes the one focused when the window shows.
  void SetFocus();
  bool Focused() const;
  bool CanFocus() const;

  // Asked by the window when the focus is leaving the control, before its OnExit: a
  // control holding text it cannot take says so, keeps the focus and answers false (the
  // move is undone and OnExit does not run).
  virtual bool AcceptExit() { return true; }

  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

  // Properties: Left, Top, Width, Height, Align ("alTop"...), Visible, Enabled, Hint,
  // ShowHint, TabOrder, TabStop, Color ("clWhite", "#rrggbb"), Font ({"Name", "Size" or
  // "Height", "Bold", "Italic", "Color"}), Cursor ("crDefault", "crHandPoint"),
  // PopupMenu (a component name), plus Name, Tag.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

  // Runs an event handler through the dispatch point of this control's application.
  // False when it raised.
  bool Dispatch(const std::function<void()>& action) const;

 protected:
  enum class KeyRoute { Pass, Consumed, Replaced };
  // Steps 1 to 3 above. Replaced: the typed character was changed to *replacement.
  KeyRoute routeKeyPress(const QKeyEvent& event, QChar* replacement);
  // Takes a key press that reached `target` (this control's widget or a widget inside it)
  // along the route, then to `deliver` (the widget's own handling) unless the route
  // consumed it. The event ends accepted: the key was routed here and parents must not
  // route it again.
  bool deliverRoutedKeyPress(QObject& target, QKeyEvent& key, const std::function<bool(QEvent*)>& deliver);

 private:
  // The control's own children and its siblings may need placing again.
  void geometryChanged();

  QWidget& widget_;
  QString hint_;
  bool showHint_ = true;
  TAlign align_ = alNone;
  int tabOrder_ = -1;
  int designLeft_ = -1;
  QPointer<TPopupMenu> popupMenu_;
  QMetaObject::Connection popupConnection_;
};

// The nearest control at or above the widget (stopping at its window); null if none.
TControl* ControlOf(QWidget* widget);

// Glue of a Qt widget class and TControl.
template <class W>
class TWidgetControl : public W, public TControl {
 public:
  explicit TWidgetControl(QWidget* parent = nullptr) : W(parent), TControl(static_cast<QWidget&>(*this)) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return W::event(e);
    return deliverRoutedKeyPress(*this, *static_cast<QKeyEvent*>(e),
                                 [this](QEvent* key) { return W::event(key); });
  }
};

}  // namespace ui
