#pragma once
// The session data module: the module's one database connection (alias "Data_Base"),
// the language dispatcher that translatable windows link to, and the localizer of the
// controls' built-in texts, which also puts Qt's own texts in the dispatcher's language
// whenever it changes. Created at library load, freed by LibExit.
#include "platform/db/Database.h"
#include "platform/lang/LangDispatcher.h"
#include "platform/lang/Localizer.h"
#include "plugin/ModuleApplication.h"

#include <QString>

class TDataModule_Library : public TDataModule {
 public:
  // Translators name the dispatcher this way in their window descriptions.
  static constexpr char kDispatcherName[] = "DataModule_Library.siLangDispatcher_Main";
  static constexpr char kTranslationFileName[] = "traducaodevexpress.ini";

  // Loads the components' settings and runs DataModuleCreate with the translation file
  // beside the host's executable.
  TDataModule_Library();
  // The same, with the translation file looked for in `hostDirectory`.
  explicit TDataModule_Library(const QString& hostDirectory);
  ~TDataModule_Library() override;

  // Makes the company current in the server session.
  void SetEmpresa(double codigoEmpresa);

  // Components, in declaration order.
  lang::TsiLangDispatcher siLangDispatcher_Main{QLatin1String(kDispatcherName)};
  db::Database Database1;
  lang::TcxLocalizer cxLocalizer;

  // The translation file of `hostDirectory`.
  static QString TranslationFilePath(const QString& hostDirectory);
  // The folder of the running process's executable (not of this library).
  static QString HostExecutableDirectory();

 private:
  void loadComponents();
  void DataModuleCreate(const QString& hostDirectory);
  // After-connect hook of Database1: runs when the module logs in by itself, never when
  // it adopts the host's connection.
  void Database1AfterConnect(db::Database& database);
};

// The module's one instance (owned by the module's application object), or null.
extern TDataModule_Library* DataModule_Library;
