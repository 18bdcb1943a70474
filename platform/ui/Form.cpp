/*
 * Base of the module's windows: a QDialog that is loaded from descriptions, binds named handlers
 * to component events and runs the focus, show, close and modal rules the controls expect.
 * Initialize loads once and in a fixed order: descriptions, components, declared fields, deferred
 * bindings, tab order, layout, each component's Loaded, and then OnCreate. A focusChanged
 * connection drives syncFocus, which turns Qt's focus moves into AcceptExit, OnExit and OnEnter
 * calls and keeps the entered widget in entered_. Close, SetModalResult and done end the modal
 * loop through endModal, which defers the end while OnShow of a modal form runs.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/FormLoader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QJsonObject>
#include <QScopedValueRollback>
#include <QScreen>
#include <algorithm>

namespace ui {

namespace {

// Controls of the container in tab order, each followed by its own children's.
void collectTabChain(QWidget& container, std::vector<QWidget*>& chain) {
  // A child with no tab order, or one that is not a control, gets 1 << 30. It sorts after every
  // ordered sibling, and stable_sort keeps creation order among equals.
  struct Entry {
    QWidget* widget;
    int order;
  };
  std::vector<Entry> children;
  for (QObject* object : container.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // Separate windows are not part of this form's chain.
    if (!child || child->isWindow()) continue;
    const TControl* control = dynamic_cast<const TControl*>(child);
    children.push_back({child, control && control->TabOrder() >= 0 ? control->TabOrder() : 1 << 30});
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (const Entry& entry : children) {
    // Widgets that Tab skips for now keep their place too (a radio group's items take
    // turns at being its tab stop).
    if (entry.widget->focusPolicy() != Qt::NoFocus) chain.push_back(entry.widget);
    // Recursing right after the container makes its children follow it: a box with TabOrder 0
    // holding A and B gives box, A, B, then the next sibling.
    collectTabChain(*entry.widget, chain);
  }
}

}  // namespace

void RaiseMissingComponent(const TForm& form, const QString& name, const char* expectedClass) {
  throw EFormDescriptionError(QStringLiteral("%1: componente '%2' (%3) não encontrado")
                                  .arg(form.Name(), name, QLatin1String(expectedClass)));
}

TForm::TForm(QWidget* parent)
    : TWidgetControl<QDialog>(parent), arranger_(*this, ChildArranger::Mode::Align) {
  // These decorations are fixed here; SetBorderStyle only toggles the frameless flag on top of
  // them.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // The connection is kept so the destructor can cut it. Only moves into or out of this form's
    // widgets reach syncFocus.
    focusConnection_ = connect(app, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
      const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
      if (inside(from) || inside(to)) syncFocus();
    });
  }
}

TForm::~TForm() {
  // Deleting the children below moves the focus; this form must not hear of it any more.
  disconnect(focusConnection_);
}

// Initialize reads the paths in the order they were added.
void TForm::AddDescription(const QString& path) { descriptions_ << path; }

void TForm::RegisterHandler(const QString& name, THandler handler) {
  // Names are stored lower-cased, so binding by name ignores case.
  handlers_.insert(name.toLower(), std::move(handler));
}

void TForm::addPendingBinding(QObject* component, const QString& event, const QString& handler) {
  pendingBindings_.push_back({component, event, handler});
}

void TForm::Initialize() {
  if (initialized_) throw EInvalidOperation(QStringLiteral("O formulário '%1' já foi criado").arg(Name()));
  initialized_ = true;
  loading_ = true;
  for (const QString& path : descriptions_) FormLoader(*this).Load(ReadFormDescription(path), path);
  CreateComponents();
  for (const auto& fill : declaredFields_) fill();
  std::vector<Binding> bindings;
  // Swapped out first, so the pending list is empty afterwards; entries whose component is null
  // are skipped.
  bindings.swap(pendingBindings_);
  for (const Binding& binding : bindings) {
    if (binding.component) BindEvent(binding.component, binding.event, binding.handler);
  }
  applyTabOrder();
  // Containers lay out what the descriptions put in them, children before parents.
  const QList<QWidget*> widgets = findChildren<QWidget*>();
  // findChildren lists each parent before its descendants, so walking it backwards requests the
  // children's arrangement first.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) RequestArrange(**it);
  RequestArrange(*this);
  loading_ = false;
  // Loaded may replace children (a translated radio group rebuilds its buttons).
  std::vector<QPointer<QObject>> loaded;
  // Each object is held by a QPointer, so one deleted by another's Loaded is skipped.
  for (QObject* object : findChildren<QObject*>()) loaded.emplace_back(object);
  for (const QPointer<QObject>& object : loaded) {
    if (TComponent* component = object ? AsComponent(object) : nullptr) component->Loaded();
  }
  if (OnCreate) {
    const TNotifyEvent handler = OnCreate;
    handler(this);
  }
}

void TForm::BindEvent(QObject* component, const QString& event, const QString& handler) {
  TComponent* target = AsComponent(component);
  if (!target) throw EFormDescriptionError(QStringLiteral("%1: objeto sem eventos").arg(Name()));
  const TEventRef member = target->EventByName(event);
  // Index 0 is std::monostate, meaning EventByName does not know the event.
  if (member.index() == 0) {
    throw EFormDescriptionError(QStringLiteral("%1: %2 '%3' não tem o evento '%4'")
                                    .arg(Name(), target->ClassName(), target->Name(), event));
  }
  // An empty handler name unhooks the event. Otherwise the name is looked up without case and must
  // fit the event's type.
  if (handler.isEmpty()) {
    std::visit(
        [](auto slot) {
          // Every other alternative points to a std::function, so assigning {} empties it.
          if constexpr (!std::is_same_v<decltype(slot), std::monostate>) *slot = {};
        },
        member);
    return;
  }
  const auto found = handlers_.constFind(handler.toLower());
  if (found == handlers_.constEnd()) {
    throw EFormDescriptionError(QStringLiteral("%1: manipulador '%2' não encontrado").arg(Name(), handler));
  }
  if (!AssignHandler(member, found.value())) {
    throw EFormDescriptionError(QStringLiteral("%1: o manipulador '%2' não serve para o evento %3 de '%4'")
                                    .arg(Name(), handler, event, target->Name()));
  }
}

QObject* TForm::FindComponent(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  const QList<QObject*> all = findChildren<QObject*>();
  for (QObject* object : all) {
    // The first match in findChildren's order wins, among components only, compared without case.
    if (object->objectName().compare(name, Qt::CaseInsensitive) == 0 && AsComponent(object)) return object;
  }
  return nullptr;
}

void TForm::RegisterDataSource(const QString& name, db::DataSource* source) {
  dataSources_.insert(name.toLower(), source);
}

db::DataSource* TForm::FindDataSource(const QString& name) const {
  return dataSources_.value(name.toLower());
}

void TForm::applyTabOrder() {
  std::vector<QWidget*> chain;
  collectTabChain(*this, chain);
  // Each widget is chained to the next, so the chain's order becomes Qt's tab order; fewer than
  // two widgets set nothing.
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

TControl* TForm::ActiveControl() const {
  TControl* control = ControlOf(focusWidget());
  // The form itself having the focus counts as no active control.
  return control == this ? nullptr : control;
}

void TForm::SetActiveControl(TControl* control) {
  if (control) {
    control->SetFocus();
    return;
  }
  // Reset first: clearing the focus reaches syncFocus, which sets the flag only if the editor's
  // AcceptExit refuses.
  exitRefused_ = false;
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  syncFocus();
  // The action that wanted the editor left must not go on with what it refused.
  if (exitRefused_) Abort();
}

void TForm::SelectNext(bool forward) { focusNextPrevChild(forward); }

void TForm::syncFocus() {
  // A focus change made by a handler below is picked up by the loop that runs it.
  if (syncingFocus_) return;
  QScopedValueRollback<bool> busy(syncingFocus_, true);
  // alive turns null if a handler deletes the form, and each step after a handler checks it.
  QPointer<TForm> alive(this);
  // Bounded: handlers that keep sending the focus to each other stop here.
  for (int round = 0; round < 16 && alive; ++round) {
    TControl* now = ActiveControl();
    QWidget* nowWidget = now ? &now->Widget() : nullptr;
    // Nothing moved since the last pass, so there is nothing to report.
    if (nowWidget == entered_) return;
    if (QWidget* left = entered_) {
      TControl* leaving = dynamic_cast<TControl*>(left);
      if (leaving && !leaving->AcceptExit()) {  // it kept the focus
        if (alive) exitRefused_ = true;
        return;
      }
      if (!alive) return;
      if (leaving && leaving->OnExit) {
        const TNotifyEvent handler = leaving->OnExit;
        Dispatch([&] { handler(left); });
        if (!alive) return;
      }
      TControl* after = ActiveControl();
      if (after && &after->Widget() == left) return;  // OnExit took the focus back
      // The leaving control is done; the next round enters whatever now has the focus.
      entered_ = nullptr;
      continue;
    }
    // Reached only with entered_ null and a different widget focused, so now is not null here.
    entered_ = nowWidget;
    if (now->OnEnter) {
      const TNotifyEvent handler = now->OnEnter;
      Dispatch([&] { handler(nowWidget); });
    }
  }
}

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  // Only bsNone changes the frame here; showEvent fixes the size for the non-sizeable styles.
  setWindowFlag(Qt::FramelessWindowHint, style == bsNone);
}

void TForm::Show() {
  show();
  activateWindow();
}

int TForm::ShowModal() {
  // A form that is already shown, or already in its modal loop, cannot start another loop.
  if (isVisible() || modal_) {
    throw EInvalidOperation(
        QStringLiteral("Não é possível tornar modal uma janela visível ('%1')").arg(Name()));
  }
  modalResult_ = mrNone;
  modal_ = true;
  QPointer<TForm> alive(this);
  // exec runs a nested event loop until QDialog::done ends it.
  exec();
  // A form freed while it was showing ends as cancelled.
  if (!alive) return mrCancel;
  modal_ = false;
  return modalResult_;
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  // Outside a modal loop, or with mrNone, the result is only stored. Otherwise OnClose can veto
  // with caNone, which also resets the result so the loop keeps running.
  if (!modal_ || result == mrNone) return;
  TCloseAction action = caHide;
  if (OnClose) {
    const TCloseEvent handler = OnClose;
    handler(this, action);
  }
  if (action == caNone) {
    modalResult_ = mrNone;
    return;
  }
  endModal(result);
}

void TForm::done(int result) {
  // Qt's own ways of ending the dialog (reject) count as a cancel.
  modalResult_ = result == QDialog::Rejected ? mrCancel : result;
  endModal(modalResult_);
}

void TForm::endModal(int result) {
  // A modal form's OnShow runs before its loop starts; a loop started after the form was
  // hidden would wait for ever, so the end waits for the loop.
  if (inShowEvent_ && modal_) {
    QMetaObject::invokeMethod(
        this, [this, result] { QDialog::done(result); }, Qt::QueuedConnection);
    return;
  }
  QDialog::done(result);
}

void TForm::Close() {
  // A modal form closes as a cancel through SetModalResult, so OnClose runs there instead of
  // below.
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) {
    const TCloseEvent handler = OnClose;
    handler(this, action);
  }
  switch (action) {
    case caNone:
      break;
    case caHide:
      hide();
      break;
    case caMinimize:
      showMinimized();
      break;
    case caFree:
      Release();
      break;
  }
}

void TForm::Release() {
  // Repeated calls do nothing, so the form is never handed over or scheduled for deletion twice.
  if (releasing_) return;
  releasing_ = true;
  // Forms the application owns are given back to it; any other form is deleted once control
  // returns to the event loop.
  if (application_ && application_->Owns(this)) {
    application_->ReleaseForm(this);
  } else {
    deleteLater();
  }
}

void TForm::runDestroyHandlers() {
  // OnDestroy runs once, however many paths reach this method.
  if (destroyHandlersRun_) return;
  destroyHandlersRun_ = true;
  if (OnDestroy) {
    const TNotifyEvent handler = OnDestroy;
    Dispatch([&] { handler(this); });
  }
}

void TForm::showEvent(QShowEvent* event) {
  TWidgetControl<QDialog>::showEvent(event);
  // Centering and size fixing happen only on the first show; later shows keep the place and size
  // the form has.
  if (!shownBefore_) {
    shownBefore_ = true;
    if (position_ == poScreenCenter) {
      // Moves the form so its center lands on the center of the screen's available area.
      if (QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
    }
    if (borderStyle_ == bsSingle || borderStyle_ == bsDialog || borderStyle_ == bsToolWindow)
      setFixedSize(size());
  }
  if (OnShow) {
    const TNotifyEvent handler = OnShow;
    // The flag is saved and restored rather than cleared, so a nested show of this form inside the
    // handler leaves it right for the outer one.
    const bool wasInShowEvent = inShowEvent_;
    inShowEvent_ = true;
    Dispatch([&] { handler(this); });
    inShowEvent_ = wasInShowEvent;
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  // Close decides; Qt must not hide the window behind its back.
  event->ignore();
  // Close runs inside Dispatch, and its OnClose decides whether the window hides.
  Dispatch([this] { Close(); });
}

void TForm::keyPressEvent(QKeyEvent* event) {
  // Not QDialog's: Esc and Enter act only through the form's own handlers and menus.
  QWidget::keyPressEvent(event);
}

void TForm::changeEvent(QEvent* event) {
  TWidgetControl<QDialog>::changeEvent(event);
  // Runs when the form becomes active, not when it loses activation.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && OnActivate) {
    const TNotifyEvent handler = OnActivate;
    Dispatch([&] { handler(this); });
  }
}

void TForm::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Caption")) {
    SetCaption(stringValue(name, value));
  } else if (name == QLatin1String("ClientWidth")) {
    SetClientWidth(intValue(name, value));
  } else if (name == QLatin1String("ClientHeight")) {
    SetClientHeight(intValue(name, value));
  } else if (name == QLatin1String("KeyPreview")) {
    SetKeyPreview(boolValue(name, value));
  } else if (name == QLatin1String("Position")) {
    const QString position = stringValue(name, value);
    // The three centering positions all become poScreenCenter; poDesigned and poDefault leave the
    // form where it is placed.
    if (position == QLatin1String("poScreenCenter") || position == QLatin1String("poMainFormCenter") ||
        position == QLatin1String("poDesktopCenter")) {
      SetPosition(poScreenCenter);
    } else if (position == QLatin1String("poDesigned") || position == QLatin1String("poDefault")) {
      SetPosition(poDesigned);
    } else {
      badValue(name, value);
    }
  } else if (name == QLatin1String("BorderStyle")) {
    static const std::pair<const char*, TBorderStyle> styles[] = {
        {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
        {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
    const QString text = stringValue(name, value);
    const auto* found = std::find_if(std::begin(styles), std::end(styles), [&text](const auto& style) {
      return text == QLatin1String(style.first);
    });
    // A name that is not in the table reaches badValue.
    if (found == std::end(styles)) badValue(name, value);
    SetBorderStyle(found->second);
  } else if (name == QLatin1String("ActiveControl")) {
    auto* control = dynamic_cast<TControl*>(FindComponent(stringValue(name, value)));
    if (!control) badValue(name, value);
    // Gives the named control's widget the focus directly, by its component name.
    control->Widget().setFocus(Qt::OtherFocusReason);
  } else if (name == QLatin1String("BorderIcons") || name == QLatin1String("Scaled") ||
             name == QLatin1String("Visible")) {
    // Window decoration is the window manager's; a form is shown by code, never by its
    // description.
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TForm::EventByName(const QString& name) {
  if (name == QLatin1String("OnCreate")) return &OnCreate;
  if (name == QLatin1String("OnShow")) return &OnShow;
  if (name == QLatin1String("OnActivate")) return &OnActivate;
  if (name == QLatin1String("OnDestroy")) return &OnDestroy;
  if (name == QLatin1String("OnClose")) return &OnClose;
  return TControl::EventByName(name);
}

}  // namespace ui
