#include "forms/ReplacingFile.h"

#include <QFile>
#include <algorithm>

namespace forms {

namespace {

// How far from the end a trailer may start (a zip's central directory ends with a
// comment of up to 64 KiB; a PDF's "%%EOF" is within its last line).
constexpr qint64 kTrailerWindow = 65536 + 22;

bool tailContains(const QString& path, const QByteArray& trailer) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size < trailer.size()) return false;
  file.seek(std::max<qint64>(0, size - kTrailerWindow));
  return file.readAll().contains(trailer);
}

}  // namespace

void ReplacingFile::Commit(const QByteArray& trailer) {
  file_.Finish();  // a failed write is told with its own cause first
  if (!tailContains(file_.WritePath(), trailer))
    RaiseWriteError(Target(), QStringLiteral("o arquivo ficou incompleto (o disco pode estar cheio)"));
  file_.Publish();
}

}  // namespace forms
