#pragma once
// Database file names as the file system's bytes. A name that is not valid UTF-8 keeps
// its stray bytes through QString (as U+DC80..U+DCFF), so the file opened or created is
// always the one the user named, and names longer than SQLite's own limit still open.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db::sqlite {

// Bytes to text: valid UTF-8 decodes as usual, every other byte b becomes U+DC00 + b.
QString DecodeFileName(const QByteArray& bytes);
// The inverse: gives back exactly the bytes DecodeFileName was given.
QByteArray EncodeFileName(const QString& name);

// A name SQLite can open for `path`: the path itself when short, otherwise
// "/proc/self/fd/N/<file name>" through a descriptor of the parent folder held open for
// as long as this object lives (SQLite refuses paths of 512 bytes and more).
class SqliteFileName {
 public:
  explicit SqliteFileName(const QString& path);
  ~SqliteFileName();
  SqliteFileName(const SqliteFileName&) = delete;
  SqliteFileName& operator=(const SqliteFileName&) = delete;

  const char* get() const { return name_.constData(); }

 private:
  int folder_ = -1;
  QByteArray name_;
};

// The files SQLite keeps beside the database `path` while it works on it: the rollback
// journal, the write-ahead log and the log's index ("-journal", "-wal", "-shm"), each under
// the name given and under the database's name with its links resolved, which is the one
// SQLite uses. Replacing one of them under a live database loses its transactions.
QStringList DatabaseCompanionFiles(const QString& path);

// Makes SQLite take "/proc/self/fd/N/..." names as they are instead of resolving them
// back into the long path. Idempotent; every opening of a database file calls it first.
void InstallFileNameVfs();

}  // namespace db::sqlite
