#pragma once
// A full disk for tests: a small tmpfs mounted on a folder and filled to the last block
// (around what the test put there first), or remounted read-only, which stops root too.
// Mounting needs the right to; a test row that gets no disk skips.
#include <sys/mount.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace files::testing {

class SmallDisk {
 public:
  // `size` as tmpfs takes it ("256k", "2m").
  explicit SmallDisk(const QString& folder, const char* size = "256k") : folder_(folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    const QByteArray options = QByteArray("size=") + size;
    mounted_ =
        ::mount("erp-teste", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // From now on nothing on the disk can be written or created, whoever asks.
  bool RemountReadOnly() const {
    return mounted_ && ::mount("erp-teste", QFile::encodeName(folder_).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // Takes every block left; the filler's own name is returned so tests can leave it out.
  QString Fill() const {
    QFile filler(folder_ + QStringLiteral("/enchimento"));
    if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      const QByteArray block(4096, 'x');
      while (filler.write(block) == block.size()) {
      }
      for (int i = 0; i < 4096 && filler.write("x", 1) == 1; ++i) {
      }
    }
    return QStringLiteral("enchimento");
  }

 private:
  QString folder_;
  bool mounted_ = false;
};

}  // namespace files::testing
