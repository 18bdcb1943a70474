#pragma once
// What the plug-in tests stand on: a fresh ERP database file, the host's own connection
// to it (the handle DBSync adopts), and a driver that records what reaches it.
#include "platform/db/Database.h"
#include "platform/db/Driver.h"
#include "platform/db/Query.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace plugintest {

inline constexpr char kRolePassword[] = "PapelSecreto42";

// An ERP database in a temporary folder with the companies kCompanies ("Empresa N") and
// nothing else; the role NORVA_USER has kRolePassword.
inline constexpr int kCompanies[] = {1, 2, 3, 12};

class ErpDatabaseFile {
 public:
  // The role NORVA_USER gets `rolePassword` (kRolePassword when none is given).
  explicit ErpDatabaseFile(const QString& rolePassword = QString());
  const QString& Path() const { return path_; }
  // Shifts the server clock by the given days.
  void SetClockOffset(double days) const;

 private:
  QTemporaryDir dir_;
  QString path_;
};

// The host's connection to the database, as an ERP host keeps it: logged in through the
// ORACLE driver under its own alias, national-language settings and company set.
class HostConnection {
 public:
  static constexpr char kAlias[] = "ERP_Teste";

  explicit HostConnection(const QString& databaseFile, int company = 1);
  db::DriverConnection* Handle() const { return database_.Handle(); }

  // Runs a statement on the host's connection; `bind` sets its parameters.
  void Exec(const QString& sql, const std::function<void(db::Query&)>& bind = {});
  // The first column of the first row (null when no row).
  db::Value Scalar(const QString& sql);
  int Count(const QString& sql) { return static_cast<int>(std::get<double>(Scalar(sql))); }

  // A row of NORVA.NORVA_SESSION, as a host leaves its parameters.
  void WriteSessionRow(const QString& name, const QString& value, double order);
  void AddCompany(int code, const QString& name, const QByteArray& logo = {});
  // Lets `user` see company `code`, as a user who opens the report normally may; one who
  // sees none is told so when the window opens.
  void GrantCompany(int code, const QString& user = QStringLiteral("NORVA"));

 private:
  db::Database database_{QLatin1String(kAlias)};
};

// Everything a recording connection was asked to run.
struct RecordedStatement {
  QString sql;
  std::vector<db::BoundParam> params;
  const db::BoundParam* Param(const QString& name) const;
};

struct Recording {
  std::vector<RecordedStatement> statements;
  std::vector<QStringList> logins;
  QStringList Sql() const;
};

class RecordingConnection : public db::DriverConnection {
 public:
  explicit RecordingConnection(std::shared_ptr<Recording> recording) : recording_(std::move(recording)) {}
  db::ResultSet execute(const QString& sql, const std::vector<db::BoundParam>& params) override;
  QString userName() const override { return QStringLiteral("GRAVADOR"); }

 private:
  std::shared_ptr<Recording> recording_;
};

// Registered as driver "GRAVADOR": every connection it opens records into `recording`.
std::shared_ptr<Recording> InstallRecordingDriver();

// Sets an environment variable for a scope and puts the earlier value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QByteArray& value);  // empty value: unset
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  bool hadValue_;
  QByteArray previous_;
};

// While it lives, closes every modal window as soon as it opens and keeps what it saw.
// Unlike a one-shot timer, nothing is left waiting for a window that never comes.
class ModalCloser {
 public:
  ModalCloser();
  ~ModalCloser();
  ModalCloser(const ModalCloser&) = delete;
  ModalCloser& operator=(const ModalCloser&) = delete;

  const QStringList& Titles() const { return titles_; }
  const QList<QPointer<QWidget>>& Windows() const { return windows_; }

 private:
  QTimer timer_;
  QStringList titles_;
  QList<QPointer<QWidget>> windows_;
};

// A small uncompressed BMP file (what the ERP stores as a company logo).
QByteArray SmallBitmap(int width, int height);

}  // namespace plugintest
