#include "platform/files/OutputFile.h"

#include "platform/db/sqlite/FileName.h"
#include "platform/files/FolderLock.h"
#include "platform/files/OutputError.h"
#include "platform/files/SignalRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QIODevice>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace files {

namespace {

// A temporary file older than this was left by a run that was killed.
constexpr time_t kStaleAfterSeconds = 24 * 60 * 60;
// The target's name inside the temporary one is cut so that ".name.XXXXXX-journal"
// still fits a file name.
constexpr qsizetype kNameInTemporary = NAME_MAX - 24;
constexpr int kRandomLength = 6;
constexpr char kRandomCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// ".name." : what every temporary file of a target starts with.
QByteArray temporaryPrefix(const QByteArray& base) { return '.' + base.left(kNameInTemporary) + '.'; }

bool isRandomPart(const QByteArray& text) {
  if (text.size() != kRandomLength) return false;
  for (const char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// SIGPIPE held back while a stream is written, so a reader that goes away is a write
// error with its message instead of the end of the process.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
  }
  ~PipeSignalHeld() {
    sigset_t pipe, pending;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigpending(&pending);
    // The signal raised by our own write is taken away; the write already failed with EPIPE.
    if (sigismember(&pending, SIGPIPE) && !sigismember(&previous_, SIGPIPE)) {
      const timespec now{};
      ::sigtimedwait(&pipe, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t previous_;
};

}  // namespace

class OutputFile::CheckedDevice : public QIODevice {
 public:
  explicit CheckedDevice(OutputFile& file) : file_(file) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    try {
      file_.Write(QByteArrayView(data, size));
      return size;
    } catch (const EOutputError& error) {
      setErrorString(QString::fromUtf8(error.what()));
      return -1;
    }
  }

 private:
  OutputFile& file_;
};

OutputFile::OutputFile(const QString& path, OutputOptions options)
    : named_(path), options_(std::move(options)), target_(ResolveOutput(path)) {
  if (IsStream()) {
    descriptor_ = ::memfd_create("saida", MFD_CLOEXEC);
    if (descriptor_ < 0) RaiseWriteError(named_, SystemErrorText(errno));
    return;
  }
  if (!options_.replace && target_.kind != OutputTarget::Kind::Missing)
    throw EOutputError(QStringLiteral("O arquivo '%1' já existe.").arg(named_));
  base_ = NameOf(target_.path);
  const QByteArray folder = FolderOf(target_.path);
  folder_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) {
    const int error = errno;
    const QString shown = db::sqlite::DecodeFileName(folder);
    if (error == ENOENT) RaiseWriteError(named_, QStringLiteral("a pasta \"%1\" não existe").arg(shown));
    if (error == ENOTDIR) RaiseWriteError(named_, QStringLiteral("\"%1\" não é uma pasta").arg(shown));
    RaiseWriteError(named_, SystemErrorText(error));
  }
  try {
    sweepStale();
    createTemporary();
  } catch (...) {
    if (descriptor_ >= 0) ::close(descriptor_);
    removeTemporary();
    ::close(folder_);
    throw;
  }
}

OutputFile::~OutputFile() {
  device_.reset();
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!published_) removeTemporary();
  removals_.clear();
  if (folder_ >= 0) ::close(folder_);
}

void OutputFile::createTemporary() {
  // The file replaced keeps its permissions; a new one gets the usual ones (umask).
  struct stat previous {};
  const bool replacing = ::fstatat(folder_, base_.constData(), &previous, 0) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray name = temporaryPrefix(base_);
    for (int i = 0; i < kRandomLength; ++i)
      name += kRandomCharacters[QRandomGenerator::system()->bounded(int(sizeof kRandomCharacters) - 1)];
    // Removed on a signal from the moment it exists: registered before it is created.
    std::vector<std::unique_ptr<SignalRemoval>> removals;
    removals.push_back(std::make_unique<SignalRemoval>(folder_, name));
    for (const QByteArray& companion : options_.companions)
      removals.push_back(std::make_unique<SignalRemoval>(folder_, name + companion));
    descriptor_ = ::openat(folder_, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && errno == EEXIST) continue;
    if (descriptor_ < 0) {
      // A folder that takes no new files (/proc) says ENOENT, which names no cause here.
      const int error = errno;
      const QString refused = QStringLiteral("não é possível criar arquivos na pasta \"%1\"")
                                  .arg(db::sqlite::DecodeFileName(FolderOf(target_.path)));
      RaiseWriteError(
          named_, error == ENOENT ? refused : QStringLiteral("%1 (%2)").arg(refused, SystemErrorText(error)));
    }
    temporary_ = name;
    removals_ = std::move(removals);
    if (replacing && ::fchmod(descriptor_, previous.st_mode & 07777) != 0)
      RaiseWriteError(named_, SystemErrorText(errno));
    return;
  }
  RaiseWriteError(named_, QStringLiteral("nenhum nome temporário livre na pasta"));
}

void OutputFile::sweepStale() const {
  const int listing = ::dup(folder_);
  DIR* folder = listing < 0 ? nullptr : ::fdopendir(listing);
  if (!folder) {
    if (listing >= 0) ::close(listing);
    return;  // a folder that cannot be listed only keeps its old leftovers
  }
  const QByteArray prefix = temporaryPrefix(base_);
  const time_t before = std::time(nullptr) - kStaleAfterSeconds;
  while (const dirent* entry = ::readdir(folder)) {
    const QByteArray name(entry->d_name);
    if (!name.startsWith(prefix)) continue;
    QByteArray rest = name.mid(prefix.size());
    for (const QByteArray& companion : options_.companions)
      if (rest.endsWith(companion)) rest.chop(companion.size());
    struct stat status {};
    if (!isRandomPart(rest) || ::fstatat(folder_, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if (S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_mtime < before)
      ::unlinkat(folder_, name.constData(), 0);  // best effort: another run may sweep it first
  }
  ::closedir(folder);
}

void OutputFile::removeTemporary() {
  if (temporary_.isEmpty()) return;
  for (const QByteArray& companion : options_.companions)
    ::unlinkat(folder_, (temporary_ + companion).constData(), 0);
  ::unlinkat(folder_, temporary_.constData(), 0);
  temporary_.clear();
}

void OutputFile::writeAll(int descriptor, QByteArrayView bytes) {
  const char* data = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor, data, size_t(left));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      failure_ = SystemErrorText(errno);
      RaiseWriteError(named_, *failure_);
    }
    data += written;
    left -= written;
  }
}

void OutputFile::Write(QByteArrayView bytes) {
  if (failure_) RaiseWriteError(named_, *failure_);
  if (finished_) throw std::logic_error("gravação depois de concluído o arquivo");
  writeAll(descriptor_, bytes);
}

QIODevice& OutputFile::Device() {
  if (!device_) device_ = std::make_unique<CheckedDevice>(*this);
  return *device_;
}

void OutputFile::WriteFrom(const std::function<void(const QString& scratchPath)>& writer) {
  const int scratch = ::memfd_create("rascunho", MFD_CLOEXEC);
  if (scratch < 0) RaiseWriteError(named_, SystemErrorText(errno));
  struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
  } closer{scratch};
  writer(QStringLiteral("/proc/self/fd/%1").arg(scratch));
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t read = ::pread(scratch, buffer, sizeof buffer, offset);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) RaiseWriteError(named_, SystemErrorText(errno));
    if (read == 0) break;
    Write(QByteArrayView(buffer, read));
    offset += read;
  }
}

QString OutputFile::WritePath() const {
  if (IsStream()) return QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
  return QStringLiteral("/proc/self/fd/%1/").arg(folder_) + db::sqlite::DecodeFileName(temporary_);
}

void OutputFile::Finish() {
  if (finished_) return;
  if (failure_) RaiseWriteError(named_, *failure_);
  if (!IsStream()) {
    // A delayed allocation that finds the disk full reports it here, or on closing.
    if (::fsync(descriptor_) != 0) {
      failure_ = SystemErrorText(errno);
      RaiseWriteError(named_, *failure_);
    }
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) {
      failure_ = SystemErrorText(errno);
      RaiseWriteError(named_, *failure_);
    }
  }
  finished_ = true;
}

void OutputFile::copyIntoStream() {
  const PipeSignalHeld held;
  struct stat status {};
  // A regular file behind a descriptor (`> file` or `>> file` of the shell) is appended to.
  const int append = ::stat(target_.path.constData(), &status) == 0 && S_ISREG(status.st_mode) ? O_APPEND : 0;
  const int stream = ::open(target_.path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | append);
  if (stream < 0) RaiseWriteError(named_, SystemErrorText(errno));
  try {
    char buffer[65536];
    for (off_t offset = 0;;) {
      const ssize_t read = ::pread(descriptor_, buffer, sizeof buffer, offset);
      if (read < 0 && errno == EINTR) continue;
      if (read < 0) RaiseWriteError(named_, SystemErrorText(errno));
      if (read == 0) break;
      writeAll(stream, QByteArrayView(buffer, read));
      offset += read;
    }
  } catch (...) {
    ::close(stream);
    throw;
  }
  if (::close(stream) != 0 && errno != EINTR) RaiseWriteError(named_, SystemErrorText(errno));
}

void OutputFile::Publish() {
  if (published_) return;
  Finish();
  if (IsStream()) {
    copyIntoStream();
    published_ = true;
    return;
  }
  int renamed = 0;
  if (options_.replace) {
    renamed = ::renameat(folder_, temporary_.constData(), folder_, base_.constData());
  } else {
    renamed = ::renameat2(folder_, temporary_.constData(), folder_, base_.constData(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EINVAL) {  // a file system without RENAME_NOREPLACE
      renamed = ::linkat(folder_, temporary_.constData(), folder_, base_.constData(), 0);
      if (renamed == 0) ::unlinkat(folder_, temporary_.constData(), 0);
    }
    if (renamed != 0 && errno == EEXIST)
      throw EOutputError(QStringLiteral("O arquivo '%1' já existe.").arg(named_));
  }
  if (renamed != 0) RaiseWriteError(named_, SystemErrorText(errno));
  published_ = true;
  temporary_.clear();
  removals_.clear();
  // The new name itself on the disk (a file system that cannot sync a folder says EINVAL).
  if (::fsync(folder_) != 0 && errno != EINVAL) RaiseWriteError(named_, SystemErrorText(errno));
}

void PublishTogether(const std::vector<OutputFile*>& outputs, std::chrono::milliseconds wait) {
  for (OutputFile* output : outputs) output->Finish();
  std::vector<LockedFolder> folders;
  for (OutputFile* output : outputs) {
    if (output->IsStream())
      output->Publish();
    else if (!output->published_)
      folders.push_back({output->folder_, FolderOf(output->target_.path)});
  }
  // Held for the renames only: the content is complete and on the disk already.
  const FolderLock lock(folders, wait);
  for (OutputFile* output : outputs)
    if (!output->IsStream()) output->Publish();
}

}  // namespace files
