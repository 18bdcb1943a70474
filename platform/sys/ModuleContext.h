#pragma once
// The state a separately built library keeps for itself: its format settings and its
// database aliases. The engine library is shared by the host and the plug-in, so the
// plug-in installs its own context while its code runs; the host's code always meets the
// process's own state and never sees what the plug-in sets.
#include "platform/sys/FormatSettings.h"

#include <QHash>
#include <QString>
#include <vector>

namespace sys {

class ModuleContext {
 public:
  // Format settings from the process's locale, as a program starts with.
  ModuleContext();
  ~ModuleContext();
  ModuleContext(const ModuleContext&) = delete;
  ModuleContext& operator=(const ModuleContext&) = delete;

  TFormatSettings formatSettings;
  // The module's databases by alias in upper case (db::Database keeps them).
  QHash<QString, void*> databaseAliases;
};

// The context whose code is running; null: the process's own.
ModuleContext* CurrentModule();
// Every module context alive, in creation order.
const std::vector<ModuleContext*>& ModuleContexts();

// Makes `context` current for the scope's lifetime, then puts back the one before it.
// Scopes nest (an export calling back into the module's dispatch point).
class ModuleScope {
 public:
  explicit ModuleScope(ModuleContext* context);
  ~ModuleScope();
  ModuleScope(const ModuleScope&) = delete;
  ModuleScope& operator=(const ModuleScope&) = delete;

  // How many scopes are open now.
  static int Depth();

 private:
  ModuleContext* previous_;
};

// Outside every scope: makes `context` current until the next call. The module sets its
// context this way for an event delivered to one of its windows, and the process's
// (null) otherwise. Inside a scope it does nothing: the scope's owner is running.
void SetCurrentModule(ModuleContext* context);

}  // namespace sys
