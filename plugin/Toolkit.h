#pragma once
// Start and end of the module's use of the UI toolkit (our controls and their built-in
// texts in platform/ui, which the whole process shares). Finalisation leaves the
// toolkit as the module found it: built-in texts back to their defaults and the default
// screen cursor, whatever the module's localizer or windows changed.
namespace plugin {

void InitializeToolkit();
void FinalizeToolkit();

}  // namespace plugin
