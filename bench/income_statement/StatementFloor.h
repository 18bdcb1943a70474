#pragma once
// What the income statement benchmarks share: the clocks, the demo databases and the
// floor, one count(*)/sum() pass over each table the six statements read.
#include <QElapsedTimer>
#include <QString>

namespace bench_income_statement {

// Milliseconds of CPU spent by this thread: on a shared machine the wall clock mostly
// measures the other processes.
double ThreadCpuMs();

struct Clock {
  double cpu = 0, wall = 0;
};

class Stopwatch {
 public:
  Stopwatch() : cpu_(ThreadCpuMs()) { wall_.start(); }
  Clock Elapsed() const { return {ThreadCpuMs() - cpu_, wall_.nsecsElapsed() / 1e6}; }

 private:
  double cpu_;
  QElapsedTimer wall_;
};

inline Clock Best(const Clock& a, const Clock& b) {
  return {a.cpu < b.cpu ? a.cpu : b.cpu, a.wall < b.wall ? a.wall : b.wall};
}

// The demo database of `scale` in `directory` (schema and demo data); with `reuse`, one
// already there is taken as it is.
QString CreateDemoDatabase(const QString& directory, int scale, bool reuse);

// One pass over every table the six statements read, on the open connection `alias`.
Clock MeasureFloor(const QString& alias);

}  // namespace bench_income_statement
