#include "platform/files/FolderLock.h"

#include "platform/db/sqlite/FileName.h"
#include "platform/files/OutputError.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <thread>
#include <tuple>

namespace files {

namespace {

// How often a waiting run looks again: publishing a set takes a few renames.
constexpr std::chrono::milliseconds kRetryEvery(20);

struct Folder {
  dev_t device;
  ino_t inode;
  int descriptor;
  QByteArray path;
};

}  // namespace

FolderLock::FolderLock(const std::vector<LockedFolder>& folders, std::chrono::milliseconds wait) {
  // One order for every run, so that two runs over the same folders cannot each hold one
  // and wait for the other.
  std::vector<Folder> order;
  for (const LockedFolder& folder : folders) {
    struct stat status {};
    if (::fstat(folder.descriptor, &status) != 0)
      RaiseWriteError(db::sqlite::DecodeFileName(folder.path), SystemErrorText(errno));
    order.push_back({status.st_dev, status.st_ino, folder.descriptor, folder.path});
  }
  const auto key = [](const Folder& f) { return std::tie(f.device, f.inode); };
  std::sort(order.begin(), order.end(), [&](const Folder& a, const Folder& b) { return key(a) < key(b); });
  order.erase(std::unique(order.begin(), order.end(),
                          [&](const Folder& a, const Folder& b) { return key(a) == key(b); }),
              order.end());

  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const Folder* busy = nullptr;
    for (const Folder& folder : order) {
      int locked = 0;
      do {
        locked = ::flock(folder.descriptor, LOCK_EX | LOCK_NB);
      } while (locked != 0 && errno == EINTR);
      if (locked == 0) {
        held_.push_back(folder.descriptor);
      } else if (errno == EWOULDBLOCK) {
        busy = &folder;
        break;
      }
      // Any other failure is a file system without locks (some network ones): its outputs
      // are published as they were before there was a lock.
    }
    if (!busy) return;
    // All or none: a run waiting with some folders held would hold up the others.
    releaseAll();
    if (std::chrono::steady_clock::now() >= deadline) {
      throw EOutputError(
          QStringLiteral("Outra execução está gravando arquivos na pasta '%1'; tente novamente "
                         "quando ela terminar.")
              .arg(db::sqlite::DecodeFileName(busy->path)));
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
}

FolderLock::~FolderLock() { releaseAll(); }

void FolderLock::releaseAll() {
  for (const int descriptor : held_) ::flock(descriptor, LOCK_UN);
  held_.clear();
}

}  // namespace files
