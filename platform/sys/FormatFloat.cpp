// FormatFloat and the plain number-to-text functions.
#include "platform/sys/DecimalText.h"
#include "platform/sys/Format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace sys {

namespace {

using detail::DecimalDigits;

// One ';'-separated part of a mask, split into what it writes.
struct MaskSection {
  // One item per placeholder, point or merged literal run, kept in mask order so applySection can
  // write them back in place.
  enum class Kind { IntegerDigit, Point, FractionDigit, Literal };
  struct Item {
    Kind kind;
    QString text;  // Literal only
  };
  std::vector<Item> items;
  // Counts every '0' and '#' before the point. Thousands commas are not counted.
  int integerPlaceholders = 0;
  // The integer digits always written, counting from the first '0': "#,##0" gives 1 and "00#"
  // gives 3.
  int minIntegerDigits = 0;
  // maxDecimals counts every fraction placeholder. minDecimals is the position of the last '0'
  // among them. "0.0#0" gives 3 and 3, and "0.0##" gives 3 and 1.
  int maxDecimals = 0;
  int minDecimals = 0;
  // A ',' anywhere before the point turns grouping on. Its position and count do not matter, and
  // commas after the point are ignored.
  bool thousands = false;
  // When false the section has no digit placeholders, and applySection writes no sign.
  bool hasDigits = false;
};

// Parses one section in a single pass. Consecutive literal characters are merged into one Literal
// item by addLiteral.
MaskSection parseSection(const QString& text) {
  MaskSection section;
  auto addLiteral = [&](const QString& literal) {
    if (!section.items.empty() && section.items.back().kind == MaskSection::Kind::Literal) {
      section.items.back().text += literal;
    } else {
      section.items.push_back({MaskSection::Kind::Literal, literal});
    }
  };
  bool afterPoint = false;
  // The index, among the integer placeholders, of the first '0'. For "#,##0.00" the placeholders
  // are '#','#','#','0', so it is 3 and minIntegerDigits becomes 4 - 3 = 1.
  int firstZero = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const qsizetype end = text.indexOf(c, i + 1);
      const qsizetype stop = end < 0 ? text.size() : end;
      addLiteral(text.mid(i + 1, stop - i - 1));
      // Setting i to the closing quote lets the loop's ++i step past it. An unclosed quote takes
      // the rest of the section.
      i = stop;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      section.hasDigits = true;
      if (afterPoint) {
        ++section.maxDecimals;
        if (c == QLatin1Char('0')) section.minDecimals = section.maxDecimals;
        section.items.push_back({MaskSection::Kind::FractionDigit, {}});
      } else {
        if (c == QLatin1Char('0') && firstZero < 0) firstZero = section.integerPlaceholders;
        ++section.integerPlaceholders;
        section.items.push_back({MaskSection::Kind::IntegerDigit, {}});
      }
    } else if (c == QLatin1Char('.')) {
      // Only the first point counts; later ones are dropped.
      if (!afterPoint) section.items.push_back({MaskSection::Kind::Point, {}});
      afterPoint = true;
    } else if (c == QLatin1Char(',')) {
      if (!afterPoint) section.thousands = true;
    } else {
      addLiteral(QString(c));
    }
  }
  // From the first '0' on, every integer placeholder is written even when zero.
  section.minIntegerDigits = firstZero < 0 ? 0 : section.integerPlaceholders - firstZero;
  return section;
}

// Cuts the rounded value to maxDecimals digits, left-pads the integer part to minIntegerDigits,
// and drops trailing fraction zeros down to minDecimals. For "0.0#" and 1.50 the fraction "50"
// becomes "5", giving "1,5".
QString applySection(const MaskSection& section, const DecimalDigits& rounded, bool writeSign,
                     const TFormatSettings& settings) {
  const detail::FixedText fixed = detail::toFixed(rounded, section.maxDecimals);
  QString integer = QString::fromLatin1(fixed.integer);
  if (integer.size() < section.minIntegerDigits) {
    integer = QString(section.minIntegerDigits - integer.size(), QLatin1Char('0')) + integer;
  }
  QString fraction = QString::fromLatin1(fixed.fraction);
  while (fraction.size() > section.minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);

  QString out;
  // The minus sign goes just before the first digit or point written, so a literal prefix stays in
  // front of it: "'R$ '0" with -5 gives "R$ -5".
  bool signPending = writeSign;
  auto writeSignOnce = [&] {
    if (signPending) out += QLatin1Char('-');
    signPending = false;
  };
  const int length = static_cast<int>(integer.size());
  // Placeholders line up with the digits from the right; digits beyond the
  // placeholders all go out at the first one.
  const int offset = length - section.integerPlaceholders;
  int integerIndex = 0, fractionIndex = 0;
  for (const MaskSection::Item& item : section.items) {
    switch (item.kind) {
      case MaskSection::Kind::IntegerDigit: {
        const int to = integerIndex + offset + 1;
        const int from = integerIndex == 0 ? 0 : to - 1;
        for (int d = std::max(from, 0); d < to; ++d) {
          writeSignOnce();
          out += integer[d];
          const int fromRight = length - 1 - d;
          if (section.thousands && fromRight > 0 && fromRight % 3 == 0) out += settings.ThousandSeparator;
        }
        ++integerIndex;
        break;
      }
      case MaskSection::Kind::Point:
        // The point is written only when some fraction digit survived the trimming, so "0.##" with
        // 2 gives "2", not "2,".
        if (!fraction.isEmpty()) {
          writeSignOnce();
          out += settings.DecimalSeparator;
        }
        break;
      case MaskSection::Kind::FractionDigit:
        // A fraction placeholder past the trimmed digits writes nothing.
        if (fractionIndex < fraction.size()) out += fraction[fractionIndex];
        ++fractionIndex;
        break;
      case MaskSection::Kind::Literal:
        out += item.text;
        break;
    }
  }
  return out;
}

QString nonFiniteText(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

QString FormatFloat(const QString& mask, double value) { return FormatFloat(mask, value, FormatSettings()); }

// Splits at ';' only outside quotes. Quote characters stay in the section text so parseSection
// still reads them as literals: "0;'a;b'0" gives ["0", "'a;b'0"].
QStringList FormatFloatSections(const QString& mask) {
  QStringList sections;
  QString current;
  QChar quote;
  for (const QChar c : mask) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char(';')) {
      sections << current;
      current.clear();
      continue;
    }
    current += c;
  }
  sections << current;
  return sections;
}

QString FormatFloat(const QString& mask, double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  if (mask.isEmpty()) return FloatToStr(value, settings);

  const QStringList sections = FormatFloatSections(mask);
  const DecimalDigits digits = detail::toDecimalDigits(value);
  // A negative section is used only when present and not empty. So "0;;'zero'" formats negatives
  // with the first section and a minus sign.
  const bool useNegativeSection = digits.negative && sections.size() >= 2 && !sections[1].isEmpty();
  const MaskSection section = parseSection(sections[useNegativeSection ? 1 : 0]);
  // Rounds with the chosen section's decimals, so the negative section may round differently from
  // the positive one.
  const DecimalDigits rounded = detail::roundToDecimals(digits, section.maxDecimals);
  // -0.004 with "0.00" rounds to zero, so it comes out as "0,00" from the first section with no
  // sign, not "-0,00".
  if (rounded.isZero()) {
    // A value that rounds to zero is written as zero: the zero section, or the
    // first one without a sign.
    if (sections.size() >= 3 && !sections[2].isEmpty()) {
      return applySection(parseSection(sections[2]), DecimalDigits{}, false, settings);
    }
    return applySection(parseSection(sections[0]), DecimalDigits{}, false, settings);
  }
  // The negative section carries its own markers, so no minus sign is added when it was chosen.
  const bool writeSign = rounded.negative && !useNegativeSection && section.hasDigits;
  return applySection(section, rounded, writeSign, settings);
}

QString FormatFloatFixed(double value, int decimals) {
  return FormatFloatFixed(value, decimals, FormatSettings());
}

QString FormatFloatFixed(double value, int decimals, const TFormatSettings& settings) {
  // A negative count throws before the value is looked at, even for NaN or infinity.
  if (decimals < 0) throw std::invalid_argument("FormatFloatFixed: negative number of decimals");
  if (!std::isfinite(value)) return nonFiniteText(value);
  const DecimalDigits rounded = detail::roundToDecimals(detail::toDecimalDigits(value), decimals);
  const detail::FixedText fixed = detail::toFixed(rounded, decimals);
  QString out;
  // A value that rounds to zero gets no sign: FormatFloatFixed(-0.001, 2) gives "0,00".
  if (rounded.negative && !rounded.isZero()) out += QLatin1Char('-');
  // An empty integer text is written as "0".
  out += fixed.integer.empty() ? QStringLiteral("0") : QString::fromLatin1(fixed.integer);
  if (decimals > 0) out += settings.DecimalSeparator + QString::fromLatin1(fixed.fraction);
  return out;
}

QString FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

QString FloatToStr(double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  // Cuts to 15 significant digits, so 0.1 + 0.2 prints as "0,3".
  constexpr int kPrecision = 15;
  return detail::formatGeneral(detail::toDecimalDigits(value, kPrecision), kPrecision, settings);
}

QString IntToStr(std::int64_t value) { return QString::number(value); }

}  // namespace sys
