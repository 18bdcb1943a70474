// The library's entry points: start-up when it is loaded, the three exports, and what
// unloading frees. No exception crosses into the host: each export catches at its
// boundary and shows the error through the module's exception handler (the error dialog
// once DBSync installed it), else a plain error box.
#include "plugin/Exports.h"

#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "plugin/LibraryModule.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The loaded library: the module once start-up has succeeded, or why it did not. Made
// by the first call (start-up) and destroyed when the library is unloaded, which frees
// the module with it.
struct LoadedLibrary {
  std::unique_ptr<plugin::LibraryModule> module;
  std::string startupFailure;
  bool exited = false;
};

LoadedLibrary& library() {
  static LoadedLibrary loaded;
  return loaded;
}

void report(const std::exception& error) noexcept {
  LoadedLibrary& loaded = library();
  if (loaded.module) {
    loaded.module->Application().HandleException(error);
    return;
  }
  // Without the module there may be no widgets to show a box with.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    ui::TApplication::ShowException(error);
  } else {
    qCritical("%s", error.what());
  }
}

plugin::LibraryModule& module() {
  LoadedLibrary& loaded = library();
  if (loaded.exited) throw std::runtime_error("O módulo já foi finalizado (LibExit)");
  if (!loaded.module) throw std::runtime_error("O módulo não foi iniciado: " + loaded.startupFailure);
  return *loaded.module;
}

template <class Action>
void guarded(Action&& action) noexcept {
  // The module's own settings and aliases while its code runs; the host's again after.
  LoadedLibrary& loaded = library();
  const sys::ModuleScope scope(loaded.module ? &loaded.module->Context() : sys::CurrentModule());
  try {
    action();
  } catch (const ui::EAbort&) {
  } catch (const std::exception& error) {
    report(error);
  } catch (...) {
    report(std::runtime_error("Erro desconhecido"));
  }
}

__attribute__((constructor)) void startLibrary() {
  LoadedLibrary& loaded = library();
  try {
    loaded.module = std::make_unique<plugin::LibraryModule>();
  } catch (const std::exception& error) {
    loaded.startupFailure = error.what();
  } catch (...) {
    loaded.startupFailure = "erro desconhecido";
  }
  // The host may have no way to show it yet; DBSync reports it again.
  if (!loaded.module) qCritical("Falha ao iniciar o módulo: %s", loaded.startupFailure.c_str());
}

}  // namespace

extern "C" {

void ERP_REGISTER_CALL DBSync(std::int32_t, void* hostConnection, std::int32_t) {
  guarded([hostConnection] { module().DBSync(static_cast<db::DriverConnection*>(hostConnection)); });
}

void ERP_REGISTER_CALL Ex_F_RDemonstrativoResultadoExercicio(std::int32_t, std::int32_t modal) {
  guarded([modal] { module().ShowReport((modal & 0xFF) != 0); });
}

void ERP_REGISTER_CALL LibExit() {
  guarded([] {
    module().Exit();
    library().exited = true;
  });
}
}
