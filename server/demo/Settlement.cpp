/*
 * Works out what a paid title settles for, from how many days late or early it was paid, and draws
 * a time of day within office hours.
 */
#include "server/demo/Finance.h"
#include "server/demo/Random.h"

namespace server::demo {

Settlement SettlementOn(Random& random, Cents amount, Day due, Day paid, bool discountAllowed) {
  Settlement s;
  s.amount = amount;
  const int late = paid - due;
  if (late > 0) {
    // Interest is 0.033% per day late: 100000 cents paid 10 days late gives 330. Being more than 5
    // days late also adds a 2% fine of 2000.
    s.interest = ToCents(Money(amount) * 0.00033 * late);
    if (late > 5) s.fine = PercentOf(amount, 2.0);
  } else if (discountAllowed && late <= -4) {
    s.discount = PercentOf(amount, random.between(1, 2));
  }
  if (random.chance(0.05)) s.rebate = random.between(1, 500);  // cents left off to round the amount
  if (s.net() <= 0) s.rebate = 0;
  return s;
}

// Minutes 480 to 1079 over 1440 give a fraction of a day from 08:00 to 17:59.
double OfficeHours(Random& random) { return (random.between(8 * 60, 18 * 60 - 1)) / 1440.0; }

}  // namespace server::demo
