#pragma once
// What the parts of the generator share: the codes of the registry rows written first
// (companies, warehouses, materials, products, partners) and the documents the trading
// simulation leaves for the financial part.
#include "server/demo/Units.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace server::demo {

// The simulated period: two years of business up to the generator's fixed "today".
struct Period {
  Day first = 0;
  Day last = 0;
};

struct CompanyInfo {
  int code = 0;
  int mainWarehouse = 0;         // purchases enter here and most sales leave from it
  int annexWarehouse = 0;        // stocked by transfers from the main one; 0 = none
  int damagedWarehouse = 0;      // holds damaged goods in the first months, then closed
  int consumptionWarehouse = 0;  // stocked consumption materials; 0 = the main one
  double salesPerDay = 0;        // output invoices per business day at scale 1
  // What the company bills in an average month at scale 1. Its hand-written bills and its
  // use of packing material are sized for it; a grown company's grow with its billing.
  Cents monthlySales = 0;
  QString bankAccount;
  QString investmentAccount;
  QString cashAccount;
  std::vector<int> customers;
  std::vector<int> depots;  // grown with the scale: stocked by transfers from the main warehouse
};

struct MaterialInfo {
  int code = 0;
  char kind = 'P';  // TIPO_MATERIAL
  bool direct = false;
  QString stockUnit;
  double netWeight = 0;  // kg per stock unit
  Cents unitCost = 0;    // usual purchase cost per stock unit at the start of the period
  QString purchaseUnit;  // unit typed on purchase invoices
  double purchaseFactor = 1;
  int supplier = 0;
  unsigned companies = 0;  // bit (code - 1) for each company that trades it
  bool ipi = false;
  bool icmsSt = false;
  int purchaseCategory = 0;
  Day lastTradeDay = 0;  // discontinued: no purchases or sales after this day; 0 = none

  bool tradedBy(int company) const { return (companies >> (company - 1)) & 1u; }
  bool stocked() const { return !direct && kind != 'S'; }
};

struct ProductInfo {
  int sequence = 0;
  int material = 0;
  QString unit;
  double factor = 1;  // stock units per product unit
  Cents price = 0;
};

// A closed purchase invoice, as the payables part needs it.
struct PurchaseDocument {
  int sequence = 0;
  int company = 0;
  int supplier = 0;
  QString number;
  Day issued = 0;
  Day entered = 0;
  Cents total = 0;
  int category = 0;
};

// An output invoice that bills the customer (sale, shipment, complement).
struct SaleDocument {
  int sequence = 0;
  int company = 0;
  int customer = 0;
  QString number;
  Day issued = 0;
  Cents total = 0;
  char situation = 'N';      // 'N', 'C' cancelled, 'R' returned in full
  Day returnedOn = 0;        // for 'R': the day the goods came back
  bool billedLater = false;  // shipment ('R' operation): the title is issued days later
};

// A monthly bill of a grown expense account, split among cost objects.
struct GrownExpense {
  int account = 0;
  int supplier = 0;
  std::vector<int> costObjects;
  double percents[3] = {0, 0, 0};  // per company, of its average monthly billing; 0 = none
};

struct DemoModel {
  Period period;
  int scale = 1;
  std::uint64_t seed = 0;
  std::vector<CompanyInfo> companies;
  std::vector<MaterialInfo> materials;
  std::map<int, std::size_t> materialIndex;  // code -> position in materials
  std::vector<ProductInfo> products;
  std::vector<GrownExpense> grownExpenses;  // empty at scale 1

  std::vector<PurchaseDocument> purchases;
  std::vector<SaleDocument> sales;

  const CompanyInfo& company(int code) const { return companies.at(static_cast<std::size_t>(code - 1)); }
  CompanyInfo& company(int code) { return companies.at(static_cast<std::size_t>(code - 1)); }
  const MaterialInfo& material(int code) const;
};

}  // namespace server::demo
