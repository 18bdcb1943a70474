#include "plugin/Toolkit.h"

#include "platform/ui/ResourceStrings.h"
#include "platform/ui/Screen.h"

namespace plugin {

namespace {

void resetToolkitState() {
  ui::ResourceStrings::ResetAll();
  ui::Screen().SetCursor(ui::crDefault);
}

}  // namespace

// A module loaded again in the same process starts from the built-in texts, not from
// what an earlier load left.
void InitializeToolkit() { resetToolkitState(); }

void FinalizeToolkit() { resetToolkitState(); }

}  // namespace plugin
