#pragma once
// Measures report text on one fixed device: an image of 1200 dots per inch, hinting off.
// Every layout decision (line breaks, right alignment) is taken from these numbers, so the
// screen, the printer and the PDF file show the same lines whatever their resolution.
// Fonts are interned: each distinct FontSpec gets a FontId, the index into Fonts().
#include "platform/report/Font.h"
#include "platform/report/PageModel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <QStringView>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace report {

struct LineMetrics {
  double height = 0;  // ascent + descent, mm
  double ascent = 0;  // mm
};

class TextMeasurer {
 public:
  static constexpr double kDotsPerInch = 1200.0;

  TextMeasurer();  // loads the report fonts
  TextMeasurer(const TextMeasurer&) = delete;
  TextMeasurer& operator=(const TextMeasurer&) = delete;
  ~TextMeasurer();

  FontId Intern(const FontSpec& style);
  const std::vector<FontSpec>& Fonts() const { return specs_; }

  double Width(FontId font, QStringView text) const;  // mm
  LineMetrics Metrics(FontId font) const;
  // Splits text at line breaks and then between words so that no line is wider than
  // widthMm; a word wider than the line is broken between letters.
  QStringList Wrap(FontId font, const QString& text, double widthMm) const;

 private:
  struct Entry;
  double charAdvance(Entry& entry, char16_t ch) const;
  void wrapParagraph(FontId font, const QString& paragraph, double widthMm, QStringList& lines) const;

  QImage device_;
  std::vector<FontSpec> specs_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<FontSpec, FontId, FontSpecHash> ids_;
};

}  // namespace report
