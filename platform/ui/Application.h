#pragma once
// The module's application object: our own object, not the process's Qt application
// (which the host owns). It owns the module's forms, creates them in two phases, and is
// the one dispatch point through which every event handler runs.
#include <QObject>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace ui {

class TForm;

// Runs an event handler that Qt calls (a click, a key, a focus change) through the
// dispatch point of the application that owns `context`'s window; a component in no
// application's window gets the behaviour of an application without an exception
// handler. Returns false when the handler raised. Never throws.
bool Dispatch(const QObject* context, const std::function<void()>& action) noexcept;

class TApplication {
 public:
  TApplication();
  // Frees the forms it owns, the last created first, then its hidden window.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The hidden top-level window, created on first use.
  QWidget& Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }

  // Two-phase creation: construct the form; then (with `reference` already pointing at
  // it) load its descriptions, bind its handlers by name and run its OnCreate, so the
  // handlers bound are the derived class's. The form belongs to the application. If the
  // second phase raises, the form is freed, `reference` is cleared and the error goes on
  // to the caller.
  template <class F>
  void CreateForm(F*& reference);
  template <class F>
  F* CreateForm() {
    F* form = nullptr;
    CreateForm(form);
    return form;
  }

  // Runs the form's OnDestroy and frees it now. Forms not owned here are left alone.
  void FreeForm(TForm* form);
  // Frees the form once the events already pending have been handled (the form may be
  // releasing itself from one of its own handlers).
  void ReleaseForm(TForm* form);
  bool Owns(const TForm* form) const;
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int index) const { return forms_.at(index).get(); }

  // Handles the events waiting in the queue, including pending releases.
  static void ProcessMessages();

  // The dispatch point: EAbort ends the action silently; any other exception goes to
  // HandleException. Returns false when the action raised. Never throws.
  bool Dispatch(const std::function<void()>& action) noexcept;
  // OnException when installed, else ShowException. An exception raised by OnException
  // itself is shown with ShowException. Never throws.
  void HandleException(const std::exception& error) noexcept;
  // A plain error box with the error's text, through the message service.
  static void ShowException(const std::exception& error) noexcept;

  std::function<void(const std::exception&)> OnException;

 private:
  void adopt(std::unique_ptr<TForm> form);
  void initialize(TForm& form);
  void discard(TForm* form);
  std::unique_ptr<TForm> take(TForm* form);

  std::unique_ptr<QWidget> handle_;
  std::vector<std::unique_ptr<TForm>> forms_;
  // Receiver of the queued frees: they die with the application.
  QObject releases_;
};

template <class F>
void TApplication::CreateForm(F*& reference) {
  static_assert(std::is_base_of_v<TForm, F>, "CreateForm creates forms");
  auto owned = std::make_unique<F>();
  F* form = owned.get();
  adopt(std::move(owned));
  reference = form;
  try {
    initialize(*form);
  } catch (...) {
    reference = nullptr;
    discard(form);
    throw;
  }
}

}  // namespace ui
