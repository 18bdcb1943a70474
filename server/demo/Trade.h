#pragma once
// The trading side of the demo, simulated day by day over the period: purchases that
// replenish the warehouses, sales, shipments, bonus shipments, complements, returns,
// consumption, transfers and inventory adjustments. Leaves the closed purchases and the
// billed sales in the model for the financial part.
#include "server/demo/DemoModel.h"

#include <cstdint>

namespace server::demo {

class SqliteFile;

void SimulateTrade(SqliteFile& file, std::uint64_t seed, DemoModel& model);

}  // namespace server::demo
