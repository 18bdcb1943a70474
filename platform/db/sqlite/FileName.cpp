/*
 * Maps file-name bytes to QString and back without loss: valid UTF-8 decodes normally and each
 * byte outside it becomes kEscapeBase plus the byte. SqliteFileName first registers a VFS that
 * passes /proc/self/fd/ names through unresolved. For a long path it then opens the parent folder
 * and names the file through that descriptor. DatabaseCompanionFiles uses the same encoding around
 * realpath.
 */
#include "platform/db/sqlite/FileName.h"

#include <fcntl.h>
#include <limits.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace db::sqlite {

namespace {

// Only bytes 0x80 and above can fail validation, so escapes fall in U+DC80..U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;
// Below SQLite's 512-byte limit, with room for "-journal".
constexpr qsizetype kLongestDirectName = 480;
constexpr char kDescriptorFolder[] = "/proc/self/fd/";

// Length of the valid UTF-8 sequence at `i`, or 0 when the byte there starts none.
int validSequenceLength(const QByteArray& bytes, qsizetype i) {
  const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  int length = 0;
  char32_t minimum = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the bytes is invalid, so its lead byte is escaped on its
  // own.
  if (i + length > bytes.size()) return 0;
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, values above U+10FFFF and encoded surrogates are refused. Decoding therefore
  // never yields a lone U+DC80..U+DCFF, and EncodeFileName can treat those units as escapes.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

sqlite3_vfs* systemVfs() {
  static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
  return vfs;
}

// Names under /proc/self/fd/ are copied unchanged, so SQLite opens through the held folder
// descriptor; any other name goes to the system VFS. A name that doesn't fit in size bytes with
// its terminator is SQLITE_CANTOPEN.
int fullPathname(sqlite3_vfs*, const char* path, int size, char* out) {
  if (std::strncmp(path, kDescriptorFolder, sizeof kDescriptorFolder - 1) == 0) {
    const size_t length = std::strlen(path);
    if (length + 1 > size_t(size)) return SQLITE_CANTOPEN;
    std::memcpy(out, path, length + 1);
    return SQLITE_OK;
  }
  sqlite3_vfs* system = systemVfs();
  return system->xFullPathname(system, path, size, out);
}

}  // namespace

QString DecodeFileName(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size();) {
    const int length = validSequenceLength(bytes, i);
    if (length == 0) {
      text.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i]))));
      ++i;
    } else {
      text.append(QString::fromUtf8(bytes.constData() + i, length));
      i += length;
    }
  }
  return text;
}

QByteArray EncodeFileName(const QString& name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  qsizetype start = 0;  // first character not yet written
  // Runs one past the end so the last unescaped run is written. Each escape first writes the UTF-8
  // of the run before it, then its single byte.
  for (qsizetype i = 0; i <= name.size(); ++i) {
    // A unit in the escape range right after a high surrogate is the low half of a real character,
    // and it is encoded with that character.
    const bool escaped = i < name.size() && name[i].unicode() >= kEscapeBase + 0x80 &&
                         name[i].unicode() <= kEscapeBase + 0xFF &&
                         (i == 0 || !name[i - 1].isHighSurrogate());
    if (i < name.size() && !escaped) continue;
    bytes.append(QStringView(name).mid(start, i - start).toUtf8());
    if (escaped) bytes.append(char(name[i].unicode() - kEscapeBase));
    start = i + 1;
  }
  return bytes;
}

SqliteFileName::SqliteFileName(const QString& path) {
  InstallFileNameVfs();
  name_ = EncodeFileName(path);
  // Short names are used directly, and no descriptor is held.
  if (name_.size() <= kLongestDirectName) return;
  const qsizetype slash = name_.lastIndexOf('/');
  if (slash < 0) return;  // a bare name that long cannot exist (NAME_MAX); let it fail
  const QByteArray folder = slash == 0 ? QByteArray("/") : name_.left(slash);
  folder_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return;  // opening the long name then fails with the usual message
  // With folder descriptor 7, "/long/dir/db" becomes "/proc/self/fd/7/db"; mid(slash) keeps the
  // leading slash.
  name_ = kDescriptorFolder + QByteArray::number(folder_) + name_.mid(slash);
}

SqliteFileName::~SqliteFileName() {
  if (folder_ >= 0) ::close(folder_);
}

QStringList DatabaseCompanionFiles(const QString& path) {
  QStringList databases{path};
  char resolved[PATH_MAX];
  // When realpath fails, for example because the database doesn't exist yet, only the given name
  // is listed.
  if (::realpath(EncodeFileName(path).constData(), resolved))
    databases << DecodeFileName(QByteArray(resolved));
  QStringList companions;
  for (const QString& database : databases)
    for (const char* suffix : {"-journal", "-wal", "-shm"}) companions << database + QLatin1String(suffix);
  return companions;
}

void InstallFileNameVfs() {
  // The copied VFS is static because SQLite keeps the registered pointer. The static bool runs the
  // registration once, and the 1 makes this VFS the default.
  static const bool installed = [] {
    static sqlite3_vfs vfs = *systemVfs();
    vfs.zName = "erp-unix";
    vfs.xFullPathname = fullPathname;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  }();
  (void)installed;
}

}  // namespace db::sqlite
