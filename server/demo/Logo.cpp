#include "server/demo/Logo.h"

#include <cstdint>

namespace server::demo {

namespace {

constexpr int kWidth = 254;  // about the 51.9 x 20.4 mm frame of the report header
constexpr int kHeight = 100;
constexpr int kHorizon = 34;  // rows from the bottom

struct Rgb {
  std::uint8_t r, g, b;
};

void putLittleEndian(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// y counts rows from the bottom, as the bitmap stores them.
Rgb pixelAt(int x, int y) {
  const Rgb white{255, 255, 255}, sun{245, 140, 30}, field{46, 125, 50}, soil{27, 94, 32};
  if (y < kHorizon) return (y + x / 12) % 9 == 0 ? soil : field;
  const int dx = x - 64, dy = y - kHorizon;
  const int distance2 = dx * dx + dy * dy;
  if (distance2 <= 42 * 42) return (dy % 9 == 4 && dy < 30) ? white : sun;
  // Rays between radius 48 and 60, every 20 degrees or so.
  if (distance2 >= 48 * 48 && distance2 <= 60 * 60 && dy > 2 && (dx * 7 + dy * 3) % 37 < 6) return sun;
  if (x > 130 && y > 40 && y < 70 && ((x - 130) / 14 + (y - 40) / 10) % 2 == 0 && x < 240) return field;
  return white;
}

}  // namespace

QByteArray DrawLogoBitmap() {
  const int rowBytes = (kWidth * 3 + 3) / 4 * 4;
  const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * kHeight);
  QByteArray out;
  out.reserve(static_cast<int>(54 + imageSize));
  out.append("BM");
  putLittleEndian(out, 54 + imageSize, 4);
  putLittleEndian(out, 0, 4);   // reserved
  putLittleEndian(out, 54, 4);  // pixel data offset
  putLittleEndian(out, 40, 4);  // BITMAPINFOHEADER
  putLittleEndian(out, kWidth, 4);
  putLittleEndian(out, kHeight, 4);  // positive: rows stored bottom-up
  putLittleEndian(out, 1, 2);        // planes
  putLittleEndian(out, 24, 2);       // bits per pixel
  putLittleEndian(out, 0, 4);        // no compression
  putLittleEndian(out, imageSize, 4);
  putLittleEndian(out, 2835, 4);  // 72 dpi
  putLittleEndian(out, 2835, 4);
  putLittleEndian(out, 0, 4);
  putLittleEndian(out, 0, 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb p = pixelAt(x, y);
      out.append(static_cast<char>(p.b));
      out.append(static_cast<char>(p.g));
      out.append(static_cast<char>(p.r));
    }
    for (int pad = kWidth * 3; pad < rowBytes; ++pad) out.append('\0');
  }
  return out;
}

}  // namespace server::demo
