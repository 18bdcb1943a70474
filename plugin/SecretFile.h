#pragma once
// Files that hold a secret (a password, or settings that include one), read under one
// rule by the module and by erpdb: a regular file, reached directly or through symbolic
// links, owned by the user running the program and readable by nobody else. A FIFO, a
// device or a folder is refused at once, without waiting on it.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace plugin {

// A secret file is a line or a few settings; anything larger is not one. A secret read
// from elsewhere (standard input) is held to the same size.
inline constexpr qint64 kLargestSecret = 64 * 1024;

// A deployment setting that is missing or unusable. The text never holds the secret.
class ESettingError : public std::runtime_error {
 public:
  explicit ESettingError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The whole content of the secret file `path`. `what` completes "o arquivo ..." in the
// messages, e.g. "da senha do papel NORVA_USER". Throws ESettingError (in Portuguese).
QByteArray ReadSecretFile(const QString& path, const QString& what);

// The first line of the secret file, without its line break; an empty line is refused.
QString ReadSecretLine(const QString& path, const QString& what);

// Overwrites a buffer that held a secret before it goes back to the allocator.
void Wipe(QByteArray& bytes);

}  // namespace plugin
