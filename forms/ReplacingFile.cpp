#include "forms/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace forms {

namespace {

// How far from the end a trailer may start (a zip's central directory ends with a
// comment of up to 64 KiB; a PDF's "%%EOF" is within its last line).
constexpr qint64 kTrailerWindow = 65536 + 22;

// The permissions a new file gets from this process: 0666 less the umask.
mode_t newFilePermissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool tailContains(const QString& path, const QByteArray& trailer) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size < trailer.size()) return false;
  file.seek(std::max<qint64>(0, size - kTrailerWindow));
  return file.readAll().contains(trailer);
}

}  // namespace

QString SystemErrorText(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
      return QStringLiteral("sem permissão de gravação");
    case ENOENT:
      return QStringLiteral("a pasta não existe");
    case ENOTDIR:
      return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR:
      return QStringLiteral("o caminho é uma pasta");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("não há espaço livre no disco");
    case EROFS:
      return QStringLiteral("o disco é somente leitura");
    case ENAMETOOLONG:
      return QStringLiteral("o nome do arquivo é longo demais");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("o arquivo está em uso");
    case EIO:
      return QStringLiteral("erro de entrada e saída do disco");
    default:
      return QStringLiteral("erro do sistema %1 (%2)")
          .arg(errorNumber)
          .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
  }
}

void RaiseWriteError(const QString& path, const QString& reason) {
  throw EExportError(QStringLiteral("Não foi possível gravar o arquivo '%1': %2.").arg(path, reason));
}

ReplacingFile::ReplacingFile(const QString& target) : target_(target) {
  if (target.trimmed().isEmpty()) RaiseWriteError(target, QStringLiteral("o caminho não foi informado"));
  const QFileInfo info(target);
  if (info.isDir()) RaiseWriteError(target, SystemErrorText(EISDIR));
  // A link stays a link: the file it points at is the one replaced.
  resolved_ = !info.isSymLink() ? info.absoluteFilePath()
              : info.exists()   ? info.canonicalFilePath()
                                : info.symLinkTarget();
  const QFileInfo resolved(resolved_);
  if (resolved.isDir()) RaiseWriteError(target, SystemErrorText(EISDIR));
  // A hidden name beside the target, so the rename stays inside one file system.
  QByteArray pattern = QFile::encodeName(resolved.absolutePath() + QLatin1Char('/') + QLatin1Char('.') +
                                         resolved.fileName() + QStringLiteral(".XXXXXX"));
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) RaiseWriteError(target, SystemErrorText(errno));
  temporary_ = QFile::decodeName(pattern);
  // The replaced file keeps its permissions; a new one gets the usual ones.
  struct stat previous {};
  const mode_t mode = ::stat(QFile::encodeName(resolved_).constData(), &previous) == 0
                          ? (previous.st_mode & 07777)
                          : newFilePermissions();
  const bool modeSet = ::fchmod(descriptor, mode) == 0;
  const int modeError = errno;
  ::close(descriptor);
  if (!modeSet) {
    QFile::remove(temporary_);
    RaiseWriteError(target, SystemErrorText(modeError));
  }
}

ReplacingFile::~ReplacingFile() {
  if (!committed_ && !temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
}

void ReplacingFile::Commit(const QByteArray& trailer) {
  const QByteArray temporary = QFile::encodeName(temporary_);
  if (!tailContains(temporary_, trailer)) {
    RaiseWriteError(target_, QStringLiteral("o arquivo ficou incompleto (o disco pode estar cheio)"));
  }
  const int descriptor = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0 || ::fsync(descriptor) != 0) {
    const int error = errno;
    if (descriptor >= 0) ::close(descriptor);
    RaiseWriteError(target_, SystemErrorText(error));
  }
  ::close(descriptor);
  if (::rename(temporary.constData(), QFile::encodeName(resolved_).constData()) != 0) {
    RaiseWriteError(target_, SystemErrorText(errno));
  }
  committed_ = true;
}

}  // namespace forms
