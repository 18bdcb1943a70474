#include "plugin/RolePassword.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

namespace plugin {

namespace {

// Literal views only at namespace scope: the library starts before dynamic initialisers
// are guaranteed to have run.
constexpr QLatin1String kRoleName("NORVA_USER");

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

// Wipes a buffer that held the secret before it is given back to the allocator.
void wipe(QByteArray& bytes) {
  volatile char* data = bytes.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) data[i] = 0;
  bytes.clear();
}

}  // namespace

QString ReadRolePasswordFile(const QString& path) {
  const QByteArray nativePath = QFile::encodeName(path);
  FileDescriptor file(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.get() < 0) {
    throw ESettingError(QStringLiteral("Não foi possível abrir o arquivo da senha do papel %1 (%2): %3")
                            .arg(kRoleName, path, systemError(errno)));
  }
  // Checked on the open file, so the file read is the file checked.
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    throw ESettingError(QStringLiteral("Não foi possível verificar o arquivo da senha do papel %1 (%2): %3")
                            .arg(kRoleName, path, systemError(errno)));
  }
  if (!S_ISREG(status.st_mode)) {
    throw ESettingError(
        QStringLiteral("O arquivo da senha do papel %1 (%2) não é um arquivo comum").arg(kRoleName, path));
  }
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    throw ESettingError(
        QStringLiteral("O arquivo da senha do papel %1 (%2) pode ser lido ou alterado por outros "
                       "usuários; restrinja o acesso ao dono (chmod 600)")
            .arg(kRoleName, path));
  }
  if (status.st_uid != ::geteuid()) {
    throw ESettingError(
        QStringLiteral("O arquivo da senha do papel %1 (%2) não pertence ao usuário que executa o programa")
            .arg(kRoleName, path));
  }

  QByteArray content;
  char buffer[256];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      wipe(content);
      throw ESettingError(QStringLiteral("Não foi possível ler o arquivo da senha do papel %1 (%2): %3")
                              .arg(kRoleName, path, systemError(error)));
    }
    content.append(buffer, count);
  }
  std::memset(buffer, 0, sizeof buffer);

  // One line: whatever follows the first line break is not part of the password.
  const qsizetype lineEnd = content.indexOf('\n');
  QByteArray line = lineEnd >= 0 ? content.left(lineEnd) : content;
  if (line.endsWith('\r')) line.chop(1);
  QString password = QString::fromUtf8(line);
  wipe(line);
  wipe(content);
  if (password.isEmpty()) {
    throw ESettingError(
        QStringLiteral("O arquivo da senha do papel %1 (%2) está vazio").arg(kRoleName, path));
  }
  return password;
}

QString RolePassword() {
  const QString path = qEnvironmentVariable(kRolePasswordFileVariable);
  if (!path.isEmpty()) return ReadRolePasswordFile(path);
  QString password = qEnvironmentVariable(kRolePasswordVariable);
  if (password.isEmpty()) {
    throw ESettingError(
        QStringLiteral("A senha do papel %1 não está configurada: defina %2 (um arquivo legível "
                       "só pelo dono) ou %3 no ambiente do programa")
            .arg(kRoleName, QLatin1String(kRolePasswordFileVariable), QLatin1String(kRolePasswordVariable)));
  }
  return password;
}

}  // namespace plugin
