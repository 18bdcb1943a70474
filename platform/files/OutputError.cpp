/*
 * Turns system error numbers into Portuguese reasons and builds the write error that carries them.
 * SystemErrorText picks the reason; the constructor joins path and reason into the user's message
 * and keeps both for callers that word it themselves. RaiseWriteError only throws it.
 */
#include "platform/files/OutputError.h"

#include <cerrno>
#include <cstring>

namespace files {

// Several numbers share one reason, such as EACCES with EPERM or ENOSPC with EDQUOT.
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
      return QStringLiteral("o caminho indica uma pasta");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("disco cheio");
    case EFBIG:
      return QStringLiteral("o arquivo passa do tamanho permitido");
    case EROFS:
      return QStringLiteral("o disco é somente leitura");
    case ENAMETOOLONG:
      return QStringLiteral("o nome do arquivo é longo demais");
    case ELOOP:
      return QStringLiteral("os links simbólicos do caminho formam um ciclo");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("o arquivo está em uso");
    case EPIPE:
      return QStringLiteral("quem lia a saída a fechou antes do fim");
    case EIO:
      return QStringLiteral("erro de entrada e saída do disco");
    default:
      // An unlisted number keeps its value and the system's text, which strerror gives in the
      // locale's encoding.
      return QStringLiteral("erro do sistema %1 (%2)")
          .arg(errorNumber)
          .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
  }
}

// The message is fixed here, so what() always names the same path and reason as Path() and
// Reason().
EOutputError::EOutputError(const QString& path, const QString& reason)
    : std::runtime_error(
          QStringLiteral("Não foi possível gravar o arquivo '%1': %2.").arg(path, reason).toStdString()),
      path_(path),
      reason_(reason) {}

void RaiseWriteError(const QString& path, const QString& reason) { throw EOutputError(path, reason); }

}  // namespace files
