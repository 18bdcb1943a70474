// Creating and configuring database files.
#include "server/ErpServer.h"
#include "server/RoleSecurity.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace server {
namespace {

QString LoadScript(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(QStringLiteral("Recurso interno ausente: %1").arg(resource).toStdString());
  }
  return QString::fromUtf8(file.readAll());
}

// A database file opened for one administrative task; closed on every path.
class DatabaseFile {
 public:
  DatabaseFile(const QString& path, int flags) : path_(path) {
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags | SQLITE_OPEN_EXRESCODE, nullptr);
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
    throw std::runtime_error(QStringLiteral("%1 '%2': %3").arg(what, path_, detail).toStdString());
  }

  QString path_;
  sqlite3* db_ = nullptr;
};

void PutRoleSecret(DatabaseFile& file, const QString& role, const QString& password) {
  if (password.isEmpty()) throw std::runtime_error("A senha do papel não pode ser vazia.");
  const RoleSecret secret = MakeRoleSecret(password);
  file.putSetting(RoleSaltSetting(role), secret.salt);
  file.putSetting(RoleHashSetting(role), secret.hash);
}

void RemoveDatabaseFiles(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-journal"));
}

}  // namespace

void CreateDatabase(const QString& path, const std::optional<QString>& rolePassword) {
  if (QFileInfo::exists(path)) {
    throw std::runtime_error(QStringLiteral("O arquivo '%1' já existe.").arg(path).toStdString());
  }
  const QString script = LoadScript(QStringLiteral(":/server/schema/schema.sql")) +
                         LoadScript(QStringLiteral(":/server/schema/seed.sql")) +
                         LoadScript(QStringLiteral(":/server/schema/statistics.sql"));
  try {
    DatabaseFile file(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    file.execute(QStringLiteral("BEGIN"));
    file.execute(script);
    if (rolePassword) PutRoleSecret(file, QLatin1String(kErpRole), *rolePassword);
    file.execute(QStringLiteral("COMMIT"));
  } catch (...) {
    RemoveDatabaseFiles(path);
    throw;
  }
}

void SetRolePassword(const QString& path, const QString& role, const QString& password) {
  DatabaseFile file(path, SQLITE_OPEN_READWRITE);
  file.execute(QStringLiteral("BEGIN IMMEDIATE"));
  PutRoleSecret(file, role, password);
  file.execute(QStringLiteral("COMMIT"));
}

void SetClockOffset(const QString& path, double days) {
  DatabaseFile file(path, SQLITE_OPEN_READWRITE);
  file.putSetting(QStringLiteral("CLOCK_OFFSET_DAYS"), QString::number(days, 'g', 17));
}

}  // namespace server
