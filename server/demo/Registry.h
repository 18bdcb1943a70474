#pragma once
// The registry rows written before any movement: companies and their grants, warehouses,
// chart of accounts, expense accounts and cost objects, financial reference tables,
// suppliers and customers (Organization.cpp); units, families, groups, materials,
// products and document categories (Catalogue.cpp).
#include "server/demo/DemoModel.h"

namespace server::demo {

class Random;
class SqliteFile;

void WriteOrganization(SqliteFile& file, Random& random, DemoModel& model);
void WritePartners(SqliteFile& file, Random& random, DemoModel& model);
void WriteCatalogue(SqliteFile& file, DemoModel& model);

}  // namespace server::demo
