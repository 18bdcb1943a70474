#pragma once
// A deterministic generator of a believable Brazilian company group, for people to try the
// report on and for benchmarks. Same seed and scale, same database.
#include <QString>
#include <cstdint>

namespace server::demo {

struct DemoOptions {
  std::uint64_t seed = 20261216;
  int scale = 1;  // 1: a few thousand rows per large table; rows grow linearly with it
};

// Fills a database created by server::CreateDatabase (schema present, no data rows).
// Throws std::runtime_error on failure; the file is then left without demo rows (one
// transaction).
void GenerateDemoData(const QString& path, const DemoOptions& options);

}  // namespace server::demo
