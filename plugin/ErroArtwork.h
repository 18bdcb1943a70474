#pragma once
// The error dialog's pictures, drawn here rather than shipped as files: the background
// that fills the dialog and the icon above the message.
#include <QImage>
#include <QSize>

namespace plugin {

// A white page with a navy band down the left edge and a thin rule above the button row.
QImage ErroBackground(const QSize& size);
// A navy disc with a white exclamation mark, on a transparent ground.
QImage ErroIcon(const QSize& size);

}  // namespace plugin
