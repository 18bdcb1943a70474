#pragma once
// An advisory lock (flock) on the folders a set of outputs is published into, so that two
// runs writing the same files replace them one set after the other and never leave the
// files of one run beside those of the other. The folder itself is locked: no lock file
// is left behind. The lock goes with the open folder, so two holders in one process
// exclude each other too, and it is let go when the process ends, however it ends.
#include <QByteArray>
#include <chrono>
#include <vector>

namespace files {

struct LockedFolder {
  int descriptor;   // an open folder
  QByteArray path;  // how the folder is named in a message
};

class FolderLock {
 public:
  // Locks every folder (one reached under two names or descriptors is locked once),
  // waiting up to `wait` while another holder keeps one of them; then raises EOutputError
  // naming the folder. A file system that offers no locks is written without one.
  FolderLock(const std::vector<LockedFolder>& folders, std::chrono::milliseconds wait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  void releaseAll();
  std::vector<int> held_;
};

}  // namespace files
