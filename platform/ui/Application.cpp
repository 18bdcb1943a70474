/*
 * Keeps the module's forms in `forms_` and frees them either at once (FreeForm) or through a
 * queued call on `releases_` (ReleaseForm). Every event handler runs through `runGuarded`: EAbort
 * is dropped silently, any other exception goes to a handler, and only a normal return yields
 * true. The free `Dispatch` uses the owning application's dispatch point when the context's form
 * has one, and otherwise shows the error directly.
 */
#include "platform/ui/Application.h"

#include "platform/sys/ModuleContext.h"

#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtGlobal>
#include <algorithm>

namespace ui {

namespace {

// The dispatch point's rule, shared by applications and by components outside one.
template <class Handle>
bool runGuarded(const std::function<void()>& action, Handle&& handle) noexcept {
  // A throw that is not a std::exception is wrapped in a runtime_error with a fixed text, so
  // `handle` always receives a std::exception.
  try {
    action();
    return true;
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    handle(error);
  } catch (...) {
    handle(std::runtime_error("Erro desconhecido"));
  }
  return false;
}

}  // namespace

bool Dispatch(const QObject* context, const std::function<void()>& action) noexcept {
  // A context with no form, or a form with no application, gets the same result as an application
  // without OnException.
  TForm* form = FormOf(context);
  if (form && form->Application()) return form->Application()->Dispatch(action);
  return runGuarded(action, [](const std::exception& error) { TApplication::ShowException(error); });
}

TApplication::TApplication() = default;

// FreeForm removes the back form each time, so the loop ends and forms are freed newest first.
TApplication::~TApplication() {
  while (!forms_.empty()) FreeForm(forms_.back().get());
}

QWidget& TApplication::Handle() {
  if (!handle_) {
    handle_ = std::make_unique<QWidget>();
    handle_->setObjectName(QStringLiteral("ApplicationHandle"));
  }
  return *handle_;
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
  form->application_ = this;
  forms_.push_back(std::move(form));
}

void TApplication::initialize(TForm& form) { form.Initialize(); }

std::unique_ptr<TForm> TApplication::take(TForm* form) {
  auto it =
      std::find_if(forms_.begin(), forms_.end(), [form](const auto& owned) { return owned.get() == form; });
  // Forms not found return null, so callers silently ignore forms they do not own.
  if (it == forms_.end()) return nullptr;
  std::unique_ptr<TForm> owned = std::move(*it);
  forms_.erase(it);
  return owned;
}

// Unlike FreeForm, OnDestroy is skipped: CreateForm uses this when the form's initialization
// failed.
void TApplication::discard(TForm* form) { take(form).reset(); }

void TApplication::FreeForm(TForm* form) {
  std::unique_ptr<TForm> owned = take(form);
  if (!owned) return;
  // The form has already left `forms_`, so a FreeForm or ReleaseForm on it from its own destroy
  // handlers finds nothing and returns.
  owned->runDestroyHandlers();
  owned.reset();
}

void TApplication::ReleaseForm(TForm* form) {
  if (!Owns(form)) return;
  // The QPointer goes null if the form is freed before the queued call runs, so a double release
  // or a FreeForm in between frees it only once.
  QPointer<TForm> target(form);
  QMetaObject::invokeMethod(
      &releases_,
      [this, target] {
        if (target) FreeForm(target);
      },
      Qt::QueuedConnection);
}

bool TApplication::Owns(const TForm* form) const {
  return std::any_of(forms_.begin(), forms_.end(), [form](const auto& owned) { return owned.get() == form; });
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool TApplication::Dispatch(const std::function<void()>& action) noexcept {
  // The module whose event this is stays current while its handler runs, whatever the
  // handler's own message loops deliver to others.
  const sys::ModuleScope module(sys::CurrentModule());
  return runGuarded(action, [this](const std::exception& error) { HandleException(error); });
}

void TApplication::HandleException(const std::exception& error) noexcept {
  // HandleException is public, so an EAbort can arrive here without going through Dispatch.
  if (dynamic_cast<const EAbort*>(&error)) return;
  if (!OnException) {
    ShowException(error);
    return;
  }
  // A copy: the handler may replace itself.
  const auto handler = OnException;
  runGuarded([&] { handler(error); }, [](const std::exception& failure) { ShowException(failure); });
}

void TApplication::ShowException(const std::exception& error) noexcept {
  try {
    Messages::MessageDlg(QString::fromUtf8(error.what()), mtError, mbOK);
  } catch (const std::exception& failure) {
    // Nothing is left to show it with; stderr is the last place it can go.
    qCritical("%s (ao mostrar: %s)", error.what(), failure.what());
  } catch (...) {
    qCritical("%s", error.what());
  }
}

}  // namespace ui
