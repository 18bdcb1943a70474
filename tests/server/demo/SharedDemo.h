#pragma once
// The demo database at the default seed and scale 1, generated once for the tests that
// only read it.
#include "DemoDatabase.h"

namespace demotest {

const DemoDatabase& SharedDemo();
const SqlReader& SharedSql();

}  // namespace demotest
