/*
 * Builds and tears down the plug-in module: start-up forms, the data module, the embedded server
 * and toolkit classes, all created under the module's own context. ModuleEvents makes that context
 * current while Qt delivers events to the module's windows and drops it when the loop goes idle.
 * DBSync must come before the report is shown: it installs the error handler and takes over the
 * host's connection. Exit and the destructor free the start-up objects, and clearing each global
 * reference before freeing keeps later code from reaching a freed window.
 */
#include "plugin/LibraryModule.h"

#include "platform/sys/Format.h"
#include "platform/sys/FormatSettings.h"
#include "platform/ui/Form.h"
#include "plugin/DBRoutines.h"
#include "plugin/Toolkit.h"
#include "plugin/U_Datamodule_Library.h"
#include "plugin/U_Erro.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "server/ErpServer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWidget>
#include <QtGlobal>

namespace plugin {

namespace {

// Once the module is gone, its context is current nowhere.
struct ModuleGone {
  explicit ModuleGone(sys::ModuleContext& context) : context_(context) {}
  ~ModuleGone() {
    // Cleared only if the module's context is still the current one. Being destroyed after the
    // scope declared below it, this runs once the previous context has been restored.
    if (sys::CurrentModule() == &context_) sys::SetCurrentModule(nullptr);
  }
  sys::ModuleContext& context_;
};

// Clears the module-level reference, then frees the window; an empty one is skipped.
template <class F>
void freeStartupForm(TModuleApplication& application, F*& reference) {
  F* form = reference;
  // Nulled before freeing, so code run while the window is destroyed (handleException checking
  // F_Erro, for one) sees it as gone.
  reference = nullptr;
  if (form) application.FreeForm(form);
}

}  // namespace

ModuleEvents::ModuleEvents(sys::ModuleContext& context, TModuleApplication& application)
    : context_(context), application_(application) {
  QCoreApplication::instance()->installEventFilter(this);
  // Between events the process's own context is current again.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    // The dispatcher is about to wait for new events. Resetting here means that work between
    // events never runs under a stale module context.
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            [] { sys::SetCurrentModule(nullptr); });
  }
}

ModuleEvents::~ModuleEvents() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool ModuleEvents::eventFilter(QObject* receiver, QEvent*) {
  sys::SetCurrentModule(ownedByModule(receiver) ? &context_ : nullptr);
  // Returns false, so every event still reaches its receiver. The filter only switches the current
  // context.
  return false;
}

bool ModuleEvents::ownedByModule(const QObject* receiver) const {
  const QObject* object = receiver;
  while (object && !object->isWidgetType()) object = object->parent();
  if (!object) return false;
  // Up through the windows: a dialog or message box belongs to the window it was opened on.
  for (const QWidget* window = static_cast<const QWidget*>(object)->window(); window;
       window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
    const auto* form = qobject_cast<const ui::TForm*>(window);
    if (form && application_.Owns(form)) return true;
    // HandleAllocated is asked first, so a module whose application window was never created only
    // matches through its forms.
    if (application_.HandleAllocated() && window == &application_.Handle()) return true;
  }
  return false;
}

LibraryModule::LibraryModule() {
  const sys::ModuleScope scope(&context_);
  application_ = std::make_unique<TModuleApplication>();
  try {
    start();
  } catch (...) {
    // A partial start-up is undone here, since the destructor does not run when the constructor
    // throws. Exit skips any reference that start() never set.
    Exit();
    throw;
  }
  // Installed only after a successful start, so a failed module never redirects the host's events.
  events_ = std::make_unique<ModuleEvents>(context_, *application_);
}

void LibraryModule::start() {
  server::InstallEmbeddedServer();
  // The classes registered before start-up are remembered so that finalizing can tell them apart
  // from the module's own.
  componentClassesAtStart_ = InitializeToolkit();
  TModuleApplication& application = *application_;
  application.CreateForm(F_PesquisaGlobal);
  application.CreateForm(F_PesquisaGlobal2);
  application.CreateForm(F_PesquisaGlobal5);
  application.CreateForm(F_PesquisaGlobal5Report);
  application.CreateForm(F_Erro);
  application.CreateDataModule(DataModule_Library);
  // Set last and inside the module scope, so it changes the module's format settings (the ones
  // DBRoutines sends dates in) and not the host's.
  sys::FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
}

LibraryModule::~LibraryModule() {
  // The filter goes first, so no event can make the context current again while the teardown is
  // running.
  events_.reset();
  const ModuleGone gone(context_);
  const sys::ModuleScope scope(&context_);
  if (!QCoreApplication::instance()) {
    // The process's Qt application is already gone (the host quit before unloading):
    // windows cannot be destroyed without it, and the process is ending anyway, so they
    // are forgotten rather than freed.
    (void)application_.release();
    forgetReferences();
    ForgetComponentClasses(componentClassesAtStart_);
    return;
  }
  // A host that unloads without LibExit: the start-up objects go here, in their order.
  try {
    // After a normal LibExit the references are already null, and each free is skipped.
    Exit();
  } catch (const std::exception& error) {
    qCritical("Falha ao liberar o módulo: %s", error.what());
  }
  application_.reset();
  // Cleared after the application is gone, so nothing is left holding the report window's
  // reference.
  F_RDemonstrativoResultadoExercicio = nullptr;
}

void LibraryModule::forgetReferences() {
  F_PesquisaGlobal = nullptr;
  F_PesquisaGlobal2 = nullptr;
  F_PesquisaGlobal5 = nullptr;
  F_PesquisaGlobal5Report = nullptr;
  F_Erro = nullptr;
  DataModule_Library = nullptr;
  F_RDemonstrativoResultadoExercicio = nullptr;
}

void LibraryModule::handleException(const std::exception& error) {
  // After Exit, F_Erro is null and errors fall back to the plain box.
  if (F_Erro) {
    F_Erro->Translate(error);
  } else {
    ui::TApplication::ShowException(error);
  }
}

void LibraryModule::DBSync(db::DriverConnection* hostConnection) {
  const sys::ModuleScope scope(&context_);
  TModuleApplication& application = *application_;
  // Makes sure the application's window exists before the module's windows open.
  application.Handle();
  application.OnException = [this](const std::exception& error) { handleException(error); };

  // Only reachable after Exit, which nulls the data module.
  if (!DataModule_Library) throw std::runtime_error("O módulo de dados não existe (LibExit já foi chamada)");
  db::Database& database = DataModule_Library->Database1;
  database.CloseDataSets();
  database.Close();
  // The host's connection is attached just long enough to read the session rows. It is detached
  // while Params is replaced, then attached again.
  database.SetHandle(hostConnection);
  const QString params = LeParametrosSessao();
  database.SetHandle(nullptr);
  database.Params() = params.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  database.SetHandle(hostConnection);

  // A LANGUAGE parameter of "2" gives 2. A missing or non-numeric one gives 1.
  const int language = sys::TryStrToInt(database.ParamValue(QStringLiteral("LANGUAGE"))).value_or(1);
  DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(language);
}

void LibraryModule::ShowReport(bool modal) {
  const sys::ModuleScope scope(&context_);
  // Called on each export call, then shown modally or not as the host asked.
  application_->CreateForm(F_RDemonstrativoResultadoExercicio);
  F_RDemonstrativoResultadoExercicio->ExibeFormulario(modal);
}

void LibraryModule::Exit() {
  const sys::ModuleScope scope(&context_);
  TModuleApplication& application = *application_;
  freeStartupForm(application, F_PesquisaGlobal);
  freeStartupForm(application, F_PesquisaGlobal2);
  freeStartupForm(application, F_PesquisaGlobal5);
  freeStartupForm(application, F_PesquisaGlobal5Report);
  freeStartupForm(application, F_Erro);
  TDataModule_Library* dataModule = DataModule_Library;
  DataModule_Library = nullptr;
  // The data module is freed after the forms, the reverse of creation order.
  if (dataModule) application.FreeDataModule(dataModule);
  FinalizeToolkit(componentClassesAtStart_);
}

}  // namespace plugin
