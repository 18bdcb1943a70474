#include "plugin/Toolkit.h"

#include "platform/ui/FormLoader.h"
#include "platform/ui/ResourceStrings.h"
#include "platform/ui/Screen.h"

#include <QStringList>

namespace plugin {

namespace {

void resetToolkitState() {
  ui::ResourceStrings::ResetAll();
  ui::Screen().SetCursor(ui::crDefault);
}

}  // namespace

// A module loaded again in the same process starts from the built-in texts, not from
// what an earlier load left.
QStringList InitializeToolkit() {
  resetToolkitState();
  return ui::RegisteredComponentClasses();
}

void FinalizeToolkit(const QStringList& classesAtStart) {
  resetToolkitState();
  ForgetComponentClasses(classesAtStart);
}

void ForgetComponentClasses(const QStringList& classesAtStart) {
  for (const QString& name : ui::RegisteredComponentClasses()) {
    if (!classesAtStart.contains(name)) ui::UnregisterComponentClass(name);
  }
}

}  // namespace plugin
