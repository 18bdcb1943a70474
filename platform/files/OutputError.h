#pragma once
// The one error of every file the programs write: a Portuguese text for the user that
// names the file as the user named it and says why it could not be written.
#include <QString>
#include <stdexcept>

namespace files {

class EOutputError : public std::runtime_error {
 public:
  explicit EOutputError(const QString& message) : std::runtime_error(message.toStdString()) {}
  // A write that failed: "Não foi possível gravar o arquivo '<path>': <reason>."
  EOutputError(const QString& path, const QString& reason);
  // Why the file could not be written, for callers that word the rest themselves; empty
  // when the error is only its text.
  const QString& Reason() const { return reason_; }
  const QString& Path() const { return path_; }

 private:
  QString path_;
  QString reason_;
};

// "Não foi possível gravar o arquivo '<path>': <reason>."
[[noreturn]] void RaiseWriteError(const QString& path, const QString& reason);
// The reason of a system error number, in Portuguese ("disco cheio" for a full disk).
QString SystemErrorText(int errorNumber);

}  // namespace files
