/*
 * Builds Brazilian company (CNPJ) and person (CPF) numbers with valid check digits. The base
 * number is split into a zero-padded digit list. Two modulo-11 check digits are appended in turn,
 * each weighted over all the digits before it. The digits are then joined and punctuated.
 */
#include "server/demo/BrazilianIds.h"

#include "server/demo/Random.h"

#include <vector>

namespace server::demo {

namespace {

// The modulo-11 check digit over the digits with the given weights.
int checkDigit(const std::vector<int>& digits, const std::vector<int>& weights) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += digits[i] * weights[i];
  // A remainder of 0 or 1 gives 0; otherwise the result is 11 minus the remainder, so a remainder
  // of 3 gives 8.
  const int remainder = sum % 11;
  return remainder < 2 ? 0 : 11 - remainder;
}

// Keeps only the low count digits and pads with leading zeros: digitsOf(1, 4) gives 0,0,0,1, the
// head-office branch.
std::vector<int> digitsOf(long long number, int count) {
  std::vector<int> digits(static_cast<std::size_t>(count));
  for (int i = count - 1; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<int>(number % 10);
    number /= 10;
  }
  return digits;
}

QString join(const std::vector<int>& digits) {
  QString text;
  for (int digit : digits) text += QChar(u'0' + digit);
  return text;
}

}  // namespace

QString FormatCnpj(int root, int branch) {
  std::vector<int> digits = digitsOf(root, 8);
  const std::vector<int> branchDigits = digitsOf(branch, 4);
  digits.insert(digits.end(), branchDigits.begin(), branchDigits.end());
  // The second check digit is weighted over thirteen digits, including the first check digit, so
  // these two pushes must run in this order.
  digits.push_back(checkDigit(digits, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
  digits.push_back(checkDigit(digits, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
  const QString d = join(digits);
  // The fourteen digits print as XX.XXX.XXX/XXXX-XX.
  return QStringLiteral("%1.%2.%3/%4-%5")
      .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

int RandomCnpjRoot(Random& random) { return random.between(10'000'000, 99'999'999); }

QString RandomCpf(Random& random) {
  // The lower bound keeps the first of the nine digits nonzero; the result prints as
  // XXX.XXX.XXX-XX.
  std::vector<int> digits = digitsOf(random.between(100'000'000, 999'999'998), 9);
  digits.push_back(checkDigit(digits, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
  digits.push_back(checkDigit(digits, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
  const QString d = join(digits);
  return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

}  // namespace server::demo
