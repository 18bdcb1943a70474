#pragma once
// The library's life between load and unload: start-up, the work behind the three
// exports, and what unloading frees. One instance exists while the library is loaded
// (Exports.cpp); tests make their own, one at a time.
#include "platform/db/Driver.h"
#include "platform/sys/ModuleContext.h"
#include "plugin/ModuleApplication.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace plugin {

// Makes the module's context current for each event delivered to one of its windows, and
// the process's for any other, so the host's windows never meet the module's settings.
class ModuleEvents : public QObject {
 public:
  ModuleEvents(sys::ModuleContext& context, TModuleApplication& application);
  ~ModuleEvents() override;
  ModuleEvents(const ModuleEvents&) = delete;
  ModuleEvents& operator=(const ModuleEvents&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool ownedByModule(const QObject* receiver) const;

  sys::ModuleContext& context_;
  TModuleApplication& application_;
};

class LibraryModule {
 public:
  // Start-up: the process's Qt application (created when the host has none), the
  // embedded ORACLE driver, the toolkit's initialisation, then the six start-up objects
  // F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report,
  // F_Erro and DataModule_Library, in this order, owned by the module's application
  // object; last, the short date format "dd/mm/yyyy". A failure frees whatever was
  // created and goes on to the caller.
  LibraryModule();
  // Unload: the start-up objects when LibExit has not freed them, then the module's
  // application object with every window still open (the non-modal report windows),
  // then the Qt application when it was created here.
  ~LibraryModule();
  LibraryModule(const LibraryModule&) = delete;
  LibraryModule& operator=(const LibraryModule&) = delete;

  // DBSync: installs the error dialog as the exception handler, closes the module's
  // datasets and connection, adopts the host's connection, takes the host's session
  // parameters as Database1's parameter list and activates the language they name.
  void DBSync(db::DriverConnection* hostConnection);
  // The report export: a new report window, shown modally (after the clock check) or
  // not.
  void ShowReport(bool modal);
  // LibExit: frees the six start-up objects (each reference cleared first; an empty one
  // is skipped) and ends the module's use of the toolkit.
  void Exit();

  TModuleApplication& Application() { return *application_; }
  // The module's own format settings and database aliases; current while its code runs.
  sys::ModuleContext& Context() { return context_; }

 private:
  void start();
  // The component classes registered before the module started (InitializeToolkit).
  QStringList componentClassesAtStart_;
  // Clears every module-level reference to the module's objects.
  static void forgetReferences();
  // Where an exception of the module goes: the error dialog when DBSync has installed
  // it and it still exists, else a plain error box.
  void handleException(const std::exception& error);

  // First made, last gone: everything of the module lives in it.
  sys::ModuleContext context_;
  ProcessQtApplication qt_;
  std::unique_ptr<TModuleApplication> application_;
  std::unique_ptr<ModuleEvents> events_;
};

}  // namespace plugin
