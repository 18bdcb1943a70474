/*
 * Loads the plug-in with dlopen and resolves its three exports into the public function pointers.
 * RTLD_NOW makes unresolved symbols fail at load instead of at the first call. RTLD_LOCAL keeps
 * the plug-in's symbols from being used to resolve libraries loaded later.
 */
#include "host/PluginLibrary.h"

#include <dlfcn.h>
#include <QFile>
#include <stdexcept>

namespace host {

namespace {

QString loaderError() {
  const char* message = dlerror();
  return message ? QString::fromLocal8Bit(message) : QStringLiteral("erro desconhecido");
}

}  // namespace

PluginLibrary::PluginLibrary(const QString& path) : path_(path) {
  handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    throw std::runtime_error(
        QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(path, loaderError()).toStdString());
  }
  try {
    DBSync = reinterpret_cast<DBSyncFunction>(resolve("DBSync"));
    Ex_F_RDemonstrativoResultadoExercicio =
        reinterpret_cast<ExFormFunction>(resolve("Ex_F_RDemonstrativoResultadoExercicio"));
    LibExit = reinterpret_cast<LibExitFunction>(resolve("LibExit"));
  } catch (...) {
    // A constructor that throws runs no destructor, so the handle is closed here before
    // rethrowing.
    dlclose(handle_);
    throw;
  }
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

void* PluginLibrary::resolve(const char* name) {
  // Clears any earlier error so that loaderError reports the error from this lookup.
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (!symbol) {
    throw std::runtime_error(QStringLiteral("O módulo %1 não exporta %2: %3")
                                 .arg(path_, QLatin1String(name), loaderError())
                                 .toStdString());
  }
  return symbol;
}

}  // namespace host
