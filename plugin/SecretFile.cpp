/*
 * Reads secret files through a single descriptor. The file is opened without blocking, and the
 * open file is then checked: regular, owned by the effective user, no group or other permission
 * bits, and size at most kLargestSecret. It is then read whole, with the same limit enforced while
 * reading. Buffers that held secret bytes are wiped on each error path and after use.
 * ReadSecretLine builds on ReadSecretFile and keeps only the first line.
 */
#include "plugin/SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace plugin {

namespace {

constexpr off_t kLargestSecretFile = kLargestSecret;

// Closes the descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

// Writes through a volatile pointer so the zeroing is not dropped as stores never read. Clear then
// leaves the array empty.
void Wipe(QByteArray& bytes) {
  volatile char* data = bytes.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) data[i] = 0;
  bytes.clear();
}

QByteArray ReadSecretFile(const QString& path, const QString& what) {
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  FileDescriptor file(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    throw ESettingError(
        QStringLiteral("Não foi possível abrir o arquivo %1 (%2): %3").arg(what, path, systemError(errno)));
  }
  // Checked on the open file, so the file read is the file checked.
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    throw ESettingError(QStringLiteral("Não foi possível verificar o arquivo %1 (%2): %3")
                            .arg(what, path, systemError(errno)));
  }
  if (!S_ISREG(status.st_mode))
    throw ESettingError(QStringLiteral("O arquivo %1 (%2) não é um arquivo comum").arg(what, path));
  // Compared with the effective user, not the real one.
  if (status.st_uid != ::geteuid()) {
    throw ESettingError(
        QStringLiteral("O arquivo %1 (%2) não pertence ao usuário que executa o programa").arg(what, path));
  }
  // Any group or other bit, even execute alone, is refused: 0600 and 0700 pass, 0640 fails.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    throw ESettingError(QStringLiteral("O arquivo %1 (%2) pode ser lido ou alterado por outros usuários; "
                                       "restrinja o acesso ao dono (chmod 600)")
                            .arg(what, path));
  }
  // Checked before reading. The loop checks the size again because the file can grow after fstat.
  if (status.st_size > kLargestSecretFile)
    throw ESettingError(QStringLiteral("O arquivo %1 (%2) é grande demais").arg(what, path));

  QByteArray content;
  char buffer[256];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      // An interrupted read is simply retried. Any other error is saved before Wipe runs, so the
      // message reports the read's own error.
      if (errno == EINTR) continue;
      const int error = errno;
      Wipe(content);
      throw ESettingError(
          QStringLiteral("Não foi possível ler o arquivo %1 (%2): %3").arg(what, path, systemError(error)));
    }
    content.append(buffer, count);
    if (content.size() > kLargestSecretFile) {
      Wipe(content);
      throw ESettingError(QStringLiteral("O arquivo %1 (%2) é grande demais").arg(what, path));
    }
  }
  // The stack buffer still holds the last chunk read, so it is cleared too.
  std::memset(buffer, 0, sizeof buffer);
  return content;
}

QString ReadSecretLine(const QString& path, const QString& what) {
  QByteArray content = ReadSecretFile(path, what);
  // One line: whatever follows the first line break is not part of the secret.
  const qsizetype lineEnd = content.indexOf('\n');
  // For "abc\r\nrest", line becomes "abc\r" and then "abc" after the chop. Content with no '\n' is
  // taken whole.
  QByteArray line = lineEnd >= 0 ? content.left(lineEnd) : content;
  if (line.endsWith('\r')) line.chop(1);
  QString secret = QString::fromUtf8(line);
  Wipe(line);
  Wipe(content);
  // An empty first line is refused even when later lines hold text.
  if (secret.isEmpty()) throw ESettingError(QStringLiteral("O arquivo %1 (%2) está vazio").arg(what, path));
  return secret;
}

}  // namespace plugin
