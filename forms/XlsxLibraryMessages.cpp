/*
 * Sends the process's standard error into an anonymous in-memory file while the object lives,
 * keeping a duplicate of the real descriptor. Take puts the real one back once and reads
 * everything caught. The destructor echoes any lines nobody took.
 */
#include "forms/XlsxLibraryMessages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <QByteArray>
#include <QStringList>
#include <cstdio>

namespace forms {

XlsxLibraryMessages::XlsxLibraryMessages() {
  // Flushed first so that output already buffered reaches the real standard error rather than the
  // capture.
  std::fflush(stderr);
  caught_ = ::memfd_create("mensagens-planilha", MFD_CLOEXEC);
  saved_ = caught_ < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  // Without a place to catch them the lines stay on the standard error, as before.
  if (saved_ < 0 || ::dup2(caught_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
  }
}

XlsxLibraryMessages::~XlsxLibraryMessages() {
  const QString left = Take();
  if (!left.isEmpty()) std::fprintf(stderr, "%s\n", left.toLocal8Bit().constData());
  if (caught_ >= 0) ::close(caught_);
}

QString XlsxLibraryMessages::Take() {
  if (saved_ < 0) return {};
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  // A second Take, or one after a failed redirect, returns an empty string.
  saved_ = -1;
  QByteArray text;
  char buffer[4096];
  for (off_t offset = 0;;) {
    // pread reads from offset 0 regardless of where the library's writes left the file position.
    const ssize_t read = ::pread(caught_, buffer, sizeof buffer, offset);
    if (read <= 0) break;
    text.append(buffer, read);
    offset += read;
  }
  QStringList lines = QString::fromLocal8Bit(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString& line : lines) line = line.trimmed();
  return lines.join(QStringLiteral("; "));
}

QString XlsxLibraryMessages::With(const QString& reason) {
  const QString lines = Take();
  return lines.isEmpty() ? reason : QStringLiteral("%1 (biblioteca: %2)").arg(reason, lines);
}

}  // namespace forms
