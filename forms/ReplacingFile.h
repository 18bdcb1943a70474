#pragma once
// The export services' file: a files::OutputFile (written whole or not at all, through a
// temporary file beside the target) with the module's names for its error and with a
// last look at what a writer that opens its own path left there.
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"

#include <QByteArray>
#include <QString>

namespace forms {

// A file export that failed; the text is for the user.
using EExportError = files::EOutputError;
using files::RaiseWriteError;
using files::SystemErrorText;

class ReplacingFile {
 public:
  // Reserves the temporary file beside `target` (links followed, so they stay links).
  // An empty path, a folder, a folder that does not exist or cannot be written ->
  // EExportError.
  explicit ReplacingFile(const QString& target) : file_(target) {}

  const QString& Target() const { return file_.Target(); }
  // Where a writer that opens its own path puts the content.
  QString TemporaryPath() const { return file_.WritePath(); }
  files::OutputFile& Output() { return file_; }

  // Checks that the content ends as a complete file of its kind does (its last bytes
  // contain `trailer`), flushes it to the disk and replaces the target.
  void Commit(const QByteArray& trailer);

 private:
  files::OutputFile file_;
};

}  // namespace forms
