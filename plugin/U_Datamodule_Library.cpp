#include "plugin/U_Datamodule_Library.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/sys/Format.h"
#include "platform/ui/Exceptions.h"
#include "plugin/LoginSettings.h"
#include "plugin/RolePassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TDataModule_Library* DataModule_Library = nullptr;

// The library may start before the static initialisers of its resources have run.
static void registerModuleResources() { Q_INIT_RESOURCE(erpmodule_resources); }

namespace {

// Literal views only at namespace scope: the library starts before dynamic initialisers
// are guaranteed to have run.
constexpr QLatin1String kDescription(":/plugin/U_Datamodule_Library.json");
constexpr QLatin1String kNlsStatement("BEGIN NORVA.SET_NLS_PARAMETERS; END;");
constexpr QLatin1String kSetEmpresaStatement("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;");

[[noreturn]] void badDescription(const QString& detail) {
  throw ui::EFormDescriptionError(QStringLiteral("%1: %2").arg(kDescription, detail));
}

QJsonObject readDescription() {
  registerModuleResources();
  QFile file(kDescription);
  if (!file.open(QIODevice::ReadOnly)) badDescription(QStringLiteral("não foi possível ler a descrição"));
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    badDescription(QStringLiteral("JSON inválido: %1").arg(error.errorString()));
  return document.object();
}

QJsonObject component(const QJsonObject& description, const QString& name, const QString& className) {
  const QJsonObject settings =
      description.value(QStringLiteral("Components")).toObject().value(name).toObject();
  if (settings.value(QStringLiteral("Class")).toString() != className)
    badDescription(QStringLiteral("o componente '%1' (%2) não está descrito").arg(name, className));
  return settings;
}

// A role statement that failed may come back with the statement's text in the server's
// message: the password never leaves in an error.
[[noreturn]] void rethrowWithoutSecret(const db::EDatabaseError& error, const QString& password) {
  QString message = error.message();
  message.replace(password, QStringLiteral("********"));
  throw db::EDatabaseError(message);
}

}  // namespace

TDataModule_Library::TDataModule_Library() : TDataModule_Library(HostExecutableDirectory()) {}

TDataModule_Library::TDataModule_Library(const QString& hostDirectory) {
  SetName(QStringLiteral("DataModule_Library"));
  loadComponents();
  // Qt's own texts follow the module's language from now on.
  siLangDispatcher_Main.OnLanguageChange = [this](int language) { cxLocalizer.SetToolkitLanguage(language); };
  cxLocalizer.SetToolkitLanguage(siLangDispatcher_Main.ActiveLanguage());
  DataModuleCreate(hostDirectory);
}

TDataModule_Library::~TDataModule_Library() {
  siLangDispatcher_Main.OnLanguageChange = nullptr;
  // Nothing of the module may log in again while the components go.
  Database1.AfterConnect = nullptr;
  Database1.LoginParams = nullptr;
}

void TDataModule_Library::loadComponents() {
  const QJsonObject description = readDescription();
  if (description.value(QStringLiteral("Name")).toString() != Name())
    badDescription(QStringLiteral("a descrição não é de '%1'").arg(Name()));

  const QJsonObject dispatcher =
      component(description, QStringLiteral("siLangDispatcher_Main"), QStringLiteral("TsiLangDispatcher"));
  QStringList languages;
  for (const QJsonValue& language : dispatcher.value(QStringLiteral("LangNames")).toArray())
    languages << language.toString();
  if (languages != siLangDispatcher_Main.LangNames())
    badDescription(QStringLiteral("siLangDispatcher_Main: idiomas diferentes de %1")
                       .arg(siLangDispatcher_Main.LangNames().join(QStringLiteral(", "))));
  siLangDispatcher_Main.SetActiveLanguage(dispatcher.value(QStringLiteral("ActiveLanguage")).toInt(1));

  const QJsonObject database =
      component(description, QStringLiteral("Database1"), QStringLiteral("TDatabase"));
  Database1.SetDatabaseName(database.value(QStringLiteral("DatabaseName")).toString());
  Database1.SetDriverName(database.value(QStringLiteral("DriverName")).toString());
  Database1.SetLoginPrompt(database.value(QStringLiteral("LoginPrompt")).toBool(true));
  QStringList params;
  for (const QJsonValue& line : database.value(QStringLiteral("Params")).toArray()) params << line.toString();
  Database1.Params() = params;
  const QString afterConnect = database.value(QStringLiteral("AfterConnect")).toString();
  if (afterConnect == QLatin1String("Database1AfterConnect")) {
    Database1.AfterConnect = [this](db::Database& connected) { Database1AfterConnect(connected); };
  } else if (!afterConnect.isEmpty()) {
    badDescription(QStringLiteral("Database1: manipulador '%1' desconhecido").arg(afterConnect));
  }
  // Server, user and password of a log-in of its own come from the deployment.
  Database1.LoginParams = [](const db::Database& database) { return plugin::LoginParams(database.Params()); };

  component(description, QStringLiteral("cxLocalizer"), QStringLiteral("TcxLocalizer"));
}

QString TDataModule_Library::HostExecutableDirectory() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString TDataModule_Library::TranslationFilePath(const QString& hostDirectory) {
  return QDir(hostDirectory).filePath(QLatin1String(kTranslationFileName));
}

void TDataModule_Library::DataModuleCreate(const QString& hostDirectory) {
  const QString path = TranslationFilePath(hostDirectory);
  if (!QFileInfo::exists(path)) return;
  // The file is optional: what it holds that is valid is used, the rest is reported in
  // the log, and the module starts in every case.
  const QStringList skipped = cxLocalizer.LoadValidFromFile(path);
  for (const QString& problem : skipped) qWarning("%s: %s", qPrintable(path), qPrintable(problem));
  // The second language the file defines; the localizer clamps to what there is.
  cxLocalizer.SetLanguage(1);
  cxLocalizer.SetActive(true);
}

void TDataModule_Library::Database1AfterConnect(db::Database& database) {
  db::Query query(QStringLiteral("Data_Base"));

  const QString password = plugin::RolePassword();
  query.SQL().Add(plugin::SetRoleStatement(password));
  try {
    query.ExecSQL();
  } catch (const db::EDatabaseError& error) {
    query.SQL().Clear();
    rethrowWithoutSecret(error, password);
  }
  query.SQL().Clear();

  query.SQL().Add(kNlsStatement);
  query.ExecSQL();

  query.SQL().Clear();
  query.SQL().Add(kSetEmpresaStatement);
  const double company =
      sys::TryStrToFloat(database.ParamValue(QStringLiteral("DEFAULT COMPANY"))).value_or(1.0);
  query.ParamByName(QStringLiteral("empresa")).SetAsFloat(company);
  query.ExecSQL();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa) {
  db::Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(kSetEmpresaStatement);
  query.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigoEmpresa);
  query.ExecSQL();
}
