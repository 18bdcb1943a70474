// Database files: creating one (built aside, named when complete) and what a user reads
// when the file named cannot serve as the ERP database.
#include "platform/db/sqlite/FileName.h"
#include "server/ErpServer.h"
#include "tests/platform/files/SmallDisk.h"
#include "tests/server/ServerFixture.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

#include <limits>
#include <stdexcept>

namespace server::testing {
namespace {

using db::sqlite::DecodeFileName;
using db::sqlite::EncodeFileName;

// The tests use the fixture's dir_ as a scratch folder and its path_ as an existing ERP database.
class DatabaseFileTest : public ServerFixture {
 protected:
  // Hidden and system entries are included, so a leftover dot-file from a failed build still shows
  // up.
  QStringList entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  // The error opening `path` as the ERP database ("" when it opens).
  static QString openError(const QString& path) {
    // A query on norva_fis.empresa follows the open, so files that are not ERP databases fail here
    // even if the open alone succeeds. Only EDatabaseError is caught and turned into its message.
    try {
      db::sqlite::SqliteConnection connection(path, QStringLiteral("NORVA"), {ErpServerExtension()});
      connection.execute(QStringLiteral("select count(*) from norva_fis.empresa"), {});
    } catch (const db::EDatabaseError& e) {
      return e.message();
    }
    return QString();
  }
};

// The third argument receives the path being built. Throwing from it must abort the creation,
// propagate the exception, and leave the folder listing exactly as it was before.
TEST_F(DatabaseFileTest, AFailedCreationLeavesNothingBehind) {
  const QStringList before = entries();
  const QString target = dir_.filePath(QStringLiteral("novo.db"));
  QString building;
  EXPECT_THROW(CreateDatabase(target, std::nullopt,
                              [&](const QString& path) {
                                building = path;
                                EXPECT_TRUE(QFile::exists(path));
                                EXPECT_FALSE(QFile::exists(target)) << "named before it is complete";
                                throw std::runtime_error("disco cheio");
                              }),
               std::runtime_error);
  EXPECT_FALSE(building.isEmpty());
  EXPECT_EQ(entries(), before);

  // The same target can then be created normally, so the failed attempt left nothing in the way.
  CreateDatabase(target, std::nullopt, [](const QString&) {});
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_EQ(openError(target), QString());
}

// A link whose destination does not exist must be refused with a message naming "link simbólico".
// lstat, which does not follow links, confirms the link itself is still there and still a link.
// Nothing may appear at its destination.
TEST_F(DatabaseFileTest, WhatExistsAtTheTargetIsNeitherReplacedNorRemoved) {
  const QString dangling = dir_.filePath(QStringLiteral("link.db"));
  const QString nowhere = dir_.filePath(QStringLiteral("destino/nada.db"));
  ASSERT_TRUE(QFile::link(nowhere, dangling));
  try {
    CreateDatabase(dangling);
    FAIL() << "created through a dangling link";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("link simbólico"))) << e.what();
  }
  struct stat status {};
  EXPECT_EQ(::lstat(QFile::encodeName(dangling).constData(), &status), 0) << "the link was removed";
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_FALSE(QFile::exists(nowhere));

  // Another process names its file while this one builds: that file stays as it was.
  const QString target = dir_.filePath(QStringLiteral("corrida.db"));
  // The callback writes the target itself partway through the build. CreateDatabase must throw
  // rather than overwrite, and the other file's bytes must stay unchanged.
  EXPECT_THROW(CreateDatabase(target, std::nullopt,
                              [&](const QString&) {
                                QFile other(target);
                                ASSERT_TRUE(other.open(QIODevice::WriteOnly));
                                other.write("do outro");
                              }),
               std::runtime_error);
  QFile other(target);
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(), QByteArray("do outro"));
}

TEST_F(DatabaseFileTest, NamesAreTheFileSystemsBytesWhateverTheirLength) {
  // A Latin-1 "é" is no UTF-8: the file created has exactly the bytes given.
  const QByteArray latin1 = QFile::encodeName(dir_.path()) + "/caf\xe9.db";
  const QString name = DecodeFileName(latin1);
  EXPECT_EQ(EncodeFileName(name), latin1);
  CreateDatabase(name);
  EXPECT_EQ(::access(latin1.constData(), F_OK), 0);
  EXPECT_EQ(openError(name), QString());

  // SQLite alone refuses paths of 512 bytes and more.
  QByteArray deep = QFile::encodeName(dir_.path());
  // Each pass adds 54 bytes and makes one more folder, until the path reaches at least 700 bytes.
  while (deep.size() < 700) {
    deep += "/pasta-com-um-nome-bem-comprido-para-alongar-o-caminho";
    ASSERT_EQ(::mkdir(deep.constData(), 0700), 0);
  }
  const QString longName = DecodeFileName(deep + "/erp.db");
  // The password, clock offset and role password calls must all work on this long path; any
  // failure throws and fails the test.
  CreateDatabase(longName, QStringLiteral("segredo"));
  EXPECT_EQ(openError(longName), QString());
  SetClockOffset(longName, 1);
  SetRolePassword(longName, QStringLiteral("NORVA_USER"), QStringLiteral("outro"));
}

TEST_F(DatabaseFileTest, AFileThatCannotServeIsNamedWithWhatToDo) {
  const QString folder = dir_.filePath(QStringLiteral("pasta.db"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QString empty = write(QStringLiteral("vazio.db"), {});
  const QString text =
      write(QStringLiteral("texto.db"), QByteArray("isto não é um banco de dados\n").repeated(200));
  // A valid header over a schema page of garbage.
  QFile original(path_);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  QByteArray bytes = original.readAll();
  // The first 100 bytes are kept and the rest of the first 4096 is overwritten with one repeated
  // byte.
  for (qsizetype i = 100; i < 4096 && i < bytes.size(); ++i) bytes[i] = char(0x5A);
  const QString damaged = write(QStringLiteral("danificado.db"), bytes);

  struct Case {
    QString path;
    QString code;
    QString advice;
  };
  // Each case names the code the message must start with and a phrase of advice. The folder, the
  // empty file and the text file share ORA-01122 but differ in advice.
  const Case cases[] = {
      {dir_.filePath(QStringLiteral("nenhum.db")), QStringLiteral("ORA-12154"), QStringLiteral("não existe")},
      {folder, QStringLiteral("ORA-01122"), QStringLiteral("é uma pasta")},
      {empty, QStringLiteral("ORA-01122"), QStringLiteral("está vazio")},
      {text, QStringLiteral("ORA-01122"), QStringLiteral("não é um banco de dados do ERP")},
      {damaged, QStringLiteral("ORA-01578"), QStringLiteral("está danificado")},
  };
  for (const Case& c : cases) {
    const QString message = openError(c.path);
    EXPECT_TRUE(message.startsWith(c.code)) << message.toStdString();
    EXPECT_TRUE(message.contains(c.path)) << message.toStdString();
    EXPECT_TRUE(message.contains(c.advice)) << message.toStdString();
  }
  // Opening an empty file must leave it at zero bytes rather than write a database into it.
  EXPECT_EQ(QFile(empty).size(), 0) << "an empty file must not become a database";
}

TEST_F(DatabaseFileTest, ALockedDatabaseNamesTheFileAndWhatToDo) {
  // The fixture's connection is opened before the other handle takes its exclusive lock.
  connection();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path_).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const QString message = errorOf(QStringLiteral("select count(*) from norva_fis.empresa"));
  // The lock is released and the handle closed before the expectations run.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-00054"))) << message.toStdString();
  EXPECT_TRUE(message.contains(path_)) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("outro programa"))) << message.toStdString();
}

// A database in WAL mode writes its -shm even to read. On a read-only mount, which stops
// root as well, the user learns which file and to look at how its folder is mounted.
TEST_F(DatabaseFileTest, AWalDatabaseOnAReadOnlyMountNamesTheFileAndTheMount) {
  const QString folder = dir_.filePath(QStringLiteral("somente-leitura"));
  // Mounting needs privileges. Without them the test is skipped, not failed.
  const files::testing::SmallDisk disk(folder, "2m");
  if (!disk.Mounted()) GTEST_SKIP() << "sem permissão para montar um disco pequeno";
  const QString database = folder + QStringLiteral("/erp.db");
  CreateDatabase(database);
  sqlite3* wal = nullptr;
  ASSERT_EQ(sqlite3_open_v2(EncodeFileName(database).constData(), &wal, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  // rc is kept so the handle can be closed before the check, whatever its result.
  const int rc = sqlite3_exec(wal, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_close(wal);
  ASSERT_EQ(rc, SQLITE_OK);
  // The last connection closed took its -wal and -shm along; the header keeps the mode
  // (bytes 18 and 19 are 2 in WAL mode).
  ASSERT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("erp.db")}));
  QFile file(database);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ASSERT_EQ(file.read(20).mid(18), QByteArray("\x02\x02"));
  file.close();
  ASSERT_TRUE(disk.RemountReadOnly());

  // After the remount, opening must fail with ORA-01157, name the file and the mount, and leave no
  // -wal or -shm behind.
  const QString message = openError(database);
  EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-01157"))) << message.toStdString();
  EXPECT_TRUE(message.contains(database)) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("montada somente para leitura"))) << message.toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("erp.db")}));
}

TEST_F(DatabaseFileTest, AClockOffsetMustKeepTheServerClockADate) {
  // Huge, infinite and NaN offsets are refused, and so are 3.0e6 and -8.0e5 days. An offset of
  // about a century back, -36525 days, is accepted.
  for (const double days : {1e308, -1e308, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 3.0e6, -8.0e5}) {
    EXPECT_THROW(SetClockOffset(path_, days), std::runtime_error) << days;
  }
  EXPECT_NO_THROW(SetClockOffset(path_, -365.25 * 100));
}

}  // namespace
}  // namespace server::testing
