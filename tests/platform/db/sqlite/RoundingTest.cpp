// ROUND's arithmetic on the stack against the Decimal it shortcuts: the same double, bit for
// bit (the sign of zero included), or the same error, for every value and number of places.
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <variant>

namespace db::sqlite::test {
namespace {

using Outcome = std::variant<std::uint64_t, QString>;  // the result's bits, or the error

template <class Round>
Outcome outcomeOf(Round round) {
  try {
    return std::bit_cast<std::uint64_t>(round());
  } catch (const EDatabaseError& e) {
    return e.message();
  }
}

void expectSameAsDecimal(double value, int places) {
  const Outcome expected = outcomeOf([&] { return Decimal::fromDouble(value).rounded(places).toDouble(); });
  const Outcome actual = outcomeOf([&] { return RoundNumber(value, places); });
  EXPECT_EQ(actual, expected) << "round(" << value << ", " << places << ")";
}

TEST(Rounding, EdgeValuesRoundAsTheDecimal) {
  const double max = std::numeric_limits<double>::max();
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           -0.5,
                           2.675,
                           1.005,
                           9.995,
                           -9.995,
                           999.5,
                           0.1 + 0.2,
                           1.15 * 3,
                           1234.5678,
                           99.99,
                           0.0049,
                           0.005,
                           1e15 + 0.5,
                           1e22,
                           1e-7,
                           123456789.0,
                           5e-324,
                           1e-300,
                           1e300,
                           max,
                           -max,
                           4503599627370497.0,
                           0.30000000000000004,
                           12345.678912345};
  for (const double value : values)
    for (int places = -310; places <= 330; ++places) expectSameAsDecimal(value, places);
  expectSameAsDecimal(std::numeric_limits<double>::infinity(), 2);
  expectSameAsDecimal(std::nan(""), 0);
}

TEST(Rounding, ArbitraryValuesRoundAsTheDecimal) {
  std::mt19937_64 random(20261217);
  std::uniform_int_distribution<int> placesOf(-20, 20);
  std::uniform_real_distribution<double> money(-1e7, 1e7);
  for (int i = 0; i < 200000; ++i) {
    double value = 0;
    switch (i % 3) {
      case 0:  // amounts of the kind reports sum
        value = money(random);
        break;
      case 1:  // cents, halves and thousandths that sit on a rounding edge
        value =
            double(std::int64_t(random() % 2000000) - 1000000) / double(std::int64_t(1) << (random() % 12));
        break;
      default:  // any finite double
        do value = std::bit_cast<double>(random());
        while (!std::isfinite(value));
    }
    expectSameAsDecimal(value, placesOf(random));
  }
}

// Amounts that already have no more decimals than asked for come back unchanged without
// the decimal arithmetic; the answer must still be the Decimal's, bit for bit.
TEST(Rounding, AmountsOnTheirDecimalGridRoundAsTheDecimal) {
  std::mt19937_64 random(20261218);
  for (int i = 0; i < 200000; ++i) {
    const int decimals = int(random() % 9);
    const std::int64_t units = std::int64_t(random() % 2000000000000000) - 1000000000000000;
    const double value = double(units) / std::pow(10.0, decimals);
    expectSameAsDecimal(value, decimals + int(random() % 8) - 1);
  }
}

}  // namespace
}  // namespace db::sqlite::test
