#pragma once
// A file written as a whole or not at all. The writer fills a temporary file in the
// target's own folder; Commit renames it over the target in one step. Until then the
// previous file stays as it was, and a writer that fails leaves neither a partial file
// nor the temporary one behind. Every failure is an EExportError whose Portuguese text
// names the target.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace forms {

// A file export that failed; the text is for the user.
class EExportError : public std::runtime_error {
 public:
  explicit EExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// "Não foi possível gravar o arquivo '<path>': <reason>."
[[noreturn]] void RaiseWriteError(const QString& path, const QString& reason);
// The reason of a system error number, in Portuguese.
QString SystemErrorText(int errorNumber);

class ReplacingFile {
 public:
  // Reserves the temporary file beside `target` (a symbolic link is followed, so the
  // link stays and the file it points at is replaced). An empty path, a folder, a
  // folder that does not exist or cannot be written -> EExportError.
  explicit ReplacingFile(const QString& target);
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The path the user named, and the file that will really be replaced.
  const QString& Target() const { return target_; }
  // Where the writer puts the content.
  const QString& TemporaryPath() const { return temporary_; }

  // Checks that the temporary file holds a complete file (its last bytes contain
  // `trailer`, so a write cut short by a full disk is caught), flushes it to the disk
  // and renames it over the target. Failure -> EExportError; the target is untouched.
  void Commit(const QByteArray& trailer);

 private:
  QString target_;
  QString resolved_;
  QString temporary_;
  bool committed_ = false;
};

}  // namespace forms
