#pragma once
// The head office's logo, drawn here rather than shipped as a file: a sun rising over a
// green horizon, as an uncompressed 24-bit Windows bitmap (the format the report loads).
#include <QByteArray>

namespace server::demo {

QByteArray DrawLogoBitmap();

}  // namespace server::demo
