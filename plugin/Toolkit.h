#pragma once
// Start and end of the module's use of the UI toolkit (our controls and their built-in
// texts in platform/ui, which the whole process shares). Finalisation leaves the
// toolkit as the module found it: built-in texts back to their defaults, the default
// screen cursor and none of the component classes the module's windows registered,
// whatever the module's localizer or windows changed.
#include <QStringList>

namespace plugin {

// Returns the component classes registered before the module started; the caller keeps
// them for the finalisation (in the module's own object: the library's statics may be
// gone by the time an unload without LibExit finalises).
QStringList InitializeToolkit();
void FinalizeToolkit(const QStringList& classesAtStart);
// Only the last part of the finalisation: the component classes registered since
// InitializeToolkit are removed (their factories are the module's code, which is about
// to be unloaded). Needs no Qt application.
void ForgetComponentClasses(const QStringList& classesAtStart);

}  // namespace plugin
