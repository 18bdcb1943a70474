#pragma once
// The generator's own pseudo-random numbers (xoshiro256** seeded through splitmix64), so
// the same seed gives the same database on every platform and library version.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace server::demo {

class Random {
 public:
  // stream separates the sequences of independent parts of the generator, so a change
  // in one part does not reshuffle the others.
  Random(std::uint64_t seed, std::uint64_t stream);

  std::uint64_t next();
  double unit();                            // [0, 1)
  int between(int low, int high);           // inclusive
  double between(double low, double high);  // [low, high)
  bool chance(double probability);
  std::size_t index(std::size_t count);  // [0, count)

  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[index(items.size())];
  }

 private:
  std::uint64_t state_[4];
};

}  // namespace server::demo
