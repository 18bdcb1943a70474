#pragma once
// Oracle number semantics over SQLite's doubles: decimal rounding, the default text of a
// number, TO_CHAR number masks and TO_NUMBER. Failures throw EDatabaseError with Oracle's
// text.
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>

namespace db::sqlite {

// A decimal number: value = 0.<digits> x 10^pointPosition, digits without leading or
// trailing zeros (empty for zero). Doubles are read through at most 15 significant
// digits: arithmetic in binary floating point leaves noise beyond that which Oracle's
// decimal NUMBER would not have (0.1 + 0.2 reads as 0.3).
struct Decimal {
  bool negative = false;
  QString digits;
  int pointPosition = 0;

  static Decimal fromDouble(double value);
  double toDouble() const;
  bool isZero() const { return digits.isEmpty(); }
  // Keeps `places` digits after the point (negative: left of it); half away from zero
  // when rounding, toward zero when truncating.
  Decimal rounded(int places) const;
  Decimal truncated(int places) const;
  QString integerDigits() const;             // "" for |value| < 1
  QString fractionDigits(int places) const;  // exactly `places` digits, zero padded
};

// ROUND of a number: decimal-correct, half away from zero. A value already on the grid
// of `places` decimals rounds to itself; Shortcut says so without the decimal work.
enum class OnGrid { Shortcut, Compute };
double RoundNumber(double value, int places, OnGrid onGrid = OnGrid::Shortcut);
double TruncNumber(double value, int places);

// TO_CHAR(n) without a mask: "1", ".5", "-1,25" (with the session's decimal separator).
QString NumberText(double value, QChar decimalSeparator);

// TO_CHAR(n, mask) for the masks 9 0 . , D G FM S MI $ (e.g. '00', '999', 'FM9G999D00',
// '9990.00'). An unknown mask element -> ORA-01481.
QString FormatNumber(double value, const QString& mask, const NlsSettings& nls);

// TO_NUMBER: the text must be a plain number with the session's decimal separator (or
// either separator, when the session accepts both), or match the mask position by
// position (group separators where the mask has them, no more digits than it holds).
// Anything else -> ORA-01722; beyond the range of a double -> ORA-01426.
double ParseNumber(const QString& text, const NlsSettings& nls);
double ParseNumber(const QString& text, const QString& mask, const NlsSettings& nls);

}  // namespace db::sqlite
