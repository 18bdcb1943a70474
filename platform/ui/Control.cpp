/*
 * Applies every visible control's common state to its wrapped QWidget: geometry, alignment,
 * visibility, enabling, focus, hints, cursor, colour, font and popup menu. Geometry and Align
 * setters ask the arrangers of the widget and its parent to lay out again. Key presses go through
 * routeKeyPress in a fixed order: popup menu shortcuts along the parent chain first, then the
 * form's and the control's OnKeyDown, then their OnKeyPress. deliverRoutedKeyPress uses the
 * outcome to deliver the original key, a key with a replaced character, or nothing. Properties
 * this class does not know go to TComponent.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Application.h"
#include "platform/ui/Arranger.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Properties.h"

#include <QApplication>
#include <QJsonObject>

namespace ui {

namespace {

TAlign alignFromName(const QString& name, bool* ok) {
  static const std::pair<const char*, TAlign> names[] = {{"alNone", alNone},     {"alTop", alTop},
                                                         {"alBottom", alBottom}, {"alLeft", alLeft},
                                                         {"alRight", alRight},   {"alClient", alClient}};
  for (const auto& [text, align] : names) {
    // Case-insensitive, so "altop" is accepted; an unknown name reports ok=false and gives alNone.
    if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
      *ok = true;
      return align;
    }
  }
  *ok = false;
  return alNone;
}

}  // namespace

TControl* ControlOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    // Gives the nearest TControl at or above the widget, so a focused inner widget maps to its
    // control.
    if (auto* control = dynamic_cast<TControl*>(w)) return control;
    // Stops at the window, so a control of another window is never returned.
    if (w->isWindow()) break;
  }
  return nullptr;
}

TControl::TControl(QWidget& self) : TComponent(self), widget_(self) {}

// Only explicit disabling counts. A control inside a disabled parent still reports true.
bool TControl::Enabled() const { return !widget_.testAttribute(Qt::WA_ForceDisabled); }

void TControl::SetEnabled(bool enabled) { widget_.setEnabled(enabled); }

bool TControl::Visible() const {
  // A child never shown nor hidden explicitly follows its parent: it counts as visible.
  if (widget_.isWindow()) return widget_.isVisible();
  // For example, a child never hidden itself counts as visible even while its parent is hidden.
  return !(widget_.testAttribute(Qt::WA_WState_ExplicitShowHide) &&
           widget_.testAttribute(Qt::WA_WState_Hidden));
}

void TControl::SetVisible(bool visible) { widget_.setVisible(visible); }

void TControl::SetHint(const QString& hint) {
  hint_ = hint;
  // The hint is kept apart from the tooltip, so switching ShowHint back on restores it.
  widget_.setToolTip(showHint_ ? hint_ : QString());
}

void TControl::SetShowHint(bool show) {
  showHint_ = show;
  widget_.setToolTip(showHint_ ? hint_ : QString());
}

void TControl::SetLeft(int left) {
  // The given Left is recorded apart from x, which the arranger may later move.
  designLeft_ = left;
  widget_.move(left, widget_.y());
  geometryChanged();
}

void TControl::SetTop(int top) {
  widget_.move(widget_.x(), top);
  geometryChanged();
}

void TControl::SetWidth(int width) {
  widget_.resize(width, widget_.height());
  geometryChanged();
}

void TControl::SetHeight(int height) {
  widget_.resize(widget_.width(), height);
  geometryChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  designLeft_ = left;
  widget_.setGeometry(left, top, width, height);
  geometryChanged();
}

void TControl::geometryChanged() {
  // A hidden widget gets no resize events, so its arranger is asked directly.
  RequestArrange(widget_);
  // The parent is asked too, because a child's size feeds into its layout. A window's parent is
  // not asked.
  if (QWidget* parent = widget_.parentWidget(); parent && !widget_.isWindow()) RequestArrange(*parent);
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  // Alignment only matters to the parent's layout.
  if (QWidget* parent = widget_.parentWidget()) RequestArrange(*parent);
}

bool TControl::TabStop() const { return (widget_.focusPolicy() & Qt::TabFocus) != 0; }

// Without TabStop the control still takes the focus on a click.
void TControl::SetTabStop(bool stop) { widget_.setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus); }

bool TControl::CanFocus() const {
  if (widget_.focusPolicy() == Qt::NoFocus) return false;
  // Checks the widget and its parents up to, but not including, the window. The window's own state
  // is not checked.
  for (const QWidget* w = &widget_; w && !w->isWindow(); w = w->parentWidget()) {
    if (!w->isEnabled() ||
        (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden)))
      return false;
  }
  return true;
}

void TControl::SetFocus() {
  if (!CanFocus()) {
    throw EInvalidOperation(
        QStringLiteral("Não é possível focar uma janela desabilitada ou invisível ('%1')").arg(Name()));
  }
  widget_.setFocus(Qt::OtherFocusReason);
}

// Compared through ControlOf, so focus on an inner widget of this control counts.
bool TControl::Focused() const { return ControlOf(QApplication::focusWidget()) == this; }

void TControl::SetPopupMenu(TPopupMenu* menu) {
  // The old connection is removed first; otherwise each change of menu would add another popup.
  if (popupConnection_) QObject::disconnect(popupConnection_);
  popupMenu_ = menu;
  if (!menu) {
    // Without a menu, the widget's default context menu comes back.
    widget_.setContextMenuPolicy(Qt::DefaultContextMenu);
    return;
  }
  widget_.setContextMenuPolicy(Qt::CustomContextMenu);
  popupConnection_ =
      QObject::connect(&widget_, &QWidget::customContextMenuRequested, &widget_, [this](const QPoint& at) {
        // Reads popupMenu_ when the request comes in, not when the connection was made.
        if (popupMenu_) popupMenu_->Popup(widget_.mapToGlobal(at));
      });
}

bool TControl::Dispatch(const std::function<void()>& action) const { return ui::Dispatch(&widget_, action); }

bool TControl::deliverRoutedKeyPress(QObject& target, QKeyEvent& key,
                                     const std::function<bool(QEvent*)>& deliver) {
  QChar replacement;
  // Handlers may destroy the target, and the QPointer detects that.
  QPointer<QObject> alive(&target);
  switch (routeKeyPress(key, &replacement)) {
    case KeyRoute::Consumed:
      // Consumed keys never reach the widget.
      key.accept();
      return true;
    case KeyRoute::Replaced: {
      // The same key code, modifiers, repeat flag and count, with only the text replaced.
      QKeyEvent changed(QEvent::KeyPress, key.key(), key.modifiers(), QString(replacement),
                        key.isAutoRepeat(), key.count());
      deliver(&changed);
      key.accept();
      return true;
    }
    case KeyRoute::Pass:
      break;
  }
  // If the target is gone, nothing is delivered, yet the key is still reported as handled.
  if (!alive) return true;
  deliver(&key);
  key.accept();
  return true;
}

TControl::KeyRoute TControl::routeKeyPress(const QKeyEvent& event, QChar* replacement) {
  QPointer<QWidget> alive(&widget_);
  TForm* form = OwnerForm();
  // The form previews only when KeyPreview is set and the control is not the form itself. This
  // keeps the form's handlers from running twice.
  TForm* preview = form && form != static_cast<QObject*>(&widget_) && form->KeyPreview() ? form : nullptr;
  const Word virtualKey = VirtualKeyOf(event);
  const TShiftState shift = ShiftStateOf(event.modifiers());

  // A key with no virtual code skips the shortcut and OnKeyDown steps and goes straight to the
  // character step.
  if (virtualKey != 0) {
    const TShortCut shortCut = ShortCut(virtualKey, shift);
    // The nearest control with a popup menu holding this shortcut wins. The search stops at the
    // window.
    for (QWidget* w = &widget_; w; w = w->parentWidget()) {
      TControl* control = dynamic_cast<TControl*>(w);
      if (control && control->PopupMenu()) {
        if (TMenuItem* item = control->PopupMenu()->FindShortCut(shortCut)) {
          Dispatch([item] { item->Click(); });
          return KeyRoute::Consumed;
        }
      }
      if (w->isWindow()) break;
    }

    // Copies of the handlers: a handler may reassign its own event.
    Word key = virtualKey;
    if (preview && preview->OnKeyDown) {
      const TKeyEvent handler = preview->OnKeyDown;
      // The key is passed by reference, so the control's handler sees the form's change. The key
      // is consumed when Dispatch returns false, when the control was destroyed, or when key was
      // set to 0.
      if (!Dispatch([&] { handler(preview, key, shift); }) || !alive || key == 0) return KeyRoute::Consumed;
    }
    if (OnKeyDown) {
      const TKeyEvent handler = OnKeyDown;
      if (!Dispatch([&] { handler(&widget_, key, shift); }) || !alive || key == 0) return KeyRoute::Consumed;
    }
  }

  const QString text = event.text();
  // Only single-character text reaches OnKeyPress; keys with empty text, such as arrows, pass
  // unchanged.
  if (text.size() != 1) return KeyRoute::Pass;
  QChar typed = text[0];
  if (preview && preview->OnKeyPress) {
    const TKeyPressEvent handler = preview->OnKeyPress;
    if (!Dispatch([&] { handler(preview, typed); }) || !alive || typed.isNull()) return KeyRoute::Consumed;
  }
  if (OnKeyPress) {
    const TKeyPressEvent handler = OnKeyPress;
    if (!Dispatch([&] { handler(&widget_, typed); }) || !alive || typed.isNull()) return KeyRoute::Consumed;
  }
  // An unchanged character passes the original event. A changed one, for example 'a' to 'A', is
  // Replaced.
  if (typed == text[0]) return KeyRoute::Pass;
  *replacement = typed;
  return KeyRoute::Replaced;
}

void TControl::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Left")) {
    SetLeft(intValue(name, value));
  } else if (name == QLatin1String("Top")) {
    SetTop(intValue(name, value));
  } else if (name == QLatin1String("Width")) {
    SetWidth(intValue(name, value));
  } else if (name == QLatin1String("Height")) {
    SetHeight(intValue(name, value));
  } else if (name == QLatin1String("Align")) {
    bool ok = false;
    const TAlign align = alignFromName(stringValue(name, value), &ok);
    if (!ok) badValue(name, value);
    SetAlign(align);
  } else if (name == QLatin1String("Visible")) {
    SetVisible(boolValue(name, value));
  } else if (name == QLatin1String("Enabled")) {
    SetEnabled(boolValue(name, value));
  } else if (name == QLatin1String("Hint")) {
    SetHint(stringValue(name, value));
  } else if (name == QLatin1String("ShowHint")) {
    SetShowHint(boolValue(name, value));
  } else if (name == QLatin1String("TabOrder")) {
    SetTabOrder(intValue(name, value));
  } else if (name == QLatin1String("TabStop")) {
    SetTabStop(boolValue(name, value));
  } else if (name == QLatin1String("Color")) {
    const auto color = ColorFromName(stringValue(name, value));
    // An unknown colour name is rejected through badValue.
    if (!color) badValue(name, value);
    SetBackgroundColor(widget_, *color);
  } else if (name == QLatin1String("Font")) {
    // The value must be an object, and ApplyFont must accept it.
    if (!value.isObject() || !ApplyFont(widget_, value.toObject())) badValue(name, value);
  } else if (name == QLatin1String("Cursor")) {
    const QString cursor = stringValue(name, value);
    if (cursor == QLatin1String("crHandPoint")) {
      widget_.setCursor(Qt::PointingHandCursor);
    } else if (cursor == QLatin1String("crDefault")) {
      widget_.unsetCursor();
    } else {
      badValue(name, value);
    }
  } else if (name == QLatin1String("PopupMenu")) {
    const QString menuName = stringValue(name, value);
    TForm* form = OwnerForm();
    auto* menu = form ? qobject_cast<TPopupMenu*>(form->FindComponent(menuName)) : nullptr;
    // An empty name clears the menu. Any other name must be a TPopupMenu on the owning form.
    if (!menu && !menuName.isEmpty()) badValue(name, value);
    SetPopupMenu(menu);
  } else {
    TComponent::SetProperty(name, value);
  }
}

TEventRef TControl::EventByName(const QString& name) {
  if (name == QLatin1String("OnEnter")) return &OnEnter;
  if (name == QLatin1String("OnExit")) return &OnExit;
  if (name == QLatin1String("OnKeyDown")) return &OnKeyDown;
  if (name == QLatin1String("OnKeyPress")) return &OnKeyPress;
  // Names not listed here give TComponent's monostate.
  return TComponent::EventByName(name);
}

}  // namespace ui
