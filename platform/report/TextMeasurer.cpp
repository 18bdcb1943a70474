/*
 * Measures text in millimetres using font metrics taken on a 1×1 image set to kDotsPerInch. Intern
 * gives each distinct FontSpec an id, the shared index into specs_ and entries_, and each entry
 * holds the font's metrics and per-character advance caches. Width adds up cached character
 * advances, Metrics converts line height and ascent, and Wrap splits text into paragraphs that
 * wrapParagraph fills word by word. Only Intern adds entries; the other methods throw
 * std::out_of_range for an id it never returned.
 */
#include "platform/report/TextMeasurer.h"

#include "platform/report/Units.h"

#include <cmath>
#include <unordered_map>

namespace report {

namespace {
// 25.4 / 1200 mm per dot, turning metric values in device dots into millimetres.
constexpr double kMmPerDot = kMmPerInch / TextMeasurer::kDotsPerInch;
constexpr double kTolerance = 1e-9;
}  // namespace

struct TextMeasurer::Entry {
  Entry(const QFont& f, QPaintDevice* device) : font(f), metrics(f, device) { latin.fill(-1.0); }
  QFont font;
  QFontMetricsF metrics;
  std::array<double, 256> latin;  // advances in mm; -1 = not measured yet
  std::unordered_map<char16_t, double> other;
};

TextMeasurer::TextMeasurer() : device_(1, 1, QImage::Format_ARGB32) {
  LoadReportFonts();
  // 1200 / 0.0254 rounds to 47244 dots per metre, the image's resolution that the QFontMetricsF of
  // each entry measure against.
  const int dotsPerMeter = static_cast<int>(std::lround(kDotsPerInch / 0.0254));
  device_.setDotsPerMeterX(dotsPerMeter);
  device_.setDotsPerMeterY(dotsPerMeter);
}

TextMeasurer::~TextMeasurer() = default;

FontId TextMeasurer::Intern(const FontSpec& style) {
  // A FontSpec seen before returns its first id; a new one is appended to both vectors, so ids
  // stay equal to their positions.
  if (auto it = ids_.find(style); it != ids_.end()) return it->second;
  const FontId id = static_cast<FontId>(specs_.size());
  specs_.push_back(style);
  entries_.push_back(std::make_unique<Entry>(MakeFont(style, style.size), &device_));
  ids_.emplace(style, id);
  return id;
}

// Advances are measured on first use and cached: codes below 256 in the fixed array (-1 means not
// yet measured), others in the map. The method is const, but it fills the caches of an Entry
// reached through a unique_ptr.
double TextMeasurer::charAdvance(Entry& entry, char16_t ch) const {
  if (ch < 256) {
    double& cached = entry.latin[ch];
    if (cached < 0) cached = entry.metrics.horizontalAdvance(QChar(ch)) * kMmPerDot;
    return cached;
  }
  if (auto it = entry.other.find(ch); it != entry.other.end()) return it->second;
  const double advance = entry.metrics.horizontalAdvance(QChar(ch)) * kMmPerDot;
  entry.other.emplace(ch, advance);
  return advance;
}

double TextMeasurer::Width(FontId font, QStringView text) const {
  Entry& entry = *entries_.at(static_cast<std::size_t>(font));
  double width = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    // A high surrogate is measured together with the character after it as one string; a high
    // surrogate at the very end is measured alone.
    if (ch.isHighSurrogate() && i + 1 < text.size()) {  // outside the BMP: measure the pair
      width += entry.metrics.horizontalAdvance(text.mid(i, 2).toString()) * kMmPerDot;
      ++i;
      continue;
    }
    width += charAdvance(entry, ch.unicode());
  }
  return width;
}

LineMetrics TextMeasurer::Metrics(FontId font) const {
  const Entry& entry = *entries_.at(static_cast<std::size_t>(font));
  return {entry.metrics.height() * kMmPerDot, entry.metrics.ascent() * kMmPerDot};
}

QStringList TextMeasurer::Wrap(FontId font, const QString& text, double widthMm) const {
  QStringList lines;
  // A single paragraph goes through as it is, so an unbroken line shares the caller's text.
  if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
    wrapParagraph(font, text, widthMm, lines);
    return lines;
  }
  QString normalized = text;
  // "\r\n" and lone "\r" become "\n" first, so every break style splits the same way; "a\n\nb"
  // gives the lines "a", "" and "b".
  normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& paragraph : normalized.split(QLatin1Char('\n')))
    wrapParagraph(font, paragraph, widthMm, lines);
  return lines;
}

void TextMeasurer::wrapParagraph(FontId font, const QString& paragraph, double widthMm,
                                 QStringList& lines) const {
  // A paragraph that fits is kept whole, runs of spaces included.
  if (Width(font, paragraph) <= widthMm + kTolerance) {
    lines << paragraph;
    return;
  }
  const double spaceWidth = Width(font, u" ");
  QString line;
  double lineWidth = 0;
  bool lineStarted = false;
  // Splitting on single spaces turns runs of spaces into empty words, each adding one space width
  // to the line.
  const QStringList words = paragraph.split(QLatin1Char(' '));
  for (const QString& word : words) {
    double wordWidth = Width(font, word);
    // Lines are filled greedily: a word joins the current line while line, space and word together
    // fit.
    if (lineStarted && lineWidth + spaceWidth + wordWidth <= widthMm + kTolerance) {
      line += QLatin1Char(' ') + word;
      lineWidth += spaceWidth + wordWidth;
      continue;
    }
    if (lineStarted) lines << line;
    line.clear();
    lineWidth = 0;
    QString rest = word;
    // A word that cannot fit a line on its own is cut between letters.
    while (wordWidth > widthMm + kTolerance && rest.size() > 1) {
      qsizetype take = 0;
      double taken = 0;
      while (take < rest.size()) {
        const double advance = Width(font, QStringView(rest).mid(take, 1));
        if (take > 0 && taken + advance > widthMm + kTolerance) break;
        taken += advance;
        ++take;
      }
      // When every remaining letter fits, cutting stops and the rest starts a line.
      if (take >= rest.size()) break;
      lines << rest.left(take);
      rest = rest.mid(take);
      wordWidth = Width(font, rest);
    }
    // The rest of the word opens the next line; a single letter wider than widthMm still becomes a
    // line.
    line = rest;
    lineWidth = wordWidth;
    lineStarted = true;
  }
  // The line being filled is always added, so each wrapped paragraph gives at least one line.
  lines << line;
}

}  // namespace report
