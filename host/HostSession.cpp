/*
 * Opens the host's own ERP connection and prepares it for the plug-in. The constructor checks that
 * the file is there, installs the embedded server, fills the "NAME=value" parameters and opens the
 * database. Only then does it run the national-language and current-company blocks through a query
 * on the same alias. WriteSessionParameters later copies those same parameter lines into
 * NORVA.NORVA_SESSION. EnsureDemoDatabase builds the demo database when its file is missing.
 */
#include "host/HostSession.h"

#include "host/SystemUser.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/FileName.h"
#include "server/ErpServer.h"
#include "server/demo/DemoData.h"
#include "server/tools/CompanyAccess.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

namespace host {

HostSession::HostSession(const SessionSettings& settings) {
  struct stat file {};
  // Throws before any server or driver setup when stat cannot reach the path.
  if (::stat(db::sqlite::EncodeFileName(settings.databaseFile).constData(), &file) != 0) {
    throw std::runtime_error(
        QStringLiteral("Banco de dados não encontrado: %1").arg(settings.databaseFile).toStdString());
  }
  server::InstallEmbeddedServer();
  database_.SetDriverName(QStringLiteral("ORACLE"));
  database_.SetLoginPrompt(false);
  database_.Params() = QStringList{
      QStringLiteral("SERVER NAME=%1").arg(settings.databaseFile),
      QStringLiteral("USER NAME=%1").arg(settings.userName),
      QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
      QStringLiteral("ENABLE INTEGERS=FALSE"),
      QStringLiteral("LANGUAGE=%1").arg(settings.language),
      QStringLiteral("DEFAULT COMPANY=%1").arg(settings.company),
  };
  database_.Open();

  // The query finds the connection by kAlias, so these blocks must come after Open. The company
  // block runs after the NLS one and binds the company as a float.
  db::Query query{QLatin1String(kAlias)};
  query.SQL().Add(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  query.ExecSQL();
  query.SQL().Clear();
  query.SQL().Add(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"));
  query.ParamByName(QStringLiteral("empresa")).SetAsFloat(settings.company);
  query.ExecSQL();
}

HostSession::~HostSession() = default;

void HostSession::WriteSessionParameters() {
  db::Query query{QLatin1String(kAlias)};
  // Deleting the earlier "*BDE*" rows first keeps a second call from leaving duplicate or stale
  // parameters.
  query.SQL().Add(QStringLiteral("delete norva.norva_session where name like '*BDE*%'"));
  query.ExecSQL();
  query.SQL().Clear();
  query.SQL().Add(QStringLiteral("insert into norva.norva_session (name, c_value, n_value)"));
  query.SQL().Add(QStringLiteral("values (:name, :c_value, :n_value)"));
  int order = 0;
  for (const QString& line : database_.Params()) {
    // eq is -1 for a line with no '=': left(-1) then gives the whole line as the name, and c_value
    // is a null string. For "LANGUAGE=2" the row is "*BDE*LANGUAGE", "2". order rises only for
    // rows written, so a skipped PASSWORD line leaves no gap.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString name = line.left(eq);
    if (name.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) continue;
    query.ParamByName(QStringLiteral("name")).SetAsString(QStringLiteral("*BDE*") + name);
    query.ParamByName(QStringLiteral("c_value")).SetAsString(eq < 0 ? QString() : line.mid(eq + 1));
    query.ParamByName(QStringLiteral("n_value")).SetAsFloat(++order);
    query.ExecSQL();
  }
}

bool EnsureDemoDatabase(const QString& path) {
  // An existing file is left untouched and reported as not created, whatever it holds.
  if (QFileInfo::exists(path)) return false;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta de %1").arg(path).toStdString());
  }
  // The role exists only when the deployment gives its password.
  const QString rolePassword = qEnvironmentVariable("NORVA_ROLE_PASSWORD");
  // Built aside and named when complete: an interrupted first run leaves nothing behind.
  server::CreateDatabase(path, rolePassword.isEmpty() ? std::nullopt : std::optional<QString>(rolePassword),
                         [creator = SystemUserName()](const QString& building) {
                           // Runs on the file while it is being built, before it gets its final
                           // name. creator is taken once, when the lambda is made, so a missing
                           // system user throws before CreateDatabase is called.
                           server::demo::GenerateDemoData(building, server::demo::DemoOptions{});
                           // The user who starts the host on a new demo sees its companies at once.
                           erpdb::GrantDemoCompaniesToCreator(building, creator);
                         });
  return true;
}

}  // namespace host
