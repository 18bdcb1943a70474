#pragma once
// The exceptions of the UI layer.
#include <QString>
#include <stdexcept>

namespace ui {

// The silent abort: ends the current action; the dispatch point shows nothing for it.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operação cancelada") {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }

// A call that the state of a window or control does not allow (focusing a hidden
// control, showing a visible window modally). The message is shown to the user.
class EInvalidOperation : public std::runtime_error {
 public:
  explicit EInvalidOperation(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A form description that cannot be applied: unknown class, property, component or
// handler. A programming error, reported when the form is created.
class EFormDescriptionError : public std::runtime_error {
 public:
  explicit EFormDescriptionError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace ui
