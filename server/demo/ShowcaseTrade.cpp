#include "platform/sys/DateTime.h"
#include "server/demo/BrazilianIds.h"
#include "server/demo/Codes.h"
#include "server/demo/Documents.h"
#include "server/demo/Random.h"
#include "server/demo/Showcase.h"
#include "server/demo/StockLedger.h"

#include <stdexcept>

namespace server::demo {

namespace {

constexpr int kHeadOffice = 1;

Day dayOf(int year, int month, int day) { return static_cast<Day>(sys::EncodeDate(year, month, day)); }

// The suppliers of the scripted materials and the head office's auditors.
void writeSuppliers(SqliteFile& file, Random& random) {
  Insert supplier(file, QStringLiteral("NORVA_MAT.FORNECEDOR"),
                  {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ", "CIDADE", "UF", "ATIVO"});
  supplier.row({supplier::kPreserves, QStringLiteral("Conservas Vale do Ribeira Ltda."),
                QStringLiteral("Vale do Ribeira"), FormatCnpj(RandomCnpjRoot(random), 1),
                QStringLiteral("Registro"), QStringLiteral("SP"), 1});
  supplier.row({supplier::kGiftBaskets, QStringLiteral("Cestas e Presentes Bandeirante Ltda."),
                QStringLiteral("Cestas Bandeirante"), FormatCnpj(RandomCnpjRoot(random), 1),
                QStringLiteral("São José do Rio Preto"), QStringLiteral("SP"), 1});
  supplier.row({supplier::kAuditor, QStringLiteral("Moraes & Prado Auditores Independentes S/S"),
                QStringLiteral("Moraes & Prado"), FormatCnpj(RandomCnpjRoot(random), 1),
                QStringLiteral("São Paulo"), QStringLiteral("SP"), 1});
}

const ProductInfo& productOf(const DemoModel& model, int material) {
  for (const ProductInfo& product : model.products)
    if (product.material == material && product.factor == 1) return product;
  throw std::logic_error("material de demonstração sem produto vendido por unidade");
}

PurchaseLine purchaseLine(const MaterialInfo& material, double quantity, Random& random) {
  PurchaseLine line;
  line.material = material.code;
  line.quantity = quantity;
  line.unit = material.purchaseUnit;
  line.factor = material.purchaseFactor;
  line.unitPrice = ToCents(Money(material.unitCost) * material.purchaseFactor * random.between(0.97, 1.03));
  return line;
}

SaleLine saleLine(const ProductInfo& product, double quantity, int warehouse) {
  SaleLine line;
  line.product = &product;
  line.quantity = quantity;
  line.unitPrice = product.price;
  line.value = ToCents(quantity * Money(product.price));
  line.warehouse = warehouse;
  return line;
}

}  // namespace

ShowcaseDocuments WriteShowcaseTrade(SqliteFile& file, std::uint64_t seed, DemoModel& model) {
  Random random(seed, 8);
  writeSuppliers(file, random);
  StockLedger stock(file);
  stock.resume();
  PurchaseBook purchases(file, stock, model, random);
  purchases.resumeNumbering(file);
  SalesBook sales(file, stock, model, random);
  sales.resumeNumbering(file, QStringLiteral("2"));
  const CompanyInfo& head = model.company(kHeadOffice);
  const int warehouse = head.mainWarehouse;
  const Day today = model.period.last;
  ShowcaseDocuments documents;

  // The gloves were kept in stock until their registration changed to direct application;
  // the balance the count of February 2025 found is still on the books.
  const MaterialInfo& gloves = model.material(material::kNitrileGloves);
  stock.entry(kHeadOffice, head.consumptionWarehouse, gloves.code, dayOf(2025, 2, 3), "AJ", 140);

  // Panettone for Christmas 2025 only: what was left went to a charity at the year's end,
  // and in January a customer sent back what it had not sold, which was discarded.
  const MaterialInfo& panettone = model.material(material::kPanettone);
  const ProductInfo& panettoneUnit = productOf(model, panettone.code);
  purchases.record(kHeadOffice, warehouse, panettone.supplier, panettone.purchaseCategory,
                   dayOf(2025, 10, 20), 'F', {purchaseLine(panettone, 25, random)});
  documents.panettone = model.purchases.back();
  const int panettoneCustomer = random.pick(head.customers);
  sales.record(kHeadOffice, panettoneCustomer, ordercategory::kSale, dayOf(2025, 11, 24), 'N',
               {saleLine(panettoneUnit, 180, warehouse)});
  documents.panettoneSales.push_back(model.sales.back());
  sales.record(kHeadOffice, random.pick(head.customers), ordercategory::kSale, dayOf(2025, 12, 5), 'N',
               {saleLine(panettoneUnit, 96, warehouse)});
  documents.panettoneSales.push_back(model.sales.back());
  stock.exit(kHeadOffice, warehouse, panettone.code, dayOf(2025, 12, 30), "AJ",
             stock.balance(warehouse, panettone.code));
  sales.record(kHeadOffice, panettoneCustomer, ordercategory::kReturn, dayOf(2026, 1, 12), 'N',
               {saleLine(panettoneUnit, 18, warehouse)});
  stock.exit(kHeadOffice, warehouse, panettone.code, dayOf(2026, 1, 12), "AJ", 18);

  // Heart of palm for a launch that was postponed: it has waited in the warehouse since.
  const MaterialInfo& palm = model.material(material::kHeartOfPalm);
  purchases.record(kHeadOffice, warehouse, palm.supplier, palm.purchaseCategory, dayOf(2025, 11, 10), 'F',
                   {purchaseLine(palm, 30, random)});
  documents.heartOfPalm = model.purchases.back();

  // Christmas baskets for 2026, with a mug given away with each one.
  const MaterialInfo& basket = model.material(material::kChristmasBasket);
  const MaterialInfo& mug = model.material(material::kGiftMug);
  purchases.record(kHeadOffice, warehouse, basket.supplier, basket.purchaseCategory, dayOf(2026, 10, 16), 'F',
                   {purchaseLine(basket, 120, random), purchaseLine(mug, 5, random)});
  documents.christmas = model.purchases.back();

  // A bonus shipment typed for the wrong customer and cancelled: nothing leaves the stock.
  sales.record(kHeadOffice, random.pick(head.customers), ordercategory::kBonus, today, 'C',
               {saleLine(productOf(model, 1013), 12, warehouse)});

  // The first baskets sold; the mugs go out on the same invoice without price or value.
  SaleLine gift = saleLine(productOf(model, mug.code), 40, warehouse);
  gift.gift = true;
  sales.record(kHeadOffice, random.pick(head.customers), ordercategory::kSale, today, 'N',
               {saleLine(productOf(model, basket.code), 40, warehouse), gift});
  documents.giftSale = model.sales.back();

  // A return of baskets typed for the wrong customer and cancelled: nothing comes back.
  sales.record(kHeadOffice, random.pick(head.customers), ordercategory::kReturn, today, 'C',
               {saleLine(productOf(model, basket.code), 6, warehouse)});

  stock.writeStockRecords();
  return documents;
}

}  // namespace server::demo
