/*
 * Simulates business-day trading for every company of the demo model and writes it through the
 * purchase and sales books and the stock ledger. The constructor orders each company's products,
 * shuffled into a sales rank when the catalogue grew with the scale, and turns expected sales and
 * fixed consumption into a daily demand per company and material. run() then walks the period,
 * taking due returns and write-offs first, then per company restocking, extra purchases, sales and
 * complements, with weekly consumption and transfers and month-end counts and damaged goods. Sales
 * only take what the chosen warehouse holds, and returns decided at sale time wait in a queue
 * keyed by their day.
 */
#include "server/demo/Trade.h"

#include "platform/sys/DateTime.h"
#include "server/demo/Codes.h"
#include "server/demo/Documents.h"
#include "server/demo/Random.h"
#include "server/demo/StockLedger.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace server::demo {

namespace {

// Average lines per sale invoice, used only to estimate demand; sell() itself draws 1 to 6 lines.
constexpr double kLinesPerSale = 3.5;
// A grown catalogue sells with a long tail: the product of rank r among n is picked with
// probability ((r + 1) / n)^k - (r / n)^k, so a tenth of the catalogue takes 40% of the lines.
constexpr double kTailExponent = 0.4;
// The ranking uses its own Random built from the seed and this number, apart from random_.
constexpr std::uint64_t kRankingStream = 34;

double tailShare(std::size_t rank, std::size_t count) {
  const double n = static_cast<double>(count);
  // With n = 10: rank 0 gets 0.1^0.4 ≈ 0.398 and rank 1 gets 0.2^0.4 − 0.1^0.4 ≈ 0.525 − 0.398 =
  // 0.127. The terms telescope, so all ranks together sum to 1.
  return std::pow((rank + 1) / n, kTailExponent) - std::pow(rank / n, kTailExponent);
}

// Units of raw and stocked consumption materials used per business day at the head office.
const std::map<int, double> kDailyConsumption = {{1012, 20}, {1016, 30},  {1031, 150}, {1032, 1},
                                                 {1033, 8},  {1039, 0.5}, {1040, 1},   {1041, 0.6}};

int monthOf(Day day) { return sys::DecodeDate(day).month; }
// The month changing between this day and the next business day after it makes this the month's
// last business day.
bool isLastBusinessDayOfMonth(Day day) { return monthOf(NextBusinessDay(day + 1)) != monthOf(day); }

class TradeSimulation {
 public:
  // purchases_ and sales_ take stock_ and random_ by reference, so those members are declared, and
  // built, before them.
  TradeSimulation(SqliteFile& file, std::uint64_t seed, DemoModel& model)
      : model_(model),
        longTail_(model.scale > 1),
        random_(seed, 3),
        stock_(file),
        purchases_(file, stock_, model, random_),
        sales_(file, stock_, model, random_) {
    // rankProducts fills productsByCompany_ in rank order; without the long tail estimateDemand
    // fills it in catalogue order instead.
    if (longTail_) rankProducts(seed);
    estimateDemand();
  }

  void run();

 private:
  // A return decided at sale time: every line for a full return, or one reduced line for a partial
  // one.
  struct PendingReturn {
    int company = 0;
    int customer = 0;
    std::vector<SaleLine> lines;
  };

  // A bigger business buys more often rather than in bigger lots, so the purchases grow
  // with the scale as the sales do. Stock running below the reorder cover calls for an
  // order; the order tops up the supplier's materials below the top-up cover, buying for
  // the full cover (all in days of demand).
  double reorderDays() const { return 2.0 + 8.0 / model_.scale; }
  // At scale 1 reorder, top-up and cover are 10, 25 and 45 days; at scale 4 they are 4, 7.75 and
  // 12.75.
  double topUpDays() const { return reorderDays() + 15.0 / model_.scale; }
  double coverDays() const { return reorderDays() + 35.0 / model_.scale; }

  // Prices rise linearly by 0.4% per 30.4 days from the period's first day: after 304 days the
  // factor is 1.04.
  double inflation(Day day) const { return 1.0 + 0.004 * (day - model_.period.first) / 30.4; }
  bool tradable(const MaterialInfo& material, Day day) const {
    return material.lastTradeDay == 0 || day <= material.lastTradeDay;
  }
  int occurrences(double rate) {
    const double whole = std::floor(rate);
    // Turns a fractional rate into a whole count with that mean: 2.3 gives 2, plus 1 with
    // probability 0.3.
    return static_cast<int>(whole) + (random_.chance(rate - whole) ? 1 : 0);
  }
  int stockWarehouse(const CompanyInfo& company, const MaterialInfo& material) const {
    // Consumption materials (kind 'C') are kept in the consumption warehouse, everything else in
    // the main one.
    return material.kind == 'C' ? company.consumptionWarehouse : company.mainWarehouse;
  }
  double demand(int company, int material) const {
    const auto found = demand_.find({company, material});
    return found == demand_.end() ? 0.0 : found->second;
  }

  void rankProducts(std::uint64_t seed);
  void estimateDemand();
  const ProductInfo* pickProduct(const std::vector<const ProductInfo*>& products);
  void transferToDepots(const CompanyInfo& company, Day day);
  PurchaseLine purchaseLine(const MaterialInfo& material, double quantity, Day day);
  std::vector<PurchaseLine> merchandiseLines(int company, int supplier, Day day, int count);
  void replenish(const CompanyInfo& company, Day day);
  void buyExtras(const CompanyInfo& company, Day day);
  void sell(const CompanyInfo& company, Day day);
  void sellComplements(const CompanyInfo& company, Day day);
  void takeReturns(Day day);
  double billedVolume(const CompanyInfo& company);
  void consume(const CompanyInfo& company, Day day);
  void transferToAnnex(const CompanyInfo& company, Day day);
  void countInventory(const CompanyInfo& company, Day day);
  void handleDamagedGoods(const CompanyInfo& company, Day day);
  void writeOffDiscontinued(Day day);

  DemoModel& model_;
  const bool longTail_;  // the catalogue grew with the scale: best sellers and a long tail
  Random random_;
  StockLedger stock_;
  PurchaseBook purchases_;
  SalesBook sales_;
  std::map<std::pair<int, int>, double> demand_;  // (company, material): stock units per business day
  std::map<int, std::vector<const ProductInfo*>> productsByCompany_;
  std::map<int, std::vector<int>> merchandiseSuppliers_;  // by company
  std::multimap<Day, PendingReturn> returns_;
  std::map<int, std::size_t> billedUpTo_;  // by company: the sales already weighed by billedVolume
  Day damagedClosing_ = 0;
  bool fixedAssetBought_ = false;
};

// The products of every company in the order of their sales rank, best sellers first.
void TradeSimulation::rankProducts(std::uint64_t seed) {
  Random ranking(seed, kRankingStream);
  for (const CompanyInfo& company : model_.companies) {
    std::vector<const ProductInfo*>& products = productsByCompany_[company.code];
    for (const ProductInfo& product : model_.products) {
      const MaterialInfo& material = model_.material(product.material);
      // Tradability is judged on the period's first day; a material discontinued later stays
      // listed and sell() filters it by day.
      if (material.tradedBy(company.code) && tradable(material, model_.period.first))
        products.push_back(&product);
    }
    // A Fisher-Yates shuffle with the ranking stream; the shuffled order is the sales rank.
    for (std::size_t i = products.size(); i > 1; --i) std::swap(products[i - 1], products[ranking.index(i)]);
  }
}

const ProductInfo* TradeSimulation::pickProduct(const std::vector<const ProductInfo*>& products) {
  if (!longTail_) return random_.pick(products);
  const double n = static_cast<double>(products.size());
  // Inverse of the tail distribution: rank = floor(n × u^(1/k)) gives P(rank < r) = (r/n)^k,
  // matching tailShare. u = 0.5 gives 0.5^2.5 ≈ 0.177 n, so half the picks fall in the top 18% of
  // ranks. The min keeps the rank inside the list should the draw reach 1.
  const auto rank = static_cast<std::size_t>(n * std::pow(random_.unit(), 1.0 / kTailExponent));
  return products[std::min(rank, products.size() - 1)];
}

void TradeSimulation::estimateDemand() {
  for (const CompanyInfo& company : model_.companies) {
    std::vector<const ProductInfo*>& products = productsByCompany_[company.code];
    if (!longTail_) {
      for (const ProductInfo& product : model_.products) {
        const MaterialInfo& material = model_.material(product.material);
        if (material.tradedBy(company.code) && tradable(material, model_.period.first))
          products.push_back(&product);
      }
    }
    std::set<int> suppliers;
    for (std::size_t rank = 0; rank < products.size(); ++rank) {
      const ProductInfo* product = products[rank];
      const MaterialInfo& material = model_.material(product->material);
      // Mean quantity per line, the midpoint of sell()'s draws: 225 for weight products (50–400),
      // 14 for packs (4–24), 108 for single units (24–192).
      const double meanQuantity = product->unit == QLatin1String("KG") ? 225 : product->factor > 1 ? 14 : 108;
      // Stock units per day: invoices per day × lines per invoice × the product's share of lines ×
      // mean quantity × units per product. Four sales a day at scale 1 over 20 evenly picked
      // single-unit products give 4 × 3.5 / 20 × 108 = 75.6. Several products of one material add
      // up.
      demand_[{company.code, material.code}] +=
          longTail_ ? company.salesPerDay * model_.scale * kLinesPerSale * tailShare(rank, products.size()) *
                          meanQuantity * product->factor
                    : company.salesPerDay * model_.scale * kLinesPerSale /
                          static_cast<double>(products.size()) * meanQuantity * product->factor;
      suppliers.insert(material.supplier);
    }
    // buyExtras draws bonus, cancelled and open invoices from these suppliers.
    merchandiseSuppliers_[company.code].assign(suppliers.begin(), suppliers.end());
    // The branch uses half as much packing and handling material as the head office.
    for (const auto& [material, daily] : kDailyConsumption)
      if (model_.material(material).tradedBy(company.code))
        demand_[{company.code, material}] = daily * model_.scale * (company.code == 1 ? 1.0 : 0.5);
  }
}

PurchaseLine TradeSimulation::purchaseLine(const MaterialInfo& material, double quantity, Day day) {
  PurchaseLine line;
  line.material = material.code;
  line.quantity = quantity;
  line.unit = material.purchaseUnit;
  line.factor = material.purchaseFactor;
  // The price per purchase unit: unit cost times units per purchase unit, raised by inflation and
  // a 0.96–1.06 draw.
  line.unitPrice = ToCents(Money(material.unitCost) * material.purchaseFactor * inflation(day) *
                           random_.between(0.96, 1.06));
  return line;
}

std::vector<PurchaseLine> TradeSimulation::merchandiseLines(int company, int supplier, Day day, int count) {
  std::vector<PurchaseLine> lines;
  for (const MaterialInfo& material : model_.materials) {
    // Walks the catalogue in order, taking each matching resale material with probability 0.6, so
    // earlier materials are favoured; the result may be empty, which callers skip.
    if (static_cast<int>(lines.size()) == count) break;
    if (material.supplier == supplier && material.kind == 'P' && material.tradedBy(company) &&
        tradable(material, day) && random_.chance(0.6))
      lines.push_back(purchaseLine(material, random_.between(1, 4), day));
  }
  return lines;
}

void TradeSimulation::replenish(const CompanyInfo& company, Day day) {
  // A material running low calls for an order from its supplier; the order then tops up
  // every other material of that supplier that is getting low too.
  struct Need {
    const MaterialInfo* material;
    int warehouse;
    double held, daily;
  };
  std::vector<Need> needs;
  std::set<int> calledSuppliers;
  for (const MaterialInfo& material : model_.materials) {
    if (!material.tradedBy(company.code) || !material.stocked()) continue;
    // Materials whose trade ends within 60 days are no longer restocked, so their stock runs down
    // before the write-off.
    if (material.lastTradeDay != 0 && day > material.lastTradeDay - 60) continue;
    const double daily = demand(company.code, material.code);
    if (daily <= 0) continue;
    const int warehouse = stockWarehouse(company, material);
    double held = stock_.balance(warehouse, material.code);
    // The annex is filled from the main warehouse and sells as well, so its stock counts as held
    // for the main warehouse.
    if (company.annexWarehouse && warehouse == company.mainWarehouse)
      held += stock_.balance(company.annexWarehouse, material.code);
    // At scale 1 with 10 units a day: above 250 held the material is left alone; from 101 to 250
    // it joins an order only when some material of its supplier, itself included, is at or below
    // 100.
    if (held > daily * topUpDays()) continue;
    needs.push_back({&material, warehouse, held, daily});
    if (held <= daily * reorderDays()) calledSuppliers.insert(material.supplier);
  }
  // One invoice per supplier, category and warehouse.
  std::map<std::tuple<int, int, int>, std::vector<PurchaseLine>> orders;
  for (const Need& need : needs) {
    const MaterialInfo& material = *need.material;
    if (!calledSuppliers.count(material.supplier)) continue;
    // Buys up to the full cover in purchase units, rounded up: 10 a day, a 45-day cover, 80 held
    // and 12 units per purchase unit give ceil(370 / 12) = 31.
    const double units = std::ceil((need.daily * coverDays() - need.held) / material.purchaseFactor);
    orders[{material.supplier, material.purchaseCategory, need.warehouse}].push_back(
        purchaseLine(material, units, day));
  }
  // The map is ordered, so invoices are recorded in a fixed order and the random draws repeat for
  // a given seed.
  for (const auto& [key, lines] : orders) {
    const auto& [supplier, category, warehouse] = key;
    purchases_.record(company.code, warehouse, supplier, category, day, 'F', lines);
  }
}

void TradeSimulation::buyExtras(const CompanyInfo& company, Day day) {
  const int code = company.code;
  // Each block draws its own chance per company and business day; 0.06 is about one supplies
  // invoice every 17 business days.
  if (random_.chance(0.06)) {  // office and maintenance supplies, used at once
    const int supplier = random_.chance(0.5) ? 11 : 12;
    std::vector<PurchaseLine> lines;
    for (const MaterialInfo& material : model_.materials)
      if (material.supplier == supplier && material.direct && material.tradedBy(code) &&
          material.purchaseCategory == purchasecategory::kConsumption && random_.chance(0.5))
        lines.push_back(purchaseLine(material, random_.between(1, 4), day));
    if (!lines.empty())
      purchases_.record(code, company.consumptionWarehouse, supplier, purchasecategory::kConsumption, day,
                        'F', lines);
  }
  if (random_.chance(0.04)) {  // services: freight on purchases, forklift upkeep, pest control
    std::vector<const MaterialInfo*> services;
    for (const MaterialInfo& material : model_.materials)
      if (material.kind == 'S' && material.tradedBy(code)) services.push_back(&material);
    const MaterialInfo& service = *random_.pick(services);
    PurchaseLine line = purchaseLine(service, 1, day);
    // Services take a wider 0.7–1.5 spread on the bare unit cost, replacing purchaseLine's price.
    line.unitPrice = ToCents(Money(service.unitCost) * random_.between(0.7, 1.5));
    purchases_.record(code, 0, service.supplier, purchasecategory::kServices, day, 'F', {line});
  }
  if (random_.chance(0.015)) {  // goods a supplier sends free of charge
    const int supplier = random_.pick(merchandiseSuppliers_[code]);
    const std::vector<PurchaseLine> lines = merchandiseLines(code, supplier, day, 2);
    if (!lines.empty())
      purchases_.record(code, company.mainWarehouse, supplier, purchasecategory::kBonusReceived, day, 'F',
                        lines);
  }
  if (random_.chance(0.008)) {  // typed by mistake and cancelled
    const int supplier = random_.pick(merchandiseSuppliers_[code]);
    const std::vector<PurchaseLine> lines = merchandiseLines(code, supplier, day, 3);
    if (!lines.empty())
      purchases_.record(code, company.mainWarehouse, supplier, purchasecategory::kResale, day, 'C', lines);
  }
  // Only in the period's last ten days are invoices left open in situation 'A'.
  if (day > model_.period.last - 10 && random_.chance(0.35)) {  // still being typed
    const int supplier = random_.pick(merchandiseSuppliers_[code]);
    const std::vector<PurchaseLine> lines = merchandiseLines(code, supplier, day, 3);
    if (!lines.empty())
      purchases_.record(code, company.mainWarehouse, supplier, purchasecategory::kResale, day, 'A', lines);
  }
  // fixedAssetBought_ makes this a single purchase, by company 1, on the first business day from
  // that date on.
  if (code == 1 && !fixedAssetBought_ && day >= static_cast<Day>(sys::EncodeDate(2025, 3, 10))) {
    fixedAssetBought_ = true;
    const MaterialInfo& shelving = model_.material(1042);
    purchases_.record(code, 0, shelving.supplier, purchasecategory::kFixedAssets, day, 'F',
                      {purchaseLine(shelving, 4, day)});
  }
}

void TradeSimulation::sell(const CompanyInfo& company, Day day) {
  std::vector<const ProductInfo*> candidates;
  for (const ProductInfo* product : productsByCompany_[company.code])
    if (tradable(model_.material(product->material), day)) candidates.push_back(product);

  if (candidates.empty()) return;
  // Invoices per day follow the company's rate times the scale, a fractional rate drawn by
  // occurrences().
  const int invoices = occurrences(company.salesPerDay * model_.scale);
  for (int n = 0; n < invoices; ++n) {
    const double kind = random_.unit();
    // 4% bonus, 5% shipment, 8% retail sale and the remaining 83% sale.
    const int category = kind < 0.04   ? ordercategory::kBonus
                         : kind < 0.09 ? ordercategory::kShipment
                         : kind < 0.17 ? ordercategory::kRetailSale
                                       : ordercategory::kSale;
    const bool bonus = category == ordercategory::kBonus;
    // With an annex, 25% of invoices ship from it; of those left on the main warehouse, 30% move
    // to a random depot when there are depots.
    int warehouse =
        company.annexWarehouse && random_.chance(0.25) ? company.annexWarehouse : company.mainWarehouse;
    if (!company.depots.empty() && warehouse == company.mainWarehouse && random_.chance(0.3))
      warehouse = random_.pick(company.depots);
    const int wanted = bonus ? random_.between(1, 2) : random_.between(1, 6);
    std::vector<SaleLine> lines;
    std::set<int> chosen;
    std::map<int, double> taken;  // stock units per material already on this invoice
    // Up to three attempts per wanted line; a repeated product or one with less than a whole unit
    // left is skipped, so an invoice may end shorter or empty.
    for (int attempt = 0; attempt < wanted * 3 && static_cast<int>(lines.size()) < wanted; ++attempt) {
      const ProductInfo* product = pickProduct(candidates);
      if (!chosen.insert(product->sequence).second) continue;
      double quantity = bonus                                  ? random_.between(2, 12)
                        : product->unit == QLatin1String("KG") ? random_.between(50, 400)
                        : product->factor > 1                  ? random_.between(4, 24)
                                                               : random_.between(24, 192);
      // taken keeps two lines of one material on the same invoice from together asking more than
      // the warehouse holds.
      const double available = stock_.balance(warehouse, product->material) - taken[product->material];
      // Quantities are in product units: a pack of 12 with 100 in stock allows at most floor(100 /
      // 12) = 8.
      quantity = std::min(quantity, std::floor(available / product->factor));
      if (quantity < 1) continue;
      taken[product->material] += quantity * product->factor;
      SaleLine line;
      line.product = product;
      line.quantity = quantity;
      line.unitPrice = ToCents(Money(product->price) * inflation(day) * random_.between(0.97, 1.03));
      line.value = ToCents(quantity * Money(line.unitPrice));
      line.warehouse = warehouse;
      lines.push_back(line);
    }
    if (lines.empty()) continue;

    const int customer = random_.pick(company.customers);
    const double fate = random_.unit();
    char situation = 'N';
    Day returnDay = 0;
    bool partialReturn = false;
    // Non-bonus invoices are cancelled below 0.03; sales from 0.03 to 0.05 come back whole; the
    // remaining non-bonus invoices below 0.09 get a partial return. A return falling after the
    // period is dropped and the invoice stays normal.
    if (!bonus && fate < 0.03) {
      situation = 'C';
    } else if (category == ordercategory::kSale && fate < 0.05) {
      returnDay = NextBusinessDay(day + random_.between(3, 20));
      if (returnDay <= model_.period.last) situation = 'R';
    } else if (!bonus && fate < 0.09) {
      returnDay = NextBusinessDay(day + random_.between(5, 30));
      partialReturn = returnDay <= model_.period.last;
    }
    // The return day goes to the books only for a full return ('R').
    sales_.record(company.code, customer, category, day, situation, lines, situation == 'R' ? returnDay : 0);

    if (situation == 'R') {
      returns_.emplace(returnDay, PendingReturn{company.code, customer, lines});
    } else if (partialReturn) {
      SaleLine line = random_.pick(lines);
      // Takes 20–70% of one line, floored but at least one unit: 40 units at 0.45 give 18.
      line.quantity = std::max(1.0, std::floor(line.quantity * random_.between(0.2, 0.7)));
      line.value = ToCents(line.quantity * Money(line.unitPrice));
      returns_.emplace(returnDay, PendingReturn{company.code, customer, {line}});
    }
  }
}

void TradeSimulation::sellComplements(const CompanyInfo& company, Day day) {
  const std::vector<const ProductInfo*>& products = productsByCompany_[company.code];
  for (int n = occurrences(0.05 * model_.scale); n > 0; --n) {
    SaleLine line;
    line.product = random_.pick(products);
    // A value of 50 to 400 whole units in cents; tax complements below take 2000 to 15000 cents.
    // Neither line sets a quantity.
    line.value = random_.between(50, 400) * 100;
    sales_.record(company.code, random_.pick(company.customers), ordercategory::kPriceComplement, day, 'N',
                  {line});
  }
  for (int n = occurrences(0.012 * model_.scale); n > 0; --n) {
    SaleLine line;
    line.product = random_.pick(products);
    line.value = random_.between(2000, 15000);
    sales_.record(company.code, random_.pick(company.customers), ordercategory::kTaxComplement, day, 'N',
                  {line});
  }
}

void TradeSimulation::takeReturns(Day day) {
  // Every return due today is recorded and removed; the multimap lets several share a day. run()
  // visits only business days, and sell() sets each day through NextBusinessDay.
  const auto [first, last] = returns_.equal_range(day);
  for (auto it = first; it != last; ++it)
    sales_.record(it->second.company, it->second.customer, ordercategory::kReturn, day, 'N',
                  it->second.lines);
  returns_.erase(first, last);
}

// What the company billed since the last call, in weeks of what it bills at scale 1.
double TradeSimulation::billedVolume(const CompanyInfo& company) {
  Cents billed = 0;
  // billedUpTo_ holds each company's first sale not yet weighed, so a call adds only sales
  // recorded since the last; cancelled invoices don't count. Dividing by a week of monthly sales
  // gives 3.0 when a grown company billed three scale-1 weeks.
  std::size_t& next = billedUpTo_[company.code];
  for (; next < model_.sales.size(); ++next) {
    const SaleDocument& sale = model_.sales[next];
    if (sale.company == company.code && sale.situation != 'C') billed += sale.total;
  }
  return Money(billed) / (Money(company.monthlySales) * 7.0 / 30.4);
}

void TradeSimulation::consume(const CompanyInfo& company, Day day) {
  // A grown company packs and handles what it ships: its week's billing, not its scale, sets
  // how much more than the hand-written company it uses.
  const double volume = model_.scale > 1 ? billedVolume(company) : 1.0;
  for (const auto& [code, daily] : kDailyConsumption) {
    const MaterialInfo& material = model_.material(code);
    if (!material.tradedBy(company.code)) continue;
    const int warehouse = stockWarehouse(company, material);
    // Above scale 1 the demand is brought back to scale 1 and multiplied by the billed volume; at
    // scale 1 it is used as it is.
    const double used =
        model_.scale > 1 ? demand(company.code, code) / model_.scale * volume : demand(company.code, code);
    // Five business days of use, varied by ±30% and rounded, capped at what the warehouse holds:
    // 30 a day gives 105 to 195.
    const double quantity =
        std::min(std::floor(used * 5 * random_.between(0.7, 1.3) + 0.5), stock_.balance(warehouse, code));
    if (quantity >= 1) stock_.exit(company.code, warehouse, code, day, "AJ", quantity);
  }
}

void TradeSimulation::transferToAnnex(const CompanyInfo& company, Day day) {
  const std::vector<const ProductInfo*>& products = productsByCompany_[company.code];
  // Four draws; a material drawn twice moves a quarter of what is left. Both legs use the
  // company's average, so its total and average stay unchanged.
  for (int n = 0; n < 4; ++n) {
    const int material = random_.pick(products)->material;
    if (!tradable(model_.material(material), day)) continue;
    const double quantity = std::floor(stock_.balance(company.mainWarehouse, material) * 0.25);
    if (quantity < 1) continue;
    stock_.exit(company.code, company.mainWarehouse, material, day, "TR", quantity);
    stock_.entry(company.code, company.annexWarehouse, material, day, "TR", quantity);
  }
}

// Every week each depot takes a quarter of the main warehouse's stock of a few products,
// the best sellers more often.
void TradeSimulation::transferToDepots(const CompanyInfo& company, Day day) {
  const std::vector<const ProductInfo*>& products = productsByCompany_[company.code];
  // Twelve draws per depot by sales rank; each depot drains the main warehouse further for the
  // next.
  for (int depot : company.depots)
    for (int n = 0; n < 12; ++n) {
      const int material = pickProduct(products)->material;
      if (!tradable(model_.material(material), day)) continue;
      const double quantity = std::floor(stock_.balance(company.mainWarehouse, material) * 0.25);
      if (quantity < 1) continue;
      stock_.exit(company.code, company.mainWarehouse, material, day, "TR", quantity);
      stock_.entry(company.code, depot, material, day, "TR", quantity);
    }
}

void TradeSimulation::countInventory(const CompanyInfo& company, Day day) {
  const std::vector<const ProductInfo*>& products = productsByCompany_[company.code];
  for (int n = 0; n < 3; ++n) {
    const int material = random_.pick(products)->material;
    const double held = stock_.balance(company.mainWarehouse, material);
    // Half the counts find 1 to 3 units missing, capped at what is held; the other half find 1 or
    // 2 extra, but only where an average cost exists, so a surplus is never booked at 0.
    if (random_.chance(0.5)) {
      const double lost = std::min<double>(random_.between(1, 3), held);
      if (lost >= 1) stock_.exit(company.code, company.mainWarehouse, material, day, "AJ", lost);
    } else if (stock_.averageCost(company.code, material) > 0) {
      stock_.entry(company.code, company.mainWarehouse, material, day, "AJ", random_.between(1, 2));
    }
  }
}

void TradeSimulation::handleDamagedGoods(const CompanyInfo& company, Day day) {
  // Only companies with a damaged-goods warehouse, and only up to the closing: month-ends more
  // than 25 days before it move a few units in, and the month-end within those 25 days writes off
  // the whole content.
  if (!company.damagedWarehouse || day > damagedClosing_) return;
  const std::vector<const ProductInfo*>& products = productsByCompany_[company.code];
  if (day < damagedClosing_ - 25) {  // month ends before the closing: set damaged goods apart
    for (int n = 0; n < 2; ++n) {
      const int material = random_.pick(products)->material;
      const double quantity =
          std::min<double>(random_.between(1, 3), stock_.balance(company.mainWarehouse, material));
      if (quantity < 1) continue;
      stock_.exit(company.code, company.mainWarehouse, material, day, "TR", quantity);
      stock_.entry(company.code, company.damagedWarehouse, material, day, "TR", quantity);
    }
    return;
  }
  // A material behind several products is checked again, but its balance is already 0 after the
  // first exit.
  for (const ProductInfo* product : products) {  // the closing: everything is written off
    const double held = stock_.balance(company.damagedWarehouse, product->material);
    if (held > 0) stock_.exit(company.code, company.damagedWarehouse, product->material, day, "AJ", held);
  }
}

void TradeSimulation::writeOffDiscontinued(Day day) {
  // From its last day on, whatever comes back of a discontinued material is written off.
  for (const MaterialInfo& material : model_.materials) {
    // Skips materials without a last day (0) or with one before the period, and days before the
    // last day; from then on each business day empties every warehouse of every company.
    if (material.lastTradeDay < model_.period.first || day < material.lastTradeDay) continue;
    for (const CompanyInfo& company : model_.companies) {
      std::vector<int> warehouses = {company.mainWarehouse, company.annexWarehouse, company.damagedWarehouse};
      warehouses.insert(warehouses.end(), company.depots.begin(), company.depots.end());
      for (int warehouse : warehouses) {
        // A zero code means the company has no such warehouse.
        const double held = warehouse ? stock_.balance(warehouse, material.code) : 0;
        if (held > 0) stock_.exit(company.code, warehouse, material.code, day, "AJ", held);
      }
    }
  }
}

void TradeSimulation::run() {
  // Set before the first day so handleDamagedGoods can compare against it.
  damagedClosing_ = static_cast<Day>(sys::EncodeDate(2025, 6, 30));
  for (Day day = model_.period.first; day <= model_.period.last; ++day) {
    if (!IsBusinessDay(day)) continue;
    // Returns are recorded before the write-off, so whatever comes back of a discontinued material
    // is cleared the same day.
    takeReturns(day);
    writeOffDiscontinued(day);
    for (const CompanyInfo& company : model_.companies) {
      replenish(company, day);
      buyExtras(company, day);
      sell(company, day);
      sellComplements(company, day);
      // Consumption and transfers run on fixed weekdays; if that weekday is not a business day,
      // the week skips them.
      if (WeekDay(day) == 5) consume(company, day);
      if (WeekDay(day) == 1 && company.annexWarehouse) transferToAnnex(company, day);
      if (WeekDay(day) == 1 && !company.depots.empty()) transferToDepots(company, day);
      if (isLastBusinessDayOfMonth(day)) {
        countInventory(company, day);
        handleDamagedGoods(company, day);
      }
    }
  }
  // The inactive warehouse of company 3 still lists the discontinued cups it never held.
  stock_.writeStockRecords({{7, 1046}});
}

}  // namespace

void SimulateTrade(SqliteFile& file, std::uint64_t seed, DemoModel& model) {
  // A temporary simulation runs once; its ledger writes the stock records at the end of run().
  TradeSimulation(file, seed, model).run();
}

}  // namespace server::demo
