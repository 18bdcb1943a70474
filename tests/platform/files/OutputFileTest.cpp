// Files written whole or not at all: where a target really is (links, devices, pipes),
// what a full disk, a failed member of a set and a signal leave behind.
#include "platform/files/FolderLock.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"
#include "tests/platform/files/SmallDisk.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace files::testing {
namespace {

// Each test works in its own temporary folder, and the helpers take names relative to it.
class OutputFileTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Encoded bytes are for the POSIX calls (symlink, lstat, stat, mkfifo, utime) that take char
  // paths.
  QByteArray bytes(const QString& name) const { return QFile::encodeName(path(name)); }

  void put(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QByteArray read(const QString& name) const {
    QFile file(path(name));
    // A file that cannot be opened reads as "<ausente>", so its absence shows up in a failed
    // expectation instead of as empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
  }
  void link(const QString& to, const QString& name) const {
    ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), bytes(name).constData()), 0);
  }
  bool isLink(const QString& name) const {
    struct stat status {};
    // lstat examines the link itself rather than what it points to.
    return ::lstat(bytes(name).constData(), &status) == 0 && S_ISLNK(status.st_mode);
  }
  // Every name in the folder, hidden ones too.
  QStringList entries(const QString& folder = {}) const {
    // Sorted by name, so the results compare directly with the expected lists.
    return QDir(folder.isEmpty() ? dir_.path() : path(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Returns the message of an EOutputError thrown by step, or an empty string if it threw nothing;
  // any other exception is not caught here.
  static QString failure(const std::function<void()>& step) {
    try {
      step();
    } catch (const EOutputError& error) {
      return QString::fromUtf8(error.what());
    }
    return QString();
  }

  QTemporaryDir dir_;
};

TEST_F(OutputFileTest, TheFileAtTheEndOfTheTargetIsReplacedAndLinksStayLinks) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* named;    // what the writer is given
    const char* written;  // the regular file that must hold the content
    QStringList links;    // names that must still be links
  };
  // In "a chain of links", ll points to l and l points to real/t.xlsx, so writing to ll must
  // replace real/t.xlsx and keep both links; in "a dangling chain", longe/alvo.json does not exist
  // yet and is created at the end of the chain.
  const Case cases[] = {
      {"a new file", [] {}, "novo.txt", "novo.txt", {}},
      {"an old file", [this] { put("velho.txt", "antigo"); }, "velho.txt", "velho.txt", {}},
      {"a chain of links",
       [this] {
         QDir(dir_.path()).mkpath("real");
         put("real/t.xlsx", "antigo");
         link("real/t.xlsx", "l");
         link("l", "ll");
       },
       "ll",
       "real/t.xlsx",
       {"l", "ll"}},
      {"a dangling chain",
       [this] {
         QDir(dir_.path()).mkpath("longe");
         link(path("longe/alvo.json"), "d");
         link("d", "dd");
       },
       "dd",
       "longe/alvo.json",
       {"d", "dd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    OutputFile file(path(c.named));
    file.Write("conteúdo novo");
    file.Commit();
    EXPECT_EQ(read(c.written), QByteArray("conteúdo novo"));
    for (const QString& name : c.links) EXPECT_TRUE(isLink(name)) << name.toStdString();
  }
  // A name containing ".novo.txt." would be a leftover temporary for novo.txt, like the
  // ".r.pdf.AbC123" names in the sweep test below.
  EXPECT_FALSE(entries().join(' ').contains(".novo.txt.")) << entries().join(' ').toStdString();
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsPermissions) {
  put("privado.txt", "antigo");
  ASSERT_TRUE(QFile::setPermissions(path("privado.txt"), QFile::ReadOwner | QFile::WriteOwner));
  OutputFile file(path("privado.txt"));
  file.Write("novo");
  file.Commit();
  struct stat status {};
  ASSERT_EQ(::stat(bytes("privado.txt").constData(), &status), 0);
  // The replacement must keep the owner-only 0600 mode set on the old file.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(OutputFileTest, DevicesAndPipesAreWrittenAsStreamsNeverReplaced) {
  ASSERT_EQ(::mkfifo(bytes("cano").constData(), 0600), 0);
  link(path("cano"), "link-cano");
  link("/dev/null", "link-nulo");
  for (const QString& named : {path("cano"), path("link-cano")}) {
    SCOPED_TRACE(named.toStdString());
    QByteArray received;
    // The reader is started before the writer because opening a FIFO blocks until the other end is
    // opened too; the writer closing it is what ends readAll.
    std::thread reader([&] {
      QFile fifo(path("cano"));
      if (fifo.open(QIODevice::ReadOnly)) received = fifo.readAll();
    });
    OutputFile file(named);
    file.Write("pelo cano");
    file.Commit();
    reader.join();
    EXPECT_EQ(received, QByteArray("pelo cano"));
  }
  for (const QString& named : {QStringLiteral("/dev/null"), path("link-nulo")}) {
    OutputFile file(named);
    file.Write("nada");
    file.Commit();
  }
  // After writing, /dev/null is still a character device, link-nulo still a link and cano still a
  // FIFO: none of them was replaced by a regular file.
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_TRUE(isLink("link-nulo"));
  ASSERT_EQ(::stat(bytes("cano").constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(OutputFileTest, WhatCannotBeWrittenIsToldWithTheFileAndTheCause) {
  QDir(dir_.path()).mkpath("pasta");
  link("ciclo-b", "ciclo-a");
  link("ciclo-a", "ciclo-b");
  struct Case {
    QString named;
    QString cause;
  };
  const Case cases[] = {
      {path("pasta"), "o caminho indica uma pasta"},
      {path("nao-ha/arquivo.json"), QStringLiteral("a pasta \"%1\" não existe").arg(path("nao-ha"))},
      {path("ciclo-a"), "os links simbólicos do caminho formam um ciclo"},
      {QString(), "o caminho não foi informado"},
  };
  // In each case the constructor alone already fails; for the empty path, the file name in the
  // message is empty.
  for (const Case& c : cases) {
    EXPECT_EQ(failure([&] { OutputFile file(c.named); }),
              QStringLiteral("Não foi possível gravar o arquivo '%1': %2.").arg(c.named, c.cause));
  }
  // A device that is always full: the stream's write fails at publishing.
  EXPECT_EQ(failure([] {
              OutputFile file(QStringLiteral("/dev/full"));
              file.Write("x");
              file.Commit();
            }),
            QStringLiteral("Não foi possível gravar o arquivo '/dev/full': disco cheio."));
}

TEST_F(OutputFileTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  // Without the right to mount, the test skips instead of failing.
  SmallDisk disk(path("pequeno"));
  if (!disk.Mounted()) GTEST_SKIP() << "sem permissão para montar um disco pequeno";
  put("pequeno/saida.json", "antigo");
  const QString filler = disk.Fill();
  const QString target = path("pequeno/saida.json");
  EXPECT_EQ(failure([&] {
              OutputFile file(target);
              // 64 blocks of 4096 bytes make 256 KiB, at least the whole of the default disk, so
              // these writes cannot fit after Fill.
              for (int i = 0; i < 64; ++i) file.Write(QByteArray(4096, 'n'));
              file.Commit();
            }),
            QStringLiteral("Não foi possível gravar o arquivo '%1': disco cheio.").arg(target));
  EXPECT_EQ(read("pequeno/saida.json"), QByteArray("antigo"));
  // Only the filler and the old file remain, so the failed write left no temporary behind.
  EXPECT_EQ(entries("pequeno"), QStringList({filler, "saida.json"}));
}

TEST_F(OutputFileTest, ASetIsPublishedOnlyWhenEveryMemberIsComplete) {
  put("a.json", "antigo a");
  put("b.pdf", "antigo b");
  OutputFile a(path("a.json"));
  OutputFile b(path("b.pdf"));
  OutputFile full(QStringLiteral("/dev/full"));
  a.Write("novo a");
  b.Write("novo b");
  full.Write("x");
  // a and b could be written, but their set also holds /dev/full; its failure must leave both old
  // files in place.
  EXPECT_TRUE(failure([&] { PublishTogether({&a, &b, &full}); }).contains("disco cheio"));
  EXPECT_EQ(read("a.json"), QByteArray("antigo a"));
  EXPECT_EQ(read("b.pdf"), QByteArray("antigo b"));
}

// Another process holds the lock on the folder, as a second run does while it publishes
// its set there, until the pipe it reads is written to or closed.
class FolderHolder {
 public:
  // Two pipes: the child writes to locked once it holds the folder lock, and it waits on release
  // until the parent closes its write end.
  explicit FolderHolder(const QString& folder) {
    int locked[2], release[2];
    // If a pipe cannot be made, held_ stays false and the test's ASSERT on Held stops it.
    if (::pipe(locked) != 0 || ::pipe(release) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(locked[0]);
      ::close(release[1]);
      // The lock is taken with a zero wait; _exit then ends the child without running the handlers
      // and static destructors it shares with the test process.
      const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
      const FolderLock lock({{descriptor, QFile::encodeName(folder)}}, std::chrono::milliseconds(0));
      char byte = 1;
      (void)!::write(locked[1], &byte, 1);
      (void)!::read(release[0], &byte, 1);
      ::_exit(0);
    }
    ::close(locked[1]);
    ::close(release[0]);
    char byte = 0;
    // The parent closed its own write end first, so if the child ends without writing, read sees
    // end of file instead of blocking forever.
    held_ = ::read(locked[0], &byte, 1) == 1;
    ::close(locked[0]);
    // Keeping this write end open is what holds the child, and with it the lock.
    release_ = release[1];
  }
  ~FolderHolder() { Release(); }
  bool Held() const { return held_; }
  // Once release_ is -1 a second call does nothing; closing the write end lets the child's read
  // return, and waitpid waits until the child has ended.
  void Release() {
    if (release_ < 0) return;
    ::close(release_);
    release_ = -1;
    int status = 0;
    ::waitpid(child_, &status, 0);
  }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// Only b's folder is held by the other run, yet a.json in the free folder must not be replaced
// either while the set waits.
TEST_F(OutputFileTest, ASetWaitsForAnotherRunPublishingIntoTheFolder) {
  QDir(dir_.path()).mkpath("outra");
  put("a.json", "antigo a");
  put("outra/b.pdf", "antigo b");
  OutputFile a(path("a.json"));
  OutputFile b(path("outra/b.pdf"));
  a.Write("novo a");
  b.Write("novo b");
  FolderHolder other(path("outra"));
  ASSERT_TRUE(other.Held());
  std::thread publishing([&] { PublishTogether({&a, &b}, std::chrono::seconds(60)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Neither file of the set is replaced while the other run may be replacing its own.
  EXPECT_EQ(read("a.json"), QByteArray("antigo a"));
  EXPECT_EQ(read("outra/b.pdf"), QByteArray("antigo b"));
  other.Release();
  publishing.join();
  EXPECT_EQ(read("a.json"), QByteArray("novo a"));
  EXPECT_EQ(read("outra/b.pdf"), QByteArray("novo b"));
  // Once published, the top folder holds only a.json and outra: no temporary or other file is left
  // behind.
  EXPECT_EQ(entries(), QStringList({"a.json", "outra"}));
}

TEST_F(OutputFileTest, ARunThatWaitsTooLongSaysAnotherOneIsWriting) {
  put("a.json", "antigo a");
  OutputFile a(path("a.json"));
  a.Write("novo a");
  FolderHolder other(dir_.path());
  ASSERT_TRUE(other.Held());
  // The 100 ms wait runs out while the holder keeps the folder locked, so the error names that
  // folder and a.json keeps its old content.
  EXPECT_EQ(failure([&] { PublishTogether({&a}, std::chrono::milliseconds(100)); }),
            QStringLiteral("Outra execução está gravando arquivos na pasta '%1'; tente novamente quando ela "
                           "terminar.")
                .arg(dir_.path()));
  EXPECT_EQ(read("a.json"), QByteArray("antigo a"));
}

// The outputs of one set in one folder share its lock, under any of the folder's names.
TEST_F(OutputFileTest, ASetInOneFolderTakesItsLockOnce) {
  // "aqui" is a link to the test folder itself, so b's folder is the same as a's under another
  // name.
  link(dir_.path(), "aqui");
  OutputFile a(path("a.json"));
  OutputFile b(path("aqui/b.pdf"));
  a.Write("a");
  b.Write("b");
  // With a zero wait, publishing succeeds only if the set's two outputs do not have to wait for
  // the folder lock.
  PublishTogether({&a, &b}, std::chrono::milliseconds(0));
  EXPECT_EQ(read("a.json"), QByteArray("a"));
  EXPECT_EQ(read("b.pdf"), QByteArray("b"));
}

TEST_F(OutputFileTest, ASignalRemovesTheTemporaryFiles) {
  // Sent from outside, or the process's own failure: an abort (a fatal error of the
  // toolkit) and a crash.
  for (const int signalNumber : {SIGINT, SIGTERM, SIGQUIT, SIGABRT, SIGSEGV}) {
    SCOPED_TRACE(signalNumber);
    // Each signal is tried in its own child process, since it ends the process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Core dumps are turned off so the crash signals leave no core file behind.
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      OutputFile file(path("interrompido.pdf"));
      file.Write("metade");
      // SIGABRT comes from std::abort, as a fatal error would send it; the others are raised
      // directly.
      if (signalNumber == SIGABRT) std::abort();
      ::raise(signalNumber);
      ::_exit(0);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have been ended by that same signal, not have exited normally.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
    // The folder must be empty: the temporary for interrompido.pdf is gone and no interrompido.pdf
    // was created.
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
  }
}

TEST_F(OutputFileTest, StaleTemporariesOfTheSameNameAreSweptAfterADay) {
  const QStringList names = {".r.pdf.AbC123", ".r.pdf.XyZ789", ".r.pdf.guardado", ".outro.pdf.AbC123"};
  // Three temporaries for r.pdf and one for outro.pdf are made; only the next line ages some of
  // them.
  for (const QString& name : names) put(name, "resto");
  const time_t twoDaysAgo = std::time(nullptr) - 2 * 24 * 60 * 60;
  const utimbuf old{twoDaysAgo, twoDaysAgo};
  // utime sets both access and modification times to two days ago.
  for (const QString& name : {names[0], names[2], names[3]}) ::utime(bytes(name).constData(), &old);
  { OutputFile file(path("r.pdf")); }
  // Merely constructing an OutputFile for r.pdf removes .r.pdf.AbC123, which is old and belongs to
  // the same name; the recent .r.pdf.XyZ789, the other file's temporary and .r.pdf.guardado,
  // though old, all stay.
  EXPECT_EQ(entries(), QStringList({".outro.pdf.AbC123", ".r.pdf.XyZ789", ".r.pdf.guardado"}));
}

TEST_F(OutputFileTest, AnOutputIsTheSameFileUnderAnyOfItsNames) {
  put("erp.db", "banco");
  ASSERT_EQ(::link(bytes("erp.db").constData(), bytes("outro-nome.db").constData()), 0);
  link("erp.db", "atalho.db");
  QDir(dir_.path()).mkpath("sub");
  struct Case {
    QString output;
    bool same;
  };
  // A hard link, a symbolic link and a path through ".." all name erp.db; another name or another
  // folder does not.
  const Case cases[] = {
      {path("erp.db"), true},        {dir_.path() + "/sub/../erp.db", true},
      {path("outro-nome.db"), true}, {path("atalho.db"), true},
      {path("erp.json"), false},     {path("sub/erp.db"), false},
  };
  // Each output is compared with erp.db, and the output path is printed with any failure.
  for (const Case& c : cases)
    EXPECT_EQ(IsSameFile(c.output, path("erp.db")), c.same) << c.output.toStdString();
  // A name for a file that is not there yet is compared by place.
  EXPECT_TRUE(IsSameFile(dir_.path() + "/sub/../novo.db", path("novo.db")));
}

}  // namespace
}  // namespace files::testing
