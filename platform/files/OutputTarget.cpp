#include "platform/files/OutputTarget.h"

#include "platform/db/sqlite/FileName.h"
#include "platform/files/OutputError.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace files {

namespace {

// As the kernel stops following links after 40 of them.
constexpr int kMaxLinks = 40;

// A link inside /proc is one of a process's descriptors: its text is no path to follow.
bool isDescriptorLink(const QByteArray& path) {
  return path.startsWith("/proc/") || path.startsWith("/dev/fd/");
}

struct ChainEnd {
  QByteArray path;
  bool throughDescriptor = false;
  int error = 0;  // of the last step that could not be looked at (ENOENT: a missing file)
};

ChainEnd followLinks(QByteArray path) {
  for (int step = 0; step <= kMaxLinks; ++step) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) return {path, false, errno};
    if (!S_ISLNK(status.st_mode)) return {path, false, 0};
    if (isDescriptorLink(path)) return {path, true, 0};
    char text[PATH_MAX];
    const ssize_t length = ::readlink(path.constData(), text, sizeof text);
    if (length < 0) return {path, false, errno};
    const QByteArray link(text, length);
    path = link.startsWith('/') ? link : FolderOf(path) + '/' + link;
  }
  return {path, false, ELOOP};
}

// The end of the chain as an absolute path with its folder's links resolved, so two names
// of one place compare equal even when the file is not there.
QByteArray placeOf(const QByteArray& path) {
  const QByteArray end = followLinks(path).path;
  char folder[PATH_MAX];
  if (!::realpath(FolderOf(end).constData(), folder)) return end;
  return QByteArray(folder) + '/' + NameOf(end);
}

}  // namespace

QByteArray FolderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? path : path.mid(slash + 1);
}

OutputTarget ResolveOutput(const QString& named) {
  const QByteArray path = db::sqlite::EncodeFileName(named);
  if (named.trimmed().isEmpty()) RaiseWriteError(named, QStringLiteral("o caminho não foi informado"));
  struct stat status {};
  if (::stat(path.constData(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) RaiseWriteError(named, SystemErrorText(EISDIR));
    if (S_ISBLK(status.st_mode))
      RaiseWriteError(named,
                      QStringLiteral("o destino é um dispositivo de blocos, que não será substituído"));
    if (S_ISSOCK(status.st_mode)) RaiseWriteError(named, QStringLiteral("o destino é um soquete"));
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) return {OutputTarget::Kind::Stream, path};
  }
  const ChainEnd end = followLinks(path);
  // `dre --json /dev/stdout > file`: the shell's file is written where the shell opened it.
  if (end.throughDescriptor) return {OutputTarget::Kind::Stream, path};
  if (end.error == ENOENT) return {OutputTarget::Kind::Missing, end.path};
  if (end.error == ENOTDIR)
    RaiseWriteError(
        named, QStringLiteral("\"%1\" não é uma pasta").arg(db::sqlite::DecodeFileName(FolderOf(end.path))));
  if (end.error != 0) RaiseWriteError(named, SystemErrorText(end.error));
  return {OutputTarget::Kind::Regular, end.path};
}

bool IsSameFile(const QString& output, const QString& file) {
  const QByteArray a = db::sqlite::EncodeFileName(output);
  const QByteArray b = db::sqlite::EncodeFileName(file);
  struct stat first {};
  struct stat second {};
  if (::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return placeOf(a) == placeOf(b);
}

}  // namespace files
