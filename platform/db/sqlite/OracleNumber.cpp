/*
 * Converts between doubles and Oracle-style decimal text. Decimal holds a value as a digit string
 * read as 0.<digits> × 10^pointPosition. It is built from the shortest decimal that reads back as
 * the double, cut to 15 significant digits when longer. Rounding, truncation and NumberText work
 * on those digits and read the result back through readDouble, which turns range errors into
 * ORA-01426 or a zero. RoundNumber repeats the Decimal path on a stack buffer and can skip it for
 * values already on the decimal grid. FormatNumber and the masked ParseNumber share parseMask's
 * NumberMask, one laying digits right to left into its positions and the other checking text
 * against them, with NLS settings supplying the D and G characters.
 */
#include "platform/db/sqlite/OracleNumber.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleErrors.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {

namespace {

constexpr int kSignificantDigits = 15;

[[noreturn]] void invalidNumber() { throw EDatabaseError(QString::fromUtf8(ora::kInvalidNumber)); }
[[noreturn]] void invalidMask() {
  throw EDatabaseError(QStringLiteral("ORA-01481: invalid number format model"));
}

// Parses to_chars' scientific output "d.ddde+XX" into digits and exponent.
void splitScientific(const char* first, const char* last, QString& digits, int& exponent) {
  // Every digit before the 'e' is kept and the point is skipped, so "1.2345e+02" gives digits
  // 12345 and exponent 2; std::stoi accepts the explicit '+' of the exponent.
  const std::string text(first, last);
  const auto e = text.find('e');
  digits.clear();
  for (char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits.append(QLatin1Char(c));
  }
  exponent = std::stoi(text.substr(e + 1));
}

// True when the text reads as a double (false beyond the largest one).
bool readsBack(const char* first, const char* last) {
  double value = 0;
  // Only the error code is checked; the caller passes exactly the characters to_chars wrote.
  return std::from_chars(first, last, value).ec == std::errc();
}

double readDouble(const char* first, const char* last) {
  double value = 0;
  const auto result = std::from_chars(first, last, value);
  // Characters left unread after a valid number make the whole text an invalid number rather than
  // a partial read.
  if (result.ptr != last) invalidNumber();
  if (result.ec == std::errc()) return value;
  // Only an out-of-range result goes on; any other error is an invalid number.
  if (result.ec != std::errc::result_out_of_range) invalidNumber();
  // Beyond the range of a double: too large overflows; too small is zero, as Oracle's
  // NUMBER rounds what it cannot hold.
  long double wide = 0;
  const bool readWide = std::from_chars(first, last, wide).ec == std::errc();
  // When long double can hold the value, its magnitude decides; otherwise a negative exponent
  // ("e-") marks an underflow, so "0.1e-400" returns 0 while "0.1e400" overflows.
  const bool tooLarge =
      readWide ? std::fabs(wide) > 1 : std::string_view(first, last).find("e-") == std::string_view::npos;
  if (tooLarge) throw EDatabaseError(QStringLiteral("ORA-01426: numeric overflow"));
  return 0;
}

double readDouble(const std::string& text) { return readDouble(text.data(), text.data() + text.size()); }

}  // namespace

Decimal Decimal::fromDouble(double value) {
  // Infinity and NaN have no decimal form and raise overflow; zero is the default Decimal with
  // empty digits.
  if (!std::isfinite(value)) throw EDatabaseError(QStringLiteral("ORA-01426: numeric overflow"));
  Decimal d;
  if (value == 0) return d;
  d.negative = value < 0;
  char buffer[64];
  const double magnitude = std::fabs(value);
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // e.g. 123.45 as "1.2345e+02".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  int exponent = 0;
  splitScientific(buffer, result.ptr, d.digits, exponent);
  // 0.1 + 0.2 is shortest as the 17 digits 30000000000000004; at precision 14 (15 significant
  // digits) it becomes 3.00000000000000e-01, trimmed below to digits "3", so it reads as 0.3.
  if (d.digits.size() > kSignificantDigits) {
    char shorter[64];
    const auto cut = std::to_chars(shorter, shorter + sizeof shorter, magnitude,
                                   std::chars_format::scientific, kSignificantDigits - 1);
    // Near the largest double the cut digits round past it; the full digits still read back.
    if (readsBack(shorter, cut.ptr)) {
      splitScientific(shorter, cut.ptr, d.digits, exponent);
    }
  }
  while (d.digits.endsWith(QLatin1Char('0'))) d.digits.chop(1);
  // d.ddd × 10^e equals 0.dddd × 10^(e+1), so 123.45 becomes digits 12345 with pointPosition 3.
  d.pointPosition = exponent + 1;
  return d;
}

double Decimal::toDouble() const {
  if (isZero()) return 0;
  // The text is the Decimal's own layout, so "0.12345e3" gives 123.45; a result beyond double
  // range follows readDouble's overflow-or-zero rule.
  const std::string text =
      (negative ? "-0." : "0.") + digits.toStdString() + "e" + std::to_string(pointPosition);
  return readDouble(text);
}

Decimal Decimal::rounded(int places) const {
  // keep is how many digits stay: pointPosition digits before the point plus places after it. If
  // that covers every digit the value is already exact at this precision; a negative keep leaves
  // no digit that could round up.
  const qint64 keep = qint64(pointPosition) + places;
  if (keep >= digits.size()) return *this;
  if (keep < 0) return Decimal();
  Decimal result = *this;
  result.digits = digits.left(keep);
  // Half away from zero on the magnitude: the first dropped digit decides, so 123.45 at places 1
  // has keep 4, drops the '5' and becomes 1235, i.e. 123.5.
  if (digits[keep] >= QLatin1Char('5')) {
    qsizetype i = keep - 1;
    while (i >= 0 && result.digits[i] == QLatin1Char('9')) {
      result.digits[i] = QLatin1Char('0');
      --i;
    }
    // A carry through all nines adds a leading digit: 9.99 at places 1 keeps "99", which turns
    // into "00", then "100" with pointPosition 2, trimmed to "1", giving 10. A keep of 0 also ends
    // here, so 0.6 at places 0 becomes 1.
    if (i < 0) {
      result.digits.prepend(QLatin1Char('1'));
      ++result.pointPosition;
    } else {
      result.digits[i] = QChar(result.digits[i].unicode() + 1);
    }
  }
  while (result.digits.endsWith(QLatin1Char('0'))) result.digits.chop(1);
  // No digits left means the value rounded to zero, which is returned as the unsigned default.
  if (result.digits.isEmpty()) return Decimal();
  return result;
}

Decimal Decimal::truncated(int places) const {
  // Uses the same digit count as rounded, but dropped digits are discarded with no carry. A keep
  // of 0 or less leaves nothing, so 0.6 at places 0 is 0, and -1.9 becomes -1 since the sign stays
  // with the magnitude.
  const qint64 keep = qint64(pointPosition) + places;
  if (keep >= digits.size()) return *this;
  if (keep <= 0) return Decimal();
  Decimal result = *this;
  result.digits = digits.left(keep);
  while (result.digits.endsWith(QLatin1Char('0'))) result.digits.chop(1);
  if (result.digits.isEmpty()) return Decimal();
  return result;
}

QString Decimal::integerDigits() const {
  // Empty for values below 1 (0.5 has pointPosition 0); otherwise the first pointPosition digits
  // padded with zeros, so digits "12" at pointPosition 4 give "1200".
  if (pointPosition <= 0) return QString();
  return digits.left(pointPosition).leftJustified(pointPosition, QLatin1Char('0'));
}

QString Decimal::fractionDigits(int places) const {
  // A negative pointPosition stands for zeros right after the point: 0.005 is digits "5" at -2 and
  // gives "005". The result is cut or zero-padded to exactly places characters.
  const QString all =
      pointPosition >= 0 ? digits.mid(pointPosition) : QString(-pointPosition, QLatin1Char('0')) + digits;
  return all.left(places).leftJustified(places, QLatin1Char('0'));
}

namespace {

// The digits of a Decimal on the stack. ROUND runs once per row of the reports' sums, so it
// takes the steps of Decimal::fromDouble(value).rounded(places).toDouble() without a
// QString or std::string on the way.
struct DigitBuffer {
  static constexpr int kCapacity = 32;  // a double's shortest form has at most 17 digits
  char digits[kCapacity];
  int count = 0;
  int pointPosition = 0;

  // Reads to_chars' scientific output "d.ddde+XX", as splitScientific does.
  void readScientific(const char* first, const char* last) {
    count = 0;
    const char* e = first;
    for (; e != last && *e != 'e'; ++e)
      if (*e >= '0' && *e <= '9') digits[count++] = *e;
    const char* exponentText = e + 1;
    // from_chars rejects a leading '+', which to_chars writes for non-negative exponents, so it is
    // skipped; a '-' stays for from_chars to read.
    if (exponentText != last && *exponentText == '+') ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, last, exponent);
    pointPosition = exponent + 1;
  }

  void dropTrailingZeros() {
    while (count > 0 && digits[count - 1] == '0') --count;
  }
};

// A value already on the grid of `places` decimals (most money amounts) rounds to itself:
// when value * 10^places is a whole k of at most 15 digits and k / 10^places gives the
// value back, the value is the double nearest k/10^places, and its shortest decimal has
// at most 15 significant digits, none past `places`: the decimal rounding below would
// read back the same double.
bool onDecimalGrid(double value, int places) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // Places outside 0..15 have no power in the table and take the full digit path.
  if (places < 0 || places >= int(std::size(kPowers))) return false;
  const double scaled = value * kPowers[places];
  // For 12.34 at 2 places, the product must come out as exactly 1234 and 1234 / 100 must give
  // 12.34 back; a product such as 1233.999... fails the test and the digit path runs.
  return std::fabs(scaled) < 1e15 && scaled == std::trunc(scaled) && scaled / kPowers[places] == value;
}

}  // namespace

double RoundNumber(double value, int places, OnGrid onGrid) {
  // Infinity and NaN go through Decimal::fromDouble only to raise its overflow error.
  if (!std::isfinite(value)) return Decimal::fromDouble(value).rounded(places).toDouble();  // throws
  // Zero returns at once, so the buffer below always holds at least one nonzero digit.
  if (value == 0) return 0;
  if (onGrid == OnGrid::Shortcut && onDecimalGrid(value, places)) return value;
  const double magnitude = std::fabs(value);
  DigitBuffer d;
  char buffer[64];
  // Produces the same digits as Decimal::fromDouble: the shortest form, cut to 15 significant
  // digits when longer and still readable, with trailing zeros dropped.
  const auto full = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  d.readScientific(buffer, full.ptr);
  if (d.count > kSignificantDigits) {
    const auto cut = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                   kSignificantDigits - 1);
    if (readsBack(buffer, cut.ptr)) d.readScientific(buffer, cut.ptr);
  }
  d.dropTrailingZeros();

  // keep has the same meaning as in Decimal::rounded; below zero, the value is under half a unit
  // of the last place and rounds to 0.
  const qint64 keep = qint64(d.pointPosition) + places;
  if (keep < 0) return 0;
  if (keep < d.count) {
    // With keep 0, digits[0] alone decides: count becomes 0 and a round up reaches the leading-1
    // branch, so 0.7 at places 0 gives digits "1" at pointPosition 1, i.e. 1.
    const bool up = d.digits[keep] >= '5';
    d.count = int(keep);
    if (up) {
      int i = d.count - 1;
      while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
      if (i >= 0) {
        ++d.digits[i];
      } else {  // 9.99 -> 10: a leading 1, the zeros after it dropped below
        d.digits[0] = '1';
        d.count = 1;
        ++d.pointPosition;
      }
    }
    d.dropTrailingZeros();
    // Rounding down can clear every digit, e.g. 0.04 at places 1 has keep 0 and '4' < '5', so it
    // returns 0, which carries no sign for negative inputs either.
    if (d.count == 0) return 0;
  }

  // "-0.<digits>e<pointPosition>", as Decimal::toDouble reads it.
  char text[DigitBuffer::kCapacity + 16];
  char* out = text;
  if (value < 0) *out++ = '-';
  *out++ = '0';
  *out++ = '.';
  for (int i = 0; i < d.count; ++i) *out++ = d.digits[i];
  *out++ = 'e';
  out = std::to_chars(out, text + sizeof text, d.pointPosition).ptr;
  return readDouble(text, out);
}

double TruncNumber(double value, int places) {
  // Goes through Decimal, so non-finite input raises overflow and an out-of-range result follows
  // readDouble's rules.
  return Decimal::fromDouble(value).truncated(places).toDouble();
}

QString NumberText(double value, QChar decimalSeparator) {
  const Decimal d = Decimal::fromDouble(value);
  if (d.isZero()) return QStringLiteral("0");
  // Counts the digits past the point: 123.45 (digits 12345, pointPosition 3) has 2, while 1200 has
  // none, so no separator is printed for it.
  const int fractionLength = std::max<int>(0, d.digits.size() - d.pointPosition);
  // Values below 1 get no leading zero: 0.5 prints as ".5".
  QString text = d.integerDigits();
  if (fractionLength > 0) text += decimalSeparator + d.fractionDigits(fractionLength);
  // Text longer than 40 characters switches to scientific form with an exponent of at least two
  // digits: 1e50 would take 51 digits and prints as "1E+50", and 1e-50 prints as "1E-50".
  if (text.size() > 40) {
    const int exponent = d.pointPosition - 1;
    text = d.digits.left(1);
    if (d.digits.size() > 1) text += decimalSeparator + d.digits.mid(1);
    text += QStringLiteral("E%1%2")
                .arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
  }
  return d.negative ? QLatin1Char('-') + text : text;
}

namespace {

// The parsed number format model: integer elements in mask order (digit positions and group
// characters), fraction positions, and the sign, fill and currency options.
struct NumberMask {
  enum class Kind { Nine, Zero, Group };
  struct Element {
    Kind kind;
    QChar symbol;  // the group character
  };
  bool fillMode = false;
  bool dollar = false;
  // Slot is the blank-or-minus position in front of the digits; Leading and Trailing print '+' or
  // '-' from S; TrailingMinus prints a blank or '-' after the number from MI.
  enum class Sign { Slot, Leading, Trailing, TrailingMinus } sign = Sign::Slot;
  std::vector<Element> integer;
  bool hasPoint = false;
  QChar point;
  std::vector<Kind> fraction;  // Nine or Zero

  int integerDigitCount() const {
    int n = 0;
    for (const Element& e : integer) n += e.kind != Kind::Group;
    return n;
  }
  int width() const {
    // Sets the width of the '#' fill on overflow: one per integer element, the point, each
    // fraction position, '$', and one for the sign, so "9,999.99" gives 5 + 1 + 2 + 1 = 9.
    return int(integer.size()) + (hasPoint ? 1 : 0) + int(fraction.size()) + (dollar ? 1 : 0) + 1;
  }
};

NumberMask parseMask(const QString& text, const NlsSettings& nls) {
  NumberMask mask;
  // Matching ignores case. FM must come first; then MI or S is taken from the end and S from the
  // start, so a mask with S at both ends is invalid.
  QString m = text.toUpper();
  if (m.startsWith(QLatin1String("FM"))) {
    mask.fillMode = true;
    m = m.mid(2);
  }
  if (m.endsWith(QLatin1String("MI"))) {
    mask.sign = NumberMask::Sign::TrailingMinus;
    m.chop(2);
  } else if (m.endsWith(QLatin1Char('S'))) {
    mask.sign = NumberMask::Sign::Trailing;
    m.chop(1);
  }
  if (m.startsWith(QLatin1Char('S'))) {
    if (mask.sign != NumberMask::Sign::Slot) invalidMask();
    mask.sign = NumberMask::Sign::Leading;
    m = m.mid(1);
  }
  for (QChar c : m) {
    // Characters outside Latin-1 convert to 0 and fall into the invalid branch.
    const char ch = c.toLatin1();
    if (ch == '9' || ch == '0') {
      const auto kind = ch == '9' ? NumberMask::Kind::Nine : NumberMask::Kind::Zero;
      if (mask.hasPoint) {
        mask.fraction.push_back(kind);
      } else {
        mask.integer.push_back({kind, QChar()});
      }
    } else if (ch == '.' || ch == 'D') {
      if (mask.hasPoint) invalidMask();
      mask.hasPoint = true;
      mask.point = ch == 'D' ? nls.decimalSeparator : QLatin1Char('.');
    } else if (ch == ',' || ch == 'G') {
      // A group character needs a digit position before it and may not follow the point.
      if (mask.hasPoint || mask.integer.empty()) invalidMask();
      mask.integer.push_back({NumberMask::Kind::Group, ch == 'G' ? nls.groupSeparator : QLatin1Char(',')});
    } else if (ch == '$') {
      // '$' is accepted anywhere in the mask and is printed in front of the digits by
      // FormatNumber.
      mask.dollar = true;
    } else {
      invalidMask();
    }
  }
  // A mask needs at least one digit position, so "$" or "FM" alone is invalid.
  if (mask.integer.empty() && mask.fraction.empty()) invalidMask();
  return mask;
}

}  // namespace

QString FormatNumber(double value, const QString& maskText, const NlsSettings& nls) {
  const QString upper = maskText.toUpper();
  // The TM forms print NumberText's minimal text with the session decimal separator; TME is
  // handled the same way.
  if (upper == QLatin1String("TM") || upper == QLatin1String("TM9") || upper == QLatin1String("TME")) {
    return NumberText(value, nls.decimalSeparator);
  }
  const NumberMask mask = parseMask(maskText, nls);
  // Rounding comes before layout, so a carry can add an integer digit: 9.996 in "9.99" rounds to
  // 10, which needs 2 positions where the mask has 1, and prints as "#####".
  const Decimal d = Decimal::fromDouble(value).rounded(int(mask.fraction.size()));
  const QString digits = d.integerDigits();
  const int positions = mask.integerDigitCount();
  if (digits.size() > positions) return QString(mask.width(), QLatin1Char('#'));

  // Digits right to left; a '0' in the mask forces zeros from its position rightwards.
  int firstZero = positions;
  for (int i = 0, p = 0; i < int(mask.integer.size()); ++i) {
    if (mask.integer[i].kind == NumberMask::Kind::Group) continue;
    if (mask.integer[i].kind == NumberMask::Kind::Zero) {
      firstZero = p;
      break;
    }
    ++p;
  }
  QString integer(int(mask.integer.size()), QLatin1Char(' '));
  bool printedLeft = false;  // a digit was printed left of the current position
  std::vector<bool> printed(mask.integer.size(), false);
  for (int i = int(mask.integer.size()) - 1, k = 0; i >= 0; --i) {
    if (mask.integer[i].kind == NumberMask::Kind::Group) continue;
    const int p = positions - 1 - k;
    // k counts digit positions from the right; value digits fill them first, then zeros where a
    // '0' element forces them.
    if (k < digits.size()) {
      integer[i] = digits[digits.size() - 1 - k];
      printed[i] = true;
    } else if (p >= firstZero) {
      integer[i] = QLatin1Char('0');
      printed[i] = true;
    }
    ++k;
  }
  // Without this, a zero value with no fraction would print nothing: 0 in "999" prints as "   0".
  if (digits.isEmpty() && mask.fraction.empty() && positions > 0) {
    // A zero value still shows its last integer digit.
    for (int i = int(mask.integer.size()) - 1; i >= 0; --i) {
      if (mask.integer[i].kind != NumberMask::Kind::Group) {
        integer[i] = QLatin1Char('0');
        printed[i] = true;
        break;
      }
    }
  }
  // A group character shows only when a digit was printed to its left; for 12 in "9,999" the comma
  // position stays blank.
  for (int i = 0; i < int(mask.integer.size()); ++i) {
    if (mask.integer[i].kind == NumberMask::Kind::Group) {
      if (printedLeft) integer[i] = mask.integer[i].symbol;
    } else if (printed[i]) {
      printedLeft = true;
    }
  }

  // A value that rounded to zero gets no minus sign.
  const bool negative = d.negative && !d.isZero();
  QString prefix;
  QString suffix;
  switch (mask.sign) {
    case NumberMask::Sign::Slot:
      prefix = negative ? QStringLiteral("-") : QStringLiteral(" ");
      break;
    case NumberMask::Sign::Leading:
      prefix = negative ? QStringLiteral("-") : QStringLiteral("+");
      break;
    case NumberMask::Sign::Trailing:
      suffix = negative ? QStringLiteral("-") : QStringLiteral("+");
      break;
    case NumberMask::Sign::TrailingMinus:
      suffix = negative ? QStringLiteral("-") : QStringLiteral(" ");
      break;
  }
  if (mask.dollar) prefix += QLatin1Char('$');

  QString fraction = d.fractionDigits(int(mask.fraction.size()));
  if (mask.fillMode) {
    // FM drops trailing fraction zeros only while they sit under '9' positions and stops at a '0'
    // position, so 1.5 in "FM9.99" prints "1.5".
    int keep = fraction.size();
    while (keep > 0 && mask.fraction[keep - 1] == NumberMask::Kind::Nine &&
           fraction[keep - 1] == QLatin1Char('0')) {
      --keep;
    }
    fraction.truncate(keep);
  }
  qsizetype blanks = 0;
  while (blanks < integer.size() && integer[blanks] == QLatin1Char(' ')) ++blanks;
  // The sign and '$' go right after the leading blanks, next to the first printed digit, so -12 in
  // "9999" gives "  -12".
  QString text = integer.left(blanks) + prefix + integer.mid(blanks);
  if (mask.hasPoint) text += mask.point + fraction;
  text += suffix;
  // FM removes every blank, including the sign slot and unprinted group positions, so -12 in
  // "FM9999" gives "-12".
  if (mask.fillMode) text.remove(QLatin1Char(' '));
  return text;
}

namespace {

double parsePlain(QString text, QChar point) {
  // The session separator becomes '.' before the pattern check.
  text.replace(point, QLatin1Char('.'));
  // Accepts an optional sign, then digits with an optional fraction or a bare fraction, then an
  // optional exponent; "5." and ".5" pass, while "." and an empty text do not.
  static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!plain.match(text).hasMatch()) invalidNumber();
  // from_chars does not accept a leading '+', so it is removed here.
  if (text.startsWith(QLatin1Char('+'))) text = text.mid(1);
  return readDouble(text.toStdString());
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The integer digits of a text read with a mask: group separators, when the text has
// any, must stand exactly where the mask puts them (counted from the right).
QString maskedInteger(const QString& text, const NumberMask& mask) {
  bool grouped = false;
  for (const NumberMask::Element& e : mask.integer) {
    // The text counts as grouped when any group character of the mask appears in it.
    if (e.kind == NumberMask::Kind::Group && text.contains(e.symbol)) grouped = true;
  }
  QString digits;
  if (!grouped) {
    for (QChar c : text) {
      if (!isDigit(c)) invalidNumber();
      digits += c;
    }
    // Ungrouped text must be all digits, no more of them than the mask has digit positions.
    if (digits.size() > mask.integerDigitCount()) invalidNumber();
    return digits;
  }
  // Grouped text is aligned to the mask from the right and must match element for element: "1,234"
  // against "9,999" passes, "12,34" fails at the comma, and a leading separator is rejected.
  if (text.size() > qsizetype(mask.integer.size()) || !isDigit(text.front())) invalidNumber();
  for (qsizetype k = 1; k <= text.size(); ++k) {
    const QChar c = text[text.size() - k];
    const NumberMask::Element& e = mask.integer[mask.integer.size() - k];
    if (e.kind == NumberMask::Kind::Group ? c != e.symbol : !isDigit(c)) invalidNumber();
    if (e.kind != NumberMask::Kind::Group) digits.prepend(c);
  }
  return digits;
}

}  // namespace

double ParseNumber(const QString& text, const NlsSettings& nls) {
  QString trimmed = text.trimmed();
  if (nls.acceptBothDecimalSeparators) {
    // With both separators accepted, every comma becomes a point, so "1,5" reads as 1.5 and
    // "1,000.5" fails the pattern.
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    return parsePlain(trimmed, QLatin1Char('.'));
  }
  // Otherwise a '.' is rejected when the session separator is something else: with ',' the text
  // "1.5" is invalid and "1,5" reads as 1.5.
  if (trimmed.contains(QLatin1Char('.')) && nls.decimalSeparator != QLatin1Char('.')) invalidNumber();
  return parsePlain(trimmed, nls.decimalSeparator);
}

double ParseNumber(const QString& text, const QString& maskText, const NlsSettings& nls) {
  const QString upper = maskText.toUpper();
  // Only TM and TM9 read free-form text; TME reaches parseMask, whose 'T' makes the mask invalid.
  if (upper == QLatin1String("TM") || upper == QLatin1String("TM9")) return ParseNumber(text, nls);
  const NumberMask mask = parseMask(maskText, nls);
  QString t = text.trimmed();
  bool negative = false;
  // Reads one sign character at the chosen end: '-' always counts, '+' only when plusAllowed, and
  // a missing sign is an invalid number when required. A trailing sign is removed together with
  // the blanks before it.
  auto takeSign = [&](bool atEnd, bool plusAllowed, bool required) {
    const QChar c = t.isEmpty() ? QChar() : atEnd ? t.back() : t.front();
    const bool sign = c == QLatin1Char('-') || (plusAllowed && c == QLatin1Char('+'));
    if (!sign) {
      if (required) invalidNumber();
      return;
    }
    negative = c == QLatin1Char('-');
    t = atEnd ? t.chopped(1).trimmed() : t.mid(1);
  };
  // Slot and MI accept an optional '-' at the start or end; S demands '+' or '-' where the mask
  // places it.
  switch (mask.sign) {
    case NumberMask::Sign::Slot:
      takeSign(false, false, false);
      break;
    case NumberMask::Sign::Leading:
      takeSign(false, true, true);
      break;
    case NumberMask::Sign::Trailing:
      takeSign(true, true, true);
      break;
    case NumberMask::Sign::TrailingMinus:
      takeSign(true, false, false);
      break;
  }
  // '$' is optional in the text even when the mask has one.
  if (mask.dollar && t.startsWith(QLatin1Char('$'))) t = t.mid(1);

  QString integerText = t, fraction;
  if (mask.hasPoint) {
    // When the text has no point, all of it is read as integer digits.
    const qsizetype point = t.indexOf(mask.point);
    if (point >= 0) {
      integerText = t.left(point);
      fraction = t.mid(point + 1);
    }
  }
  const QString integer = maskedInteger(integerText, mask);
  for (QChar c : fraction) {
    if (!isDigit(c)) invalidNumber();
  }
  // Extra fraction digits are rejected rather than rounded, and at least one digit must be
  // present.
  if (fraction.size() > qsizetype(mask.fraction.size()) || (integer.isEmpty() && fraction.isEmpty())) {
    invalidNumber();
  }
  // The parts become plain text such as "-1234.5" for readDouble, with an empty integer part
  // written as 0.
  const QString plain = (negative ? QStringLiteral("-") : QString()) +
                        (integer.isEmpty() ? QStringLiteral("0") : integer) +
                        (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
  return readDouble(plain.toStdString());
}

}  // namespace db::sqlite
