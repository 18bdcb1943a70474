#pragma once
// The plug-in as the host sees it: a library loaded with dlopen and its three exports.
// Unloaded (dlclose) when this object goes; LibExit must have been called before.
#include "plugin/Exports.h"

#include <QString>

namespace host {

class PluginLibrary {
 public:
  // Loads the library and resolves DBSync, Ex_F_RDemonstrativoResultadoExercicio and
  // LibExit. A library that does not load or lacks an export -> std::runtime_error with
  // the loader's message.
  explicit PluginLibrary(const QString& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  const QString& Path() const { return path_; }

  DBSyncFunction DBSync = nullptr;
  ExFormFunction Ex_F_RDemonstrativoResultadoExercicio = nullptr;
  LibExitFunction LibExit = nullptr;

 private:
  void* resolve(const char* name);

  QString path_;
  void* handle_ = nullptr;
};

}  // namespace host
