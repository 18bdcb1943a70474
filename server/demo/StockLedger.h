#pragma once
// The stock as the simulation moves it: running balances per warehouse and material,
// and the moving average cost per company and material. Every change is written as a
// NORVA_MAT.MOVIMENTO_ESTOQUE row carrying the balance after it; every purchase entry
// also writes the new average to NORVA_MAT.CUSTO_MEDIO_MATERIAL.
#include "server/demo/SqlWriter.h"
#include "server/demo/Units.h"

#include <map>
#include <set>
#include <utility>

namespace server::demo {

class StockLedger {
 public:
  explicit StockLedger(SqliteFile& file);

  // Takes up the stock a finished simulation left in the file: balances, averages and the
  // numbering of movements and costs; writeStockRecords then updates the records.
  void resume();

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
  // balance, plus the given records that never moved (balance 0). After resume() the
  // records already written get the new balance.
  void writeStockRecords(const std::vector<std::pair<int, int>>& unmovedRecords = {});

 private:
  void write(int company, int warehouse, int material, Day day, char type, const char* origin,
             double quantity, double unitCost, double balanceAfter);

  SqliteFile& file_;
  Insert movement_;
  Insert cost_;
  std::int64_t nextMovement_ = 1;
  std::int64_t nextCost_ = 1;
  bool resumed_ = false;
  std::set<std::pair<int, int>> recorded_;              // (warehouse, material) records found by resume()
  std::set<std::pair<int, int>> moved_;                 // (warehouse, material) with a movement written here
  std::map<std::pair<int, int>, double> balances_;      // (warehouse, material)
  std::map<std::pair<int, int>, double> companyStock_;  // (company, material)
  std::map<std::pair<int, int>, double> averages_;      // (company, material)
};

}  // namespace server::demo
