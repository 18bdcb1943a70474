#pragma once
// The report engine's screen viewer as a component of a window's description ("TppViewer"):
// the viewer with the control's common properties, its page-change and status-change
// notifications as events a description binds by name, and the looks the preview sets.
#include "platform/report/Viewer.h"
#include "platform/ui/Control.h"

class TppViewerControl : public ui::TWidgetControl<report::TppViewer> {
  Q_OBJECT
 public:
  explicit TppViewerControl(QWidget* parent = nullptr);

  // Run after the viewer has moved to another page or changed its status text. They
  // replace the viewer's plain callbacks of the same names for the window's code.
  ui::TNotifyEvent OnPageChange;
  ui::TNotifyEvent OnStatusChange;

  // Also: ZoomSetting ("zsPageWidth", "zsWholePage", "zsPercentage"), ZoomPercentage,
  // BackgroundColor (around the page); PageColor and DeadSpace are accepted for looks
  // only (the page is white, the space around it fixed).
  void SetProperty(const QString& name, const QJsonValue& value) override;
  ui::TEventRef EventByName(const QString& name) override;
};

// Makes "TppViewer" known to form descriptions; calling it again does nothing.
void RegisterPreviewViewer();
