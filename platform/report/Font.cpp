/*
 * Maps report font names onto metric-compatible Liberation families, builds the QFonts used for
 * layout, hashes font specs, and registers the font files once per process.
 */
#include "platform/report/Font.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>
#include <mutex>
#include <stdexcept>

namespace report {

std::size_t FontSpecHash::operator()(const FontSpec& font) const {
  std::size_t h = qHash(font.name);
  // Fields are combined in multiply-by-31 steps; the three style flags fold into one number from 0
  // to 7.
  h = h * 31 + std::hash<double>()(font.size);
  h = h * 31 + (font.bold ? 1 : 0) + (font.italic ? 2 : 0) + (font.underline ? 4 : 0);
  return h * 31 + font.color.rgba();
}

namespace {

const QStringList& fontDirectories() {
  static const QStringList dirs = {
      QStringLiteral("/usr/share/fonts/truetype/liberation2"),
      QStringLiteral("/usr/share/fonts/truetype/liberation"),
      QStringLiteral("/usr/local/share/fonts/truetype/liberation2"),
  };
  return dirs;
}

void loadFontFiles() {
  bool sansFound = false;
  for (const QString& dir : fontDirectories()) {
    const QFileInfoList files =
        QDir(dir).entryInfoList({QStringLiteral("Liberation*.ttf")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
      // A file that Qt rejects is skipped without ending the search.
      if (QFontDatabase::addApplicationFont(file.absoluteFilePath()) < 0) continue;
      if (file.fileName().startsWith(QLatin1String("LiberationSans-"))) sansFound = true;
    }
    // The search stops at the first directory, in listed order, that supplied a Sans face; later
    // directories are tried only when earlier ones lacked it.
    if (sansFound) return;
  }
  throw std::runtime_error("Fonte do relatório não encontrada: Liberation Sans (pacote fonts-liberation2)");
}

}  // namespace

void LoadReportFonts() {
  static std::once_flag once;
  // If loadFontFiles throws, call_once does not count the call as done, so a later call searches
  // again.
  std::call_once(once, loadFontFiles);
}

QString ResolveFamily(const QString& name) {
  // Matching ignores case and surrounding spaces, so " Arial " gives Liberation Sans; any other
  // name is returned exactly as given.
  const QString key = name.trimmed().toLower();
  if (key == QLatin1String("arial") || key == QLatin1String("helvetica") ||
      key == QLatin1String("ms sans serif"))
    return QStringLiteral("Liberation Sans");
  if (key == QLatin1String("times new roman") || key == QLatin1String("times"))
    return QStringLiteral("Liberation Serif");
  if (key == QLatin1String("courier new") || key == QLatin1String("courier"))
    return QStringLiteral("Liberation Mono");
  return name;
}

QFont MakeFont(const FontSpec& style, double pointSize) {
  QFont font(ResolveFamily(style.name));
  font.setPointSizeF(pointSize);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  // Qt 6.4 has no per-feature switch; skipping shaping leaves Latin text without
  // ligatures, so "fi" stays two glyphs and reads back as two letters.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

}  // namespace report
