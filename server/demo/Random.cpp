/*
 * Implements the generator. The constructor mixes seed and stream into one value and draws the
 * four state words from it with splitmix64; next advances that state, and every other draw is
 * built on next.
 */
#include "server/demo/Random.h"

#include <stdexcept>

namespace server::demo {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed, std::uint64_t stream) {
  std::uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
  for (std::uint64_t& word : state_) word = splitmix64(x);
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

// Keeps the top 53 bits of a draw and scales them by 2^-53, which gives a double in [0, 1).
double Random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

std::size_t Random::index(std::size_t count) {
  // An empty range throws instead of taking a remainder by zero.
  if (count == 0) throw std::logic_error("Random::index de um conjunto vazio");
  return static_cast<std::size_t>(next() % count);
}

int Random::between(int low, int high) {
  // For example, between(3, 5) asks index for 3 values and returns 3, 4 or 5.
  return low + static_cast<int>(index(static_cast<std::size_t>(high - low) + 1));
}

double Random::between(double low, double high) { return low + (high - low) * unit(); }

bool Random::chance(double probability) { return unit() < probability; }

}  // namespace server::demo
