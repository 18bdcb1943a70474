#include "forms/U_PreviewViewer.h"

#include "platform/ui/FormLoader.h"
#include "platform/ui/Properties.h"

#include <QJsonValue>
#include <QPalette>
#include <QScrollArea>

namespace {

// Colours the viewer's description uses beyond the common ones.
std::optional<QColor> viewerColor(const QString& name) {
  if (name.compare(QLatin1String("clBtnShadow"), Qt::CaseInsensitive) == 0) return QColor(160, 160, 160);
  return ui::ColorFromName(name);
}

}  // namespace

TppViewerControl::TppViewerControl(QWidget* parent) : TWidgetControl<report::TppViewer>(parent) {
  // A click on the page leaves the focus in the page box, whose keys turn and scroll the
  // pages; the scroll area would keep those keys to itself.
  setFocusPolicy(Qt::NoFocus);
  ScrollBox()->setFocusPolicy(Qt::NoFocus);
  // Page changes come from the window's own handlers, so the events run directly and
  // their errors reach the handler that moved the page.
  connect(this, &report::TppViewer::pageChanged, this, [this] {
    if (!OnPageChange) return;
    const ui::TNotifyEvent handler = OnPageChange;
    handler(this);
  });
  connect(this, &report::TppViewer::statusChanged, this, [this] {
    if (!OnStatusChange) return;
    const ui::TNotifyEvent handler = OnStatusChange;
    handler(this);
  });
}

void TppViewerControl::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("ZoomSetting")) {
    const QString setting = stringValue(name, value);
    if (setting == QLatin1String("zsPageWidth")) {
      SetZoomSetting(report::ZoomSetting::PageWidth);
    } else if (setting == QLatin1String("zsWholePage")) {
      SetZoomSetting(report::ZoomSetting::WholePage);
    } else if (setting == QLatin1String("zsPercentage")) {
      SetZoomSetting(report::ZoomSetting::Percentage);
    } else {
      badValue(name, value);
    }
  } else if (name == QLatin1String("ZoomPercentage")) {
    const int percent = intValue(name, value);
    if (percent <= 0) badValue(name, value);
    // The percentage is kept for when the zoom setting asks for it.
    const report::ZoomSetting setting = GetZoomSetting();
    SetZoomPercentage(percent);
    SetZoomSetting(setting);
  } else if (name == QLatin1String("BackgroundColor")) {
    const auto color = viewerColor(stringValue(name, value));
    if (!color) badValue(name, value);
    QPalette colours = palette();
    colours.setColor(QPalette::Dark, *color);
    setPalette(colours);
  } else if (name == QLatin1String("PageColor")) {
    if (!viewerColor(stringValue(name, value))) badValue(name, value);
  } else if (name == QLatin1String("DeadSpace")) {
    intValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

ui::TEventRef TppViewerControl::EventByName(const QString& name) {
  if (name == QLatin1String("OnPageChange")) return &OnPageChange;
  if (name == QLatin1String("OnStatusChange")) return &OnStatusChange;
  return TControl::EventByName(name);
}

void RegisterPreviewViewer() {
  if (ui::IsComponentClassRegistered(QStringLiteral("TppViewer"))) return;
  ui::RegisterComponentClass(QStringLiteral("TppViewer"), ui::WidgetFactory<TppViewerControl>());
}
