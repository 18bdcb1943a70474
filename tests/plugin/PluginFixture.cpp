/*
 * Builds the fixtures for the plug-in tests. ErpDatabaseFile creates a database file through the
 * embedded server and inserts the kCompanies rows over a setup alias. HostConnection opens its own
 * ORACLE connection under kAlias, then sends every statement through Exec or Scalar, which find
 * that connection by alias. The recording driver shares one Recording with each connection it
 * opens, so logins and statements gather in one place. ScopedEnvironment and ModalCloser react to
 * process state only while they live, and SmallBitmap encodes a filled image as BMP bytes.
 */
#include "tests/plugin/PluginFixture.h"

#include "server/ErpServer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <stdexcept>

namespace plugintest {

ErpDatabaseFile::ErpDatabaseFile(const QString& rolePassword) {
  // Throwing here keeps a path from being built inside a folder that was never created.
  if (!dir_.isValid()) throw std::runtime_error("pasta temporária indisponível");
  path_ = dir_.filePath(QStringLiteral("erp.db"));
  server::InstallEmbeddedServer();
  // An empty argument falls back to kRolePassword, so the default constructor gives the role the
  // password the header names.
  server::CreateDatabase(path_, rolePassword.isEmpty() ? QString::fromLatin1(kRolePassword) : rolePassword);
  // The inserts below name the alias ERP_Criacao, so setup must stay alive through the whole loop.
  db::Database setup(QStringLiteral("ERP_Criacao"));
  setup.SetDriverName(QStringLiteral("ORACLE"));
  setup.Params() << QStringLiteral("SERVER NAME=%1").arg(path_) << QStringLiteral("USER NAME=norva");
  for (int code : kCompanies) {
    db::Query insert(QStringLiteral("ERP_Criacao"));
    insert.SQL().Add(
        QStringLiteral("insert into norva_fis.empresa (codigo_empresa, razao_social) values (:c, :r)"));
    insert.ParamByName(QStringLiteral("c")).SetAsFloat(code);
    insert.ParamByName(QStringLiteral("r")).SetAsString(QStringLiteral("Empresa %1").arg(code));
    insert.ExecSQL();
  }
}

void ErpDatabaseFile::SetClockOffset(double days) const { server::SetClockOffset(path_, days); }

HostConnection::HostConnection(const QString& databaseFile, int company) {
  server::InstallEmbeddedServer();
  database_.SetDriverName(QStringLiteral("ORACLE"));
  database_.SetLoginPrompt(false);
  database_.Params() << QStringLiteral("SERVER NAME=%1").arg(databaseFile)
                     << QStringLiteral("USER NAME=norva");
  // Open must come before the two blocks, because Exec's queries reach the database only through
  // the kAlias that database_ holds.
  database_.Open();
  Exec(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  Exec(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"),
       [company](db::Query& q) { q.ParamByName(QStringLiteral("empresa")).SetAsFloat(company); });
}

void HostConnection::Exec(const QString& sql, const std::function<void(db::Query&)>& bind) {
  db::Query query{QLatin1String(kAlias)};
  query.SQL().Add(sql);
  if (bind) bind(query);
  query.ExecSQL();
}

db::Value HostConnection::Scalar(const QString& sql) {
  db::Query query{QLatin1String(kAlias)};
  query.SQL().Add(sql);
  query.Open();
  // With no row, the result is a default-constructed Value; Count's std::get<double> throws
  // std::bad_variant_access on it.
  if (query.IsEmpty()) return {};
  return query.Fields()[0].Value();
}

void HostConnection::WriteSessionRow(const QString& name, const QString& value, double order) {
  // Capturing by reference is enough because Exec calls bind before it returns.
  Exec(QStringLiteral("insert into norva.norva_session (name, c_value, n_value) values (:n, :c, :o)"),
       [&](db::Query& q) {
         q.ParamByName(QStringLiteral("n")).SetAsString(name);
         q.ParamByName(QStringLiteral("c")).SetAsString(value);
         q.ParamByName(QStringLiteral("o")).SetAsFloat(order);
       });
}

void HostConnection::GrantCompany(int code, const QString& user) {
  Exec(QStringLiteral("insert into norva.usuario_empresa (usuario, codigo_empresa) values (:u, :c)"),
       [&](db::Query& q) {
         q.ParamByName(QStringLiteral("u")).SetAsString(user);
         q.ParamByName(QStringLiteral("c")).SetAsFloat(code);
       });
}

void HostConnection::AddCompany(int code, const QString& name, const QByteArray& logo) {
  Exec(QStringLiteral(
           "insert into norva_fis.empresa (codigo_empresa, razao_social, logotipo) values (:c, :r, :l)"),
       [&](db::Query& q) {
         q.ParamByName(QStringLiteral("c")).SetAsFloat(code);
         q.ParamByName(QStringLiteral("r")).SetAsString(name);
         // A default QByteArray is null and binds as a typed null blob; QByteArray("") is empty
         // but not null, so it goes through SetAsBlob.
         if (logo.isNull()) {
           q.ParamByName(QStringLiteral("l")).SetDataType(db::FieldType::Blob);
           q.ParamByName(QStringLiteral("l")).Clear();
         } else {
           q.ParamByName(QStringLiteral("l")).SetAsBlob(logo);
         }
       });
}

const db::BoundParam* RecordedStatement::Param(const QString& name) const {
  for (const db::BoundParam& param : params) {
    // Names match without regard to case, and when a name is bound twice the first one wins.
    if (param.name.compare(name, Qt::CaseInsensitive) == 0) return &param;
  }
  return nullptr;
}

QStringList Recording::Sql() const {
  QStringList sql;
  for (const RecordedStatement& statement : statements) sql << statement.sql;
  return sql;
}

db::ResultSet RecordingConnection::execute(const QString& sql, const std::vector<db::BoundParam>& params) {
  // The result set is always empty, so a statement that reads rows gets none back.
  recording_->statements.push_back({sql, params});
  return {};
}

namespace {

class RecordingDriver : public db::Driver {
 public:
  explicit RecordingDriver(std::shared_ptr<Recording> recording) : recording_(std::move(recording)) {}
  std::unique_ptr<db::DriverConnection> connect(const QStringList& params) override {
    // Every connect is logged, even when several connections share this driver's Recording.
    recording_->logins.push_back(params);
    return std::make_unique<RecordingConnection>(recording_);
  }

 private:
  std::shared_ptr<Recording> recording_;
};

}  // namespace

std::shared_ptr<Recording> InstallRecordingDriver() {
  auto recording = std::make_shared<Recording>();
  db::RegisterDriver(QStringLiteral("GRAVADOR"), std::make_shared<RecordingDriver>(recording));
  return recording;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const QByteArray& value)
    : name_(name), hadValue_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
  if (value.isEmpty())
    qunsetenv(name);
  else
    qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (hadValue_)
    qputenv(name_, previous_);
  else
    qunsetenv(name_);
}

ModalCloser::ModalCloser() {
  // A zero interval fires on each pass of whichever event loop is running, so a dialog is caught
  // from inside its own exec() loop.
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    titles_ << modal->windowTitle();
    // The QPointer turns null once the window is deleted, so a test can tell whether closing it
    // also destroyed it.
    windows_ << QPointer<QWidget>(modal);
    modal->close();
  });
  timer_.start();
}

ModalCloser::~ModalCloser() = default;

QByteArray SmallBitmap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 120, 20));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

}  // namespace plugintest
