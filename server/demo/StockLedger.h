#pragma once
// The stock as the simulation moves it: running balances per warehouse and material,
// and the moving average cost per company and material. Every change is written as a
// NORVA_MAT.MOVIMENTO_ESTOQUE row carrying the balance after it; every purchase entry
// also writes the new average to NORVA_MAT.CUSTO_MEDIO_MATERIAL.
#include "server/demo/SqlWriter.h"
#include "server/demo/Units.h"

#include <map>
#include <utility>

namespace server::demo {

class StockLedger {
 public:
  explicit StockLedger(SqliteFile& file);

  double balance(int warehouse, int material) const;
  double companyBalance(int company, int material) const;
  // The current average cost; 0 before the company's first purchase of the material.
  double averageCost(int company, int material) const;

  // A purchase entry: quantity in stock units at the unit cost it brings in. Moves the
  // company's average: (balance x average + quantity x cost) / (balance + quantity).
  void purchase(int company, int warehouse, int material, Day day, double quantity, double unitCost);
  // Entries other than purchases come in at the current average and leave it unchanged.
  void entry(int company, int warehouse, int material, Day day, const char* origin, double quantity);
  // Throws std::logic_error when the warehouse holds less than the quantity.
  void exit(int company, int warehouse, int material, Day day, const char* origin, double quantity);

  // One NORVA_MAT.ESTOQUE row per warehouse and material ever moved, holding the final
  // balance, plus the given records that never moved (balance 0).
  void writeStockRecords(const std::vector<std::pair<int, int>>& unmovedRecords);

 private:
  void write(int company, int warehouse, int material, Day day, char type, const char* origin,
             double quantity, double unitCost, double balanceAfter);

  SqliteFile& file_;
  Insert movement_;
  Insert cost_;
  std::int64_t nextMovement_ = 1;
  std::int64_t nextCost_ = 1;
  std::map<std::pair<int, int>, double> balances_;      // (warehouse, material)
  std::map<std::pair<int, int>, double> companyStock_;  // (company, material)
  std::map<std::pair<int, int>, double> averages_;      // (company, material)
};

}  // namespace server::demo
