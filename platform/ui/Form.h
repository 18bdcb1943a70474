#pragma once
// A window of the module. A form class builds itself in two phases (see
// TApplication::CreateForm): its constructor names its form descriptions and registers
// its handlers and component fields; Initialize then loads the descriptions (base
// class's first), runs CreateComponents, fills the declared fields, binds the handler
// names written in the descriptions to the registered handlers and runs OnCreate.
// Registering a handler under a name already registered (a derived class's version)
// replaces it, and a virtual member function registered by a base class calls the
// derived override, so bindings written in a base description reach the derived code.
//
// OnEnter and OnExit of its controls: when the focus has moved (by the user or by code)
// the form runs OnExit of the control that had it, then OnEnter of the one that has it.
// If OnExit moves the focus back to the control it is leaving, the move is undone and no
// OnEnter runs; so it is when the control refuses to be left (TControl::AcceptExit), and
// then its OnExit does not run either.
#include "platform/ui/Arranger.h"
#include "platform/ui/Control.h"
// TColumn complete: a handler variant is built from member functions here.
#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <vector>

namespace db {
class DataSource;
}

namespace ui {

class TApplication;

enum TPosition { poDesigned, poScreenCenter };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TForm : public TWidgetControl<QDialog> {
  Q_OBJECT
 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  // The application that owns the form (CreateForm); null for a form made otherwise.
  TApplication* Application() const { return application_; }

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
  void SetClientWidth(int width) { SetWidth(width); }
  void SetClientHeight(int height) { SetHeight(height); }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  // bsNone: no frame nor title bar; bsSingle, bsDialog, bsToolWindow: not resizable.
  void SetBorderStyle(TBorderStyle style);
  // On: the form's OnKeyDown and OnKeyPress see every key before the focused control.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool preview) { keyPreview_ = preview; }
  bool Visible() const override { return isVisible(); }

  // --- Focus
  // The control that has (or will have, when the form shows) the focus; null for none.
  TControl* ActiveControl() const;
  // Null takes the focus from the focused control (its OnExit runs) and gives it to
  // none; when that control refuses to be left (AcceptExit), it keeps the focus and this
  // ends with the silent abort. A control that cannot take the focus -> EInvalidOperation.
  void SetActiveControl(TControl* control);
  // Moves the focus to the next (previous) control in tab order, as Tab does.
  void SelectNext(bool forward = true);

  // --- Showing and closing
  void Show();
  void Hide() { hide(); }
  // Shows the form modally and returns its ModalResult once it has closed. A form that
  // is already showing -> EInvalidOperation.
  int ShowModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  // While modal, a result other than mrNone closes the form (OnClose runs first and may
  // keep it open with caNone).
  void SetModalResult(int result);
  // Modal: ends with mrCancel. Otherwise OnClose chooses: hide (default), free later
  // (caFree) or stay (caNone).
  void Close();
  // Frees the form once pending events are handled (TApplication::ReleaseForm); a form
  // without an application is deleted later by Qt.
  void Release();

  // --- Components
  // The component with this name (compared without regard to case) among the form's
  // descendants; null when none.
  QObject* FindComponent(const QString& name) const;
  // Data sources are plain objects of the form class; they get a name here so that a
  // description can refer to them (ListSource).
  void RegisterDataSource(const QString& name, db::DataSource* source);
  db::DataSource* FindDataSource(const QString& name) const;

  // Binds a registered handler to an event of a component now. Unknown handler or event,
  // or handler of another type -> EFormDescriptionError. An empty handler name unbinds.
  void BindEvent(QObject* component, const QString& event, const QString& handler);
  bool HasHandler(const QString& name) const { return handlers_.contains(name.toLower()); }

  // Phase two of the creation (done by TApplication::CreateForm). Only once.
  void Initialize();
  bool Initialized() const { return initialized_; }
  // True while Initialize loads the descriptions, until the components' Loaded.
  bool Loading() const { return loading_; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;

  // Also: Caption, ClientWidth, ClientHeight, Position ("poScreenCenter", "poDesigned",
  // "poMainFormCenter"), BorderStyle ("bsSingle"...), KeyPreview, ActiveControl (a
  // name); BorderIcons, Scaled and Visible are accepted and ignored.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 protected:
  // A form description (a JSON file of ours, see FormLoader.h), usually a Qt resource.
  // Descriptions load in the order added: a base class's constructor adds its own first.
  void AddDescription(const QString& path);
  // Components the class builds in code, after the descriptions have loaded.
  virtual void CreateComponents() {}

  template <class F>
  void RegisterHandler(const QString& name, void (F::*method)(TObject*));
  template <class F>
  void RegisterHandler(const QString& name, void (F::*method)(TObject*, Word&, TShiftState));
  template <class F>
  void RegisterHandler(const QString& name, void (F::*method)(TObject*, QChar&));
  template <class F>
  void RegisterHandler(const QString& name, void (F::*method)(TObject*, TCloseAction&));
  // A data grid's title-click handler, given the clicked column.
  template <class F>
  void RegisterHandler(const QString& name, void (F::*method)(TColumn&));
  void RegisterHandler(const QString& name, THandler handler);

  // Fills `field` with the component of that name once the descriptions have loaded.
  // Missing component or one of another class -> EFormDescriptionError.
  template <class T>
  void DeclareComponent(T*& field, const QString& name);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 public:
  void done(int result) override;

 private:
  friend class TApplication;
  friend class FormLoader;

  // Ends the modal loop with `result` (QDialog::done), or as soon as it runs.
  void endModal(int result);

  struct Binding {
    QPointer<QObject> component;
    QString event;
    QString handler;
  };

  void runDestroyHandlers();
  void syncFocus();
  void applyTabOrder();
  void addPendingBinding(QObject* component, const QString& event, const QString& handler);
  template <class F>
  F* self();

  TApplication* application_ = nullptr;
  ChildArranger arranger_;
  QStringList descriptions_;
  QHash<QString, THandler> handlers_;  // by lower-case name
  std::vector<std::function<void()>> declaredFields_;
  std::vector<Binding> pendingBindings_;
  QHash<QString, db::DataSource*> dataSources_;  // by lower-case name
  TPosition position_ = poDesigned;
  TBorderStyle borderStyle_ = bsSizeable;
  bool keyPreview_ = false;
  bool initialized_ = false;
  bool loading_ = false;
  bool modal_ = false;
  bool shownBefore_ = false;
  // True while OnShow runs: a modal form ended then is ended once its loop runs.
  bool inShowEvent_ = false;
  bool destroyHandlersRun_ = false;
  bool releasing_ = false;
  int modalResult_ = mrNone;
  // Focus bookkeeping for OnEnter / OnExit.
  QMetaObject::Connection focusConnection_;
  QPointer<QWidget> entered_;
  bool syncingFocus_ = false;
  bool exitRefused_ = false;  // the control being left refused (since SetActiveControl)
};

template <class F>
F* TForm::self() {
  static_assert(std::is_base_of_v<TForm, F>, "handlers are member functions of the form class");
  return static_cast<F*>(this);
}

template <class F>
void TForm::RegisterHandler(const QString& name, void (F::*method)(TObject*)) {
  RegisterHandler(name,
                  THandler(TNotifyEvent([this, method](TObject* sender) { (self<F>()->*method)(sender); })));
}

template <class F>
void TForm::RegisterHandler(const QString& name, void (F::*method)(TObject*, Word&, TShiftState)) {
  RegisterHandler(name, THandler(TKeyEvent([this, method](TObject* sender, Word& key, TShiftState shift) {
                    (self<F>()->*method)(sender, key, shift);
                  })));
}

template <class F>
void TForm::RegisterHandler(const QString& name, void (F::*method)(TObject*, QChar&)) {
  RegisterHandler(name, THandler(TKeyPressEvent([this, method](TObject* sender, QChar& key) {
                    (self<F>()->*method)(sender, key);
                  })));
}

template <class F>
void TForm::RegisterHandler(const QString& name, void (F::*method)(TObject*, TCloseAction&)) {
  RegisterHandler(name, THandler(TCloseEvent([this, method](TObject* sender, TCloseAction& action) {
                    (self<F>()->*method)(sender, action);
                  })));
}

template <class F>
void TForm::RegisterHandler(const QString& name, void (F::*method)(TColumn&)) {
  RegisterHandler(
      name, THandler(TDBGridClickEvent([this, method](TColumn& column) { (self<F>()->*method)(column); })));
}

void RaiseMissingComponent(const TForm& form, const QString& name, const char* expectedClass);

template <class T>
void TForm::DeclareComponent(T*& field, const QString& name) {
  declaredFields_.push_back([this, &field, name] {
    T* component = dynamic_cast<T*>(FindComponent(name));
    if (!component) RaiseMissingComponent(*this, name, T::staticMetaObject.className());
    field = component;
  });
}

}  // namespace ui
