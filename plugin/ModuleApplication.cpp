/*
 * Frees the data modules owned by the module's application object, and uses or creates the
 * process's Qt application.
 */
#include "plugin/ModuleApplication.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>

// Each call removes the last entry, so the loop ends and the newest module dies first.
TModuleApplication::~TModuleApplication() {
  while (!dataModules_.empty()) FreeDataModule(dataModules_.back().get());
}

void TModuleApplication::FreeDataModule(TDataModule* dataModule) {
  auto it = std::find_if(dataModules_.begin(), dataModules_.end(),
                         [dataModule](const auto& owned) { return owned.get() == dataModule; });
  if (it == dataModules_.end()) return;
  // Out of the list before it dies, so whatever its destructor reaches sees it gone.
  std::unique_ptr<TDataModule> owned = std::move(*it);
  dataModules_.erase(it);
  owned.reset();
}

namespace plugin {

// An existing QApplication is used as it is and never owned. Only when no application exists is
// one created and owned here. An existing one without widgets throws.
ProcessQtApplication::ProcessQtApplication() {
  QCoreApplication* existing = QCoreApplication::instance();
  if (!existing) {
    own_ = std::make_unique<QApplication>(argc_, argv_);
    return;
  }
  if (!qobject_cast<QApplication*>(existing)) {
    throw std::runtime_error(
        "O aplicativo hospedeiro não tem interface gráfica (QApplication): as janelas do módulo não podem "
        "ser exibidas");
  }
}

ProcessQtApplication::~ProcessQtApplication() = default;

}  // namespace plugin
