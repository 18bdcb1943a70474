// Creating and configuring database files.
#include "platform/db/sqlite/FileName.h"
#include "platform/db/sqlite/OracleErrors.h"
#include "platform/files/OutputFile.h"
#include "platform/sys/DateTime.h"
#include "server/ErpSchema.h"
#include "server/ErpServer.h"
#include "server/RoleSecurity.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <QFile>

#include <cmath>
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

  // Closes with its last writes checked; the destructor is for the paths that failed.
  void close() {
    if (sqlite3_close(db_) != SQLITE_OK) fail(QStringLiteral("Falha ao fechar o banco de dados"));
    db_ = nullptr;
  }
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;

  void execute(const QString& sql) {
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail(QStringLiteral("Falha ao gravar no banco de dados"));
    }
  }

  // The settings of a file that is no ERP database are refused before anything is written.
  void requireErpSchema() const { RequireErpSchema(db_, path_, QString()); }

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
  // A failure of the file itself (damaged, not a database, read-only, ...) is told as the
  // connection tells it, without the step that met it.
  [[noreturn]] void fail(const QString& what) const {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    if ((code & 0xff) != SQLITE_FULL) {
      const QString fileError = db::sqlite::FileErrorText(code, path_);
      if (!fileError.isEmpty()) Fail(fileError);
    }
    const QString detail = !db_                           ? QStringLiteral("sem memória")
                           : (code & 0xff) == SQLITE_FULL ? QStringLiteral("disco cheio")
                                                          : QString::fromUtf8(sqlite3_errmsg(db_));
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

// A new database is built under a temporary name beside its target and named only when
// complete, so a creation that fails or is interrupted (Ctrl-C, SIGTERM, a full disk)
// never leaves a file that looks finished. What is already at the target, a link
// included, is never replaced.
void RefuseExisting(const QString& path) {
  struct stat existing {};
  if (::lstat(EncodeFileName(path).constData(), &existing) != 0) return;
  if (S_ISLNK(existing.st_mode))
    Fail(
        QStringLiteral("O caminho '%1' já existe (é um link simbólico); escolha outro nome ou remova o link.")
            .arg(path));
  Fail(QStringLiteral("O arquivo '%1' já existe.").arg(path));
}

}  // namespace

void CreateDatabase(const QString& path, const std::optional<QString>& rolePassword,
                    const DatabaseFiller& fill) {
  if (rolePassword) CheckRolePassword(*rolePassword);
  const QString script = LoadScript(QStringLiteral(":/server/schema/schema.sql")) +
                         LoadScript(QStringLiteral(":/server/schema/seed.sql")) +
                         LoadScript(QStringLiteral(":/server/schema/statistics.sql"));
  RefuseExisting(path);
  files::OutputFile pending(path, {.replace = false, .companions = {"-journal"}});
  db::sqlite::InstallFileNameVfs();
  {
    DatabaseFile file(pending.WritePath(), SQLITE_OPEN_READWRITE, path);
    file.execute(QStringLiteral("BEGIN"));
    file.execute(script);
    if (rolePassword) PutRoleSecret(file, QLatin1String(kErpRole), *rolePassword);
    file.execute(QStringLiteral("COMMIT"));
    file.close();
  }
  if (fill) {
    try {
      fill(pending.WritePath());
    } catch (const std::exception& error) {
      Fail(QStringLiteral("Não foi possível criar '%1': %2").arg(path, QString::fromUtf8(error.what())));
    }
  }
  pending.Commit();
}

void SetRolePassword(const QString& path, const QString& role, const QString& password) {
  CheckRolePassword(password);
  DatabaseFile file(path, SQLITE_OPEN_READWRITE);
  file.requireErpSchema();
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
  file.requireErpSchema();
  file.putSetting(QStringLiteral("CLOCK_OFFSET_DAYS"), QString::number(days, 'g', 17));
}

}  // namespace server
