#include "plugin/Toolkit.h"

#include "platform/ui/FormLoader.h"
#include "platform/ui/ResourceStrings.h"
#include "platform/ui/Screen.h"

#include <QStringList>

namespace plugin {

namespace {

// The component classes there were before the module started.
QStringList& classesAtStart() {
  static QStringList classes;
  return classes;
}

void resetToolkitState() {
  ui::ResourceStrings::ResetAll();
  ui::Screen().SetCursor(ui::crDefault);
}

}  // namespace

// A module loaded again in the same process starts from the built-in texts, not from
// what an earlier load left.
void InitializeToolkit() {
  resetToolkitState();
  classesAtStart() = ui::RegisteredComponentClasses();
}

void FinalizeToolkit() {
  resetToolkitState();
  ForgetComponentClasses();
}

void ForgetComponentClasses() {
  for (const QString& name : ui::RegisteredComponentClasses()) {
    if (!classesAtStart().contains(name)) ui::UnregisterComponentClass(name);
  }
}

}  // namespace plugin
