#pragma once
// How the registry grows with the scale, as a growing distributor's does: thousands of
// items from a hundred suppliers, more depots, a longer chart of accounts and more cost
// objects. Scale 1 adds nothing: its database is the small, hand-written one. The grown
// rows take codes of their own ranges, apart from the hand-written and scripted rows.
#include "server/demo/DemoModel.h"

namespace server::demo {

class SqliteFile;

struct Growth {
  int materials = 0;
  int groups = 0;
  int merchandiseSuppliers = 0;
  int serviceSuppliers = 0;
  int warehouses = 0;
  int accounts = 0;
  int costObjects = 0;
};

Growth GrowthAt(int scale);

namespace grown {
constexpr int kFirstMaterial = 10001;
constexpr int kFirstMerchandiseSupplier = 1001;
constexpr int kFirstServiceSupplier = 2001;
constexpr int kFirstWarehouse = 101;
constexpr int kFirstCostObject = 101;
// Group codes are the family's code times 1000 plus a sequence: 1001, 2001, ...
constexpr int kGroupsPerFamily = 1000;
}  // namespace grown

// Suppliers of the grown catalogue and of the grown expenses (Partners).
void WriteGrownSuppliers(SqliteFile& file, const DemoModel& model);
// Groups, materials and one product per material, after the hand-written ones (Catalogue).
void WriteGrownCatalogue(SqliteFile& file, DemoModel& model);
// Depots fed by the main warehouses, cost objects and the expense accounts with their
// monthly bills (Organization; the chart's rows are written there).
void WriteGrownWarehouses(SqliteFile& file, DemoModel& model);
void WriteGrownCostObjects(SqliteFile& file, DemoModel& model);

// The grown expense accounts: under which synthetic account, with which description.
struct GrownAccount {
  const char* parent;  // classification of the synthetic account ("4.1")
  int number;
  int position;  // the analytic position under the parent: "4.1.<position>"
  QString description;
};
std::vector<GrownAccount> GrownAccounts(int scale);

}  // namespace server::demo
