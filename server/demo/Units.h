#pragma once
// Money in whole cents and dates as whole day numbers, so sums are exact and splits add
// up to the cent; both are turned into the stored REAL values only when written.
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

namespace server::demo {

using Cents = std::int64_t;
using Day = int;  // days since 1899-12-30, as stored in DATE columns

inline double Money(Cents cents) { return static_cast<double>(cents) / 100.0; }

// Rounds half away from zero to the cent.
inline Cents ToCents(double amount) { return static_cast<Cents>(std::llround(amount * 100.0)); }

inline Cents PercentOf(Cents base, double percent) { return ToCents(Money(base) * percent / 100.0); }

// Rounds to a fixed number of decimals, half away from zero.
inline double RoundTo(double value, int decimals) {
  const double factor = std::pow(10.0, decimals);
  return std::round(value * factor) / factor;
}

// Splits an amount in proportion to the weights; the cents lost to rounding go to the
// last share, so the shares always add up to the amount.
inline std::vector<Cents> Apportion(Cents amount, const std::vector<Cents>& weights) {
  Cents totalWeight = 0;
  for (Cents weight : weights) totalWeight += weight;
  std::vector<Cents> shares(weights.size(), 0);
  if (weights.empty()) return shares;
  Cents given = 0;
  for (std::size_t i = 0; i + 1 < weights.size(); ++i) {
    shares[i] =
        totalWeight == 0
            ? 0
            : ToCents(Money(amount) * static_cast<double>(weights[i]) / static_cast<double>(totalWeight));
    given += shares[i];
  }
  shares.back() = amount - given;
  return shares;
}

// "1234,56": how amounts are typed into text fields under the Brazilian number format.
inline QString CommaDecimal(Cents cents) {
  const Cents whole = cents / 100;
  const Cents fraction = (cents < 0 ? -cents : cents) % 100;
  return QStringLiteral("%1%2,%3")
      .arg(cents < 0 && whole == 0 ? QStringLiteral("-") : QString())
      .arg(whole)
      .arg(fraction, 2, 10, QLatin1Char('0'));
}

// 0 = Sunday ... 6 = Saturday; day 0 (1899-12-30) was a Saturday.
inline int WeekDay(Day day) { return ((day + 6) % 7 + 7) % 7; }
inline bool IsBusinessDay(Day day) { return WeekDay(day) != 0 && WeekDay(day) != 6; }
inline Day NextBusinessDay(Day day) {
  while (!IsBusinessDay(day)) ++day;
  return day;
}

}  // namespace server::demo
