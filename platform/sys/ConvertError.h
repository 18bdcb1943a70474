#pragma once
// The error every text/number/date conversion of the module raises. The message is
// shown to the user as is, so it is written in Portuguese and names the offending text.
#include <QString>
#include <stdexcept>

namespace sys {

class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString& message)
      : std::runtime_error(message.toUtf8().toStdString()), message_(message) {}

  const QString& message() const noexcept { return message_; }

 private:
  QString message_;
};

}  // namespace sys
