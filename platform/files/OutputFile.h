#pragma once
// Every file the programs write goes through here, so that a file is written whole or
// not at all. The content goes to a hidden temporary file beside the target (the end of
// its chain of links); every write, the flush to the disk and the closing are checked;
// only a complete file is renamed over the target, in one step. Until then the old file
// stays as it was; a failure, an exception or an interrupting signal removes the
// temporary file. A stream target (a device, a pipe, /dev/stdout) is filled in place
// once the content is complete, never replaced. Failures are EOutputError texts naming
// the target as the user named it.
#include "platform/files/OutputTarget.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace files {

class OutputFile;
class SignalRemoval;

// How long publishing a set waits for another run publishing into the same folder.
constexpr std::chrono::milliseconds kPublishWait(30000);

// Publishes several outputs of one run as a set: every one is finished first, and none
// replaces its target unless all are complete. Streams are filled before the renames.
// The renames happen under a lock on the targets' folders (FolderLock), waiting up to
// `wait` for another run, so two runs writing the same files leave one run's set whole.
void PublishTogether(const std::vector<OutputFile*>& outputs, std::chrono::milliseconds wait = kPublishWait);

struct OutputOptions {
  // false: the target must not exist, and is never replaced should it appear meanwhile.
  bool replace = true;
  // Files a writer puts beside the temporary one (an SQLite journal: "-journal"), removed
  // with it.
  std::vector<QByteArray> companions;
};

class OutputFile {
 public:
  // Resolves the target and reserves the temporary file, so an unwritable target is told
  // before any work. Temporary files of this target's name left by a killed run more
  // than a day ago are swept away.
  explicit OutputFile(const QString& path, OutputOptions options = {});
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const QString& Target() const { return named_; }
  bool IsStream() const { return target_.kind == OutputTarget::Kind::Stream; }

  // Appends to the content; a failure (a full disk) raises at once and again at Finish.
  void Write(QByteArrayView bytes);
  // The same writes for writers that take a device (QPdfWriter); a failed write returns
  // -1 to the writer and is raised by Finish.
  QIODevice& Device();
  // For writers that open and seek a path themselves (stdio, zip): they write into
  // memory, and the result goes through Write.
  void WriteFrom(const std::function<void(const QString& scratchPath)>& writer);
  // Where a writer that opens its own path puts the content (an SQLite database), valid
  // while this object lives; its writes are checked by the writer and by Finish.
  QString WritePath() const;

  // Checks every write and flushes the content to the disk; after it only Publish is left.
  void Finish();
  // Renames the complete file over the target (or copies it into the stream).
  void Publish();
  void Commit() {
    Finish();
    Publish();
  }

 private:
  friend void PublishTogether(const std::vector<OutputFile*>& outputs, std::chrono::milliseconds wait);
  class CheckedDevice;
  void writeAll(int descriptor, QByteArrayView bytes);
  void sweepStale() const;
  void createTemporary();
  void copyIntoStream();
  void removeTemporary();

  QString named_;
  OutputOptions options_;
  OutputTarget target_;
  int folder_ = -1;
  int descriptor_ = -1;  // the temporary file, or the in-memory content of a stream
  QByteArray base_;      // the target's name in its folder
  QByteArray temporary_;
  std::vector<std::unique_ptr<SignalRemoval>> removals_;
  std::unique_ptr<CheckedDevice> device_;
  std::optional<QString> failure_;
  bool finished_ = false;
  bool published_ = false;
};

}  // namespace files
