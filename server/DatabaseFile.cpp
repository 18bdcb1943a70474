// Creating and configuring database files.
#include "platform/db/sqlite/FileName.h"
#include "platform/sys/DateTime.h"
#include "server/ErpServer.h"
#include "server/RoleSecurity.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace server {
namespace {

using db::sqlite::EncodeFileName;

QString LoadScript(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(QStringLiteral("Recurso interno ausente: %1").arg(resource).toStdString());
  }
  return QString::fromUtf8(file.readAll());
}

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A database file opened for one administrative task; closed on every path.
class DatabaseFile {
 public:
  // `shownAs` names the file in messages when `path` is only where it is being built.
  DatabaseFile(const QString& path, int flags, const QString& shownAs = QString())
      : path_(shownAs.isEmpty() ? path : shownAs), name_(path) {
    const int rc = sqlite3_open_v2(name_.get(), &db_, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) fail(QStringLiteral("Não foi possível abrir o banco de dados"));
    sqlite3_busy_timeout(db_, 5000);
  }
  ~DatabaseFile() { sqlite3_close(db_); }
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;

  void execute(const QString& sql) {
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail(QStringLiteral("Falha ao gravar no banco de dados"));
    }
  }

  void putSetting(const QString& name, const QString& value) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = R"(INSERT OR REPLACE INTO "SYS$SETTINGS" (NAME, VALUE) VALUES (?1, ?2))";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      fail(QStringLiteral("Banco de dados sem a tabela de configurações"));
    }
    const QByteArray nameText = name.toUtf8();
    const QByteArray valueText = value.toUtf8();
    sqlite3_bind_text(stmt, 1, nameText.constData(), int(nameText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, valueText.constData(), int(valueText.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail(QStringLiteral("Falha ao gravar a configuração %1").arg(name));
  }

 private:
  [[noreturn]] void fail(const QString& what) const {
    const QString detail = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sem memória");
    Fail(QStringLiteral("%1 '%2': %3").arg(what, path_, detail));
  }

  QString path_;
  db::sqlite::SqliteFileName name_;
  sqlite3* db_ = nullptr;
};

void PutRoleSecret(DatabaseFile& file, const QString& role, const QString& password) {
  CheckRolePassword(password);
  const RoleSecret secret = MakeRoleSecret(password);
  file.putSetting(RoleSaltSetting(role), secret.salt);
  file.putSetting(RoleHashSetting(role), secret.hash);
}

// What a signal handler needs to remove the file being built: plain bytes, no allocation.
struct InterruptedBuild {
  volatile sig_atomic_t active = 0;
  int folder = -1;
  char name[64] = {};
  char journal[72] = {};
};
InterruptedBuild interruptedBuild;

extern "C" void RemoveInterruptedBuild(int signalNumber) {
  if (interruptedBuild.active) {
    ::unlinkat(interruptedBuild.folder, interruptedBuild.journal, 0);
    ::unlinkat(interruptedBuild.folder, interruptedBuild.name, 0);
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

// A new database built under a temporary name in the target's folder and given its name
// only when complete, so a creation that fails or is interrupted (Ctrl-C, SIGTERM, a
// full disk) never leaves a file that looks finished. Only the temporary file this object
// created is ever removed.
class PendingDatabase {
 public:
  explicit PendingDatabase(const QString& path) : path_(path), target_(EncodeFileName(path)) {
    struct stat existing {};
    if (::lstat(target_.constData(), &existing) == 0) {
      if (S_ISLNK(existing.st_mode))
        Fail(QStringLiteral("O caminho '%1' já existe (é um link simbólico); escolha outro nome ou remova o "
                            "link.")
                 .arg(path));
      Fail(QStringLiteral("O arquivo '%1' já existe.").arg(path));
    }
    const qsizetype slash = target_.lastIndexOf('/');
    const QByteArray folderName = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : target_.left(slash);
    base_ = slash < 0 ? target_ : target_.mid(slash + 1);
    folder_ = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
      const int error = errno;
      Fail(QStringLiteral("Não foi possível criar '%1': a pasta não pode ser aberta (%2). Verifique se ela "
                          "existe e se você pode gravar nela.")
               .arg(path, SystemError(error)));
    }
    createTemporary();
    db::sqlite::InstallFileNameVfs();
    temporaryPath_ = QStringLiteral("/proc/self/fd/%1/%2").arg(folder_).arg(QLatin1String(temporary_));
    protectFromSignals();
  }

  ~PendingDatabase() {
    if (!published_) removeTemporary();
    restoreSignals();
    ::close(folder_);
  }
  PendingDatabase(const PendingDatabase&) = delete;
  PendingDatabase& operator=(const PendingDatabase&) = delete;

  // Where the database is built until it is published.
  const QString& temporaryPath() const { return temporaryPath_; }

  // Gives the finished file its name; never replaces what appeared there meanwhile.
  void publish() {
    const int fd = ::openat(folder_, temporary_.constData(), O_RDONLY | O_CLOEXEC);
    const int synced = fd < 0 ? -1 : ::fsync(fd);
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (synced != 0) failWrite(error);
    if (::renameat2(folder_, temporary_.constData(), folder_, base_.constData(), RENAME_NOREPLACE) != 0) {
      int renameError = errno;
      if (renameError == EINVAL || error == ENOSYS) {  // a file system without RENAME_NOREPLACE
        renameError =
            ::linkat(folder_, temporary_.constData(), folder_, base_.constData(), 0) == 0 ? 0 : errno;
        if (renameError == 0) ::unlinkat(folder_, temporary_.constData(), 0);
      }
      if (renameError == EEXIST) Fail(QStringLiteral("O arquivo '%1' já existe.").arg(path_));
      if (renameError != 0) failWrite(renameError);
    }
    published_ = true;
    ::fsync(folder_);
  }

 private:
  void createTemporary() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      temporary_ = ".erpdb-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".criando";
      const int fd = ::openat(folder_, temporary_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
      if (errno != EEXIST) {
        const int error = errno;
        ::close(folder_);
        Fail(QStringLiteral("Não foi possível criar '%1': %2. Verifique se você pode gravar na pasta.")
                 .arg(path_, SystemError(error)));
      }
    }
    ::close(folder_);
    Fail(QStringLiteral("Não foi possível criar '%1': nome temporário indisponível.").arg(path_));
  }

  [[noreturn]] void failWrite(int error) const {
    Fail(QStringLiteral("Não foi possível gravar '%1': %2.").arg(path_, SystemError(error)));
  }

  void removeTemporary() {
    interruptedBuild.active = 0;
    ::unlinkat(folder_, (temporary_ + "-journal").constData(), 0);
    ::unlinkat(folder_, temporary_.constData(), 0);
  }

  void protectFromSignals() {
    interruptedBuild.folder = folder_;
    std::snprintf(interruptedBuild.name, sizeof interruptedBuild.name, "%s", temporary_.constData());
    std::snprintf(interruptedBuild.journal, sizeof interruptedBuild.journal, "%s-journal",
                  temporary_.constData());
    interruptedBuild.active = 1;
    struct sigaction action {};
    action.sa_handler = RemoveInterruptedBuild;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &saved_[i]);
  }

  void restoreSignals() {
    interruptedBuild.active = 0;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }

  static constexpr int kSignalCount = 3;
  static constexpr int kSignals[kSignalCount] = {SIGINT, SIGTERM, SIGHUP};

  QString path_;
  QByteArray target_;
  QByteArray base_;
  QByteArray temporary_;
  QString temporaryPath_;
  int folder_ = -1;
  bool published_ = false;
  struct sigaction saved_[kSignalCount] {};
};

}  // namespace

void CreateDatabase(const QString& path, const std::optional<QString>& rolePassword,
                    const DatabaseFiller& fill) {
  if (rolePassword) CheckRolePassword(*rolePassword);
  const QString script = LoadScript(QStringLiteral(":/server/schema/schema.sql")) +
                         LoadScript(QStringLiteral(":/server/schema/seed.sql")) +
                         LoadScript(QStringLiteral(":/server/schema/statistics.sql"));
  PendingDatabase pending(path);
  {
    DatabaseFile file(pending.temporaryPath(), SQLITE_OPEN_READWRITE, path);
    file.execute(QStringLiteral("BEGIN"));
    file.execute(script);
    if (rolePassword) PutRoleSecret(file, QLatin1String(kErpRole), *rolePassword);
    file.execute(QStringLiteral("COMMIT"));
  }
  if (fill) fill(pending.temporaryPath());
  pending.publish();
}

void SetRolePassword(const QString& path, const QString& role, const QString& password) {
  CheckRolePassword(password);
  DatabaseFile file(path, SQLITE_OPEN_READWRITE);
  file.execute(QStringLiteral("BEGIN IMMEDIATE"));
  PutRoleSecret(file, role, password);
  file.execute(QStringLiteral("COMMIT"));
}

void SetClockOffset(const QString& path, double days) {
  // The server clock must stay a date Oracle can hold, 01/01/0001 to 31/12/9999.
  const double shifted = sys::Now() + days;
  if (!std::isfinite(days) || shifted < sys::EncodeDate(1, 1, 1) ||
      shifted >= sys::EncodeDate(9999, 12, 31) + 1) {
    Fail(
        QStringLiteral("Deslocamento do relógio inválido: %1 dias levaria o relógio do servidor para fora de "
                       "01/01/0001 a 31/12/9999.")
            .arg(QString::number(days, 'g', 17)));
  }
  DatabaseFile file(path, SQLITE_OPEN_READWRITE);
  file.putSetting(QStringLiteral("CLOCK_OFFSET_DAYS"), QString::number(days, 'g', 17));
}

}  // namespace server
