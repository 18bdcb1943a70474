#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database server or the engine. what() is the raw text,
// UTF-8 ("ORA-00942: table or view does not exist").
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace db
