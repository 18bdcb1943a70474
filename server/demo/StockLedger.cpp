/*
 * Keeps the simulation's stock in memory and mirrors each change to the database as it happens.
 * Every movement goes through write(), which updates the warehouse balance, the company total and
 * the set of moved pairs before inserting a movement row with the next sequence number; purchase()
 * also moves the company's average cost and records it. Balances are keyed by warehouse and
 * material, averages and company totals by company and material, so a transfer (an exit and an
 * entry within one company) leaves the company total unchanged. resume() goes before any movement
 * when the file already holds a simulation, and writeStockRecords() comes last.
 */
#include "server/demo/StockLedger.h"

#include <stdexcept>

namespace server::demo {

namespace {

// Costs are kept, and stored, to four decimals; the next average starts from the stored one.
constexpr int kCostDecimals = 4;

// Missing keys read as 0 without being inserted, so a lookup never creates a balance that
// writeStockRecords would then write out.
double valueOr0(const std::map<std::pair<int, int>, double>& map, std::pair<int, int> key) {
  const auto found = map.find(key);
  return found == map.end() ? 0.0 : found->second;
}

}  // namespace

// Both inserts are prepared once here and reused for every movement and cost row.
StockLedger::StockLedger(SqliteFile& file)
    : file_(file),
      movement_(
          file, QStringLiteral("NORVA_MAT.MOVIMENTO_ESTOQUE"),
          {"SEQUENCIAL_MOVIMENTO", "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL",
           "DATA_MOVIMENTO", "TIPO_MOVIMENTO", "ORIGEM", "QUANTIDADE", "VALOR_UNITARIO", "SALDO_QUANTIDADE"}),
      cost_(file, QStringLiteral("NORVA_MAT.CUSTO_MEDIO_MATERIAL"),
            {"SEQUENCIAL_CUSTO", "CODIGO_EMPRESA", "CODIGO_MATERIAL", "DATA", "CUSTO_MEDIO"}) {}

void StockLedger::resume() {
  nextMovement_ = NextKey(file_, "NORVA_MAT.MOVIMENTO_ESTOQUE", "SEQUENCIAL_MOVIMENTO");
  nextCost_ = NextKey(file_, "NORVA_MAT.CUSTO_MEDIO_MATERIAL", "SEQUENCIAL_CUSTO");
  // The join gives each stored record its warehouse's company, so company totals are rebuilt by
  // summing that company's warehouses: 10 in one warehouse and 5 in another of company 1 give 15.
  const auto records = file_.numbers(QStringLiteral(
      "SELECT a.CODIGO_EMPRESA, e.CODIGO_ALMOXARIFADO, e.CODIGO_MATERIAL, e.QUANTIDADE"
      " FROM \"NORVA_MAT.ESTOQUE\" e JOIN \"NORVA_MAT.ALMOXARIFADO\" a USING (CODIGO_ALMOXARIFADO)"));
  for (const auto& r : records) {
    const int company = static_cast<int>(r[0]), warehouse = static_cast<int>(r[1]);
    const int material = static_cast<int>(r[2]);
    balances_[{warehouse, material}] = r[3];
    // Remembered so writeStockRecords updates these rows rather than inserting duplicates.
    recorded_.insert({warehouse, material});
    companyStock_[{company, material}] += r[3];
  }
  // The latest average per company and material: SQLite takes the bare column from the row
  // that holds the max().
  const auto costs = file_.numbers(
      QStringLiteral("SELECT CODIGO_EMPRESA, CODIGO_MATERIAL, CUSTO_MEDIO, max(SEQUENCIAL_CUSTO)"
                     " FROM \"NORVA_MAT.CUSTO_MEDIO_MATERIAL\" GROUP BY CODIGO_EMPRESA, CODIGO_MATERIAL"));
  // Each group yields its latest average in c[2]; c[3] only serves to pick that row.
  for (const auto& c : costs) averages_[{static_cast<int>(c[0]), static_cast<int>(c[1])}] = c[2];
  // Without this flag writeStockRecords inserts every balance as a new record.
  resumed_ = true;
}

double StockLedger::balance(int warehouse, int material) const {
  return valueOr0(balances_, {warehouse, material});
}

double StockLedger::companyBalance(int company, int material) const {
  return valueOr0(companyStock_, {company, material});
}

double StockLedger::averageCost(int company, int material) const {
  return valueOr0(averages_, {company, material});
}

void StockLedger::purchase(int company, int warehouse, int material, Day day, double quantity,
                           double unitCost) {
  const double cost = RoundTo(unitCost, kCostDecimals);
  const double held = companyBalance(company, material);
  // The average is per company, so held is the company total over all its warehouses. Holding 10
  // at 2.0000 and buying 30 at 3.0000 gives (10 × 2 + 30 × 3) / 40 = 2.75. With nothing held the
  // average is simply the purchase cost.
  const double average =
      RoundTo((held * averageCost(company, material) + quantity * cost) / (held + quantity), kCostDecimals);
  averages_[{company, material}] = average;
  const double after = balance(warehouse, material) + quantity;
  // Type 'E' with origin "NE" marks a purchase entry, valued at the rounded incoming cost rather
  // than the new average.
  write(company, warehouse, material, day, 'E', "NE", quantity, cost, after);
  cost_.row({nextCost_++, company, material, static_cast<double>(day), average});
}

void StockLedger::entry(int company, int warehouse, int material, Day day, const char* origin,
                        double quantity) {
  // Valued at the current average, so averageCost is left as it was; an entry before the company's
  // first purchase is valued at 0.
  write(company, warehouse, material, day, 'E', origin, quantity, averageCost(company, material),
        balance(warehouse, material) + quantity);
}

void StockLedger::exit(int company, int warehouse, int material, Day day, const char* origin,
                       double quantity) {
  const double after = balance(warehouse, material) - quantity;
  // The tolerance lets an exit of the whole balance pass despite floating-point residue: exiting
  // 0.1 + 0.2 from 0.3 leaves about -5.6e-17. The check comes before write(), so a rejected exit
  // changes nothing.
  if (after < -1e-9) throw std::logic_error("saída de estoque maior que o saldo do almoxarifado");
  write(company, warehouse, material, day, 'S', origin, quantity, averageCost(company, material), after);
}

void StockLedger::write(int company, int warehouse, int material, Day day, char type, const char* origin,
                        double quantity, double unitCost, double balanceAfter) {
  // The balance is set from the caller's balanceAfter rather than adjusted here, while the company
  // total moves by the quantity with the sign taken from the type.
  balances_[{warehouse, material}] = balanceAfter;
  moved_.insert({warehouse, material});
  companyStock_[{company, material}] += type == 'E' ? quantity : -quantity;
  movement_.row({nextMovement_++, company, warehouse, material, static_cast<double>(day),
                 QString(QLatin1Char(type)), QString::fromLatin1(origin), quantity, unitCost, balanceAfter});
}

void StockLedger::writeStockRecords(const std::vector<std::pair<int, int>>& unmovedRecords) {
  Insert stock(file_, QStringLiteral("NORVA_MAT.ESTOQUE"),
               {"CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL", "QUANTIDADE"});
  Statement update(file_, QStringLiteral("UPDATE \"NORVA_MAT.ESTOQUE\" SET QUANTIDADE = ?"
                                         " WHERE CODIGO_ALMOXARIFADO = ? AND CODIGO_MATERIAL = ?"));
  // Without resume(), or for a pair no stored record had, a new row is inserted; a resumed pair
  // that moved gets its quantity updated; a resumed pair that never moved keeps its row untouched.
  for (const auto& [key, quantity] : balances_) {
    if (!resumed_ || !recorded_.count(key)) {
      stock.row({key.first, key.second, quantity});
    } else if (moved_.count(key)) {
      update.run({quantity, key.first, key.second});
    }
  }
  // Only pairs with no balance at all get a zero row, so a pair that moved and came back to 0 is
  // not written twice.
  for (const auto& [warehouse, material] : unmovedRecords)
    if (!balances_.count({warehouse, material})) stock.row({warehouse, material, 0.0});
}

}  // namespace server::demo
