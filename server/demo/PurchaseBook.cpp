/*
 * Writes purchase invoices and their items into two tables, passes finished stocked items to the
 * stock ledger, and adds finished invoices to the model's purchase list. resumeNumbering reads the
 * highest keys already in the file, and the highest invoice number for each supplier, so that
 * record continues numbering from there. record works in three steps. First it prices every line,
 * then it spreads the invoice-level charges over the lines, and then it writes the invoice before
 * its items so that each item can point at the invoice sequence.
 */
#include "server/demo/Codes.h"
#include "server/demo/Documents.h"
#include "server/demo/Random.h"
#include "server/demo/StockLedger.h"

namespace server::demo {

namespace {

// Amounts of one item, all in cents. The invoice-level parts (freight, expenses and
// invoiceDiscount) are filled in only after every line has been priced.
struct ItemValues {
  Cents goods = 0, ipi = 0, icmsSt = 0, freight = 0, expenses = 0, itemDiscount = 0, invoiceDiscount = 0;
  // Item value as stored: charges added and both discounts subtracted. The invoice total is the
  // sum of these values.
  Cents total() const { return goods + ipi + icmsSt + freight + expenses - itemDiscount - invoiceDiscount; }
};

}  // namespace

// Each Insert names its table and its column order, and the value lists passed to row in record
// must follow that same order.
PurchaseBook::PurchaseBook(SqliteFile& file, StockLedger& stock, DemoModel& model, Random& random)
    : stock_(stock),
      model_(model),
      random_(random),
      invoice_(file, QStringLiteral("NORVA_MAT.NOTA_ENTRADA"),
               {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR",
                "SEQUENCIAL_CATEGORIA_ENTRADA", "CODIGO_ALMOXARIFADO", "NUMERO_NOTA", "SERIE", "DATA_EMISSAO",
                "DATA_ENTRADA", "SITUACAO", "VALOR_TOTAL"}),
      item_(file, QStringLiteral("NORVA_MAT.ITEM_ENTRADA"),
            {"SEQUENCIAL_ITEM_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "UNIDADE_ENTRADA",
             "QUANTIDADE", "VALOR_UNITARIO", "VALOR_MERCADORIA", "VALOR_IPI", "VALOR_ICMS_ST", "VALOR_FRETE",
             "DESPESAS_ACESSORIAS", "VALOR_DESCONTO_ITEM", "DESCONTO_NOTA"}) {}

void PurchaseBook::resumeNumbering(SqliteFile& file) {
  nextInvoice_ = static_cast<int>(NextKey(file, "NORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"));
  nextItem_ = static_cast<int>(NextKey(file, "NORVA_MAT.ITEM_ENTRADA", "SEQUENCIAL_ITEM_ENTRADA"));
  const auto numbers = file.numbers(QStringLiteral(
      "SELECT CODIGO_FORNECEDOR, max(NUMERO_NOTA) FROM \"NORVA_MAT.NOTA_ENTRADA\" GROUP BY 1"));
  // Each supplier's next number lies 1 to 40 above its highest number on file. For example, a
  // maximum of 120 gives a next number from 121 to 160.
  for (const auto& row : numbers)
    nextNumberBySupplier_[static_cast<int>(row[0])] = static_cast<int>(row[1]) + random_.between(1, 40);
}

// lines must not be empty, because accessory expenses are placed on the first item.
void PurchaseBook::record(int company, int warehouse, int supplier, int category, Day entered, char situation,
                          const std::vector<PurchaseLine>& lines) {
  std::vector<ItemValues> values(lines.size());
  std::vector<Cents> goods(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const MaterialInfo& material = model_.material(lines[i].material);
    ItemValues& v = values[i];
    v.goods = ToCents(lines[i].quantity * Money(lines[i].unitPrice));
    // IPI is 5% and ICMS-ST 7.5% of the goods value, applied only to materials flagged for them.
    // One item in five gets a 2–5% discount.
    if (material.ipi) v.ipi = PercentOf(v.goods, 5.0);
    if (material.icmsSt) v.icmsSt = PercentOf(v.goods, 7.5);
    if (random_.chance(0.2)) v.itemDiscount = PercentOf(v.goods, random_.between(2, 5));
    goods[i] = v.goods;
  }
  // Freight, accessory expenses and the invoice discount are typed once per invoice and
  // spread over the items by their goods value.
  const bool services = category == purchasecategory::kServices;
  if (!services && random_.chance(0.3)) {
    // Freight is a whole number from 80 to 400 times 100, so 8000 to 40000 cents, shared by goods
    // value. Invoices in the services category never carry freight.
    const std::vector<Cents> shares = Apportion(random_.between(80, 400) * 100, goods);
    for (std::size_t i = 0; i < lines.size(); ++i) values[i].freight = shares[i];
  }
  if (random_.chance(0.1)) values.front().expenses = random_.between(1000, 6000);
  if (random_.chance(0.1)) {
    Cents totalGoods = 0;
    for (Cents g : goods) totalGoods += g;
    // The invoice discount is 1–3% of all goods and is shared over the items in the same way.
    const std::vector<Cents> shares = Apportion(PercentOf(totalGoods, random_.between(1, 3)), goods);
    for (std::size_t i = 0; i < lines.size(); ++i) values[i].invoiceDiscount = shares[i];
  }
  Cents total = 0;
  for (const ItemValues& v : values) total += v.total();

  const int sequence = nextInvoice_++;
  auto number = nextNumberBySupplier_.find(supplier);
  // A supplier not yet seen starts at a random number from 1000 to 90000.
  if (number == nextNumberBySupplier_.end())
    number = nextNumberBySupplier_.emplace(supplier, random_.between(1000, 90000)).first;
  const int invoiceNumber = number->second;
  number->second += random_.between(1, 40);  // the supplier also bills other customers
  // The issue date falls up to four days before the entry date.
  const Day issued = entered - random_.between(0, 4);
  // Services and fixed assets get no warehouse, and services also get no series.
  const bool stocked = category != purchasecategory::kServices && category != purchasecategory::kFixedAssets;
  invoice_.row({sequence, company, supplier, category,
                stocked ? SqlValue(std::int64_t{warehouse}) : SqlValue(Null), invoiceNumber,
                services ? SqlValue(Null) : SqlValue(QStringLiteral("1")), static_cast<double>(issued),
                static_cast<double>(entered), QString(QLatin1Char(situation)), Money(total)});

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PurchaseLine& line = lines[i];
    const ItemValues& v = values[i];
    item_.row({nextItem_++, sequence, line.material, line.unit, line.quantity, Money(line.unitPrice),
               Money(v.goods), AmountOrNull(v.ipi), AmountOrNull(v.icmsSt), AmountOrNull(v.freight),
               AmountOrNull(v.expenses), AmountOrNull(v.itemDiscount), AmountOrNull(v.invoiceDiscount)});
    const MaterialInfo& material = model_.material(line.material);
    // Only finished invoices ('F') move stock, and only for stocked materials. The quantity is
    // converted by the line's factor, and the unit cost is the item's full value (taxes, freight
    // and discounts included) divided by that converted quantity.
    if (situation == 'F' && material.stocked()) {
      const double quantity = line.quantity * line.factor;
      stock_.purchase(company, warehouse, line.material, entered, quantity, Money(v.total()) / quantity);
    }
  }

  // Finished invoices with a positive total are added to model_.purchases, except those in the
  // bonus-received category.
  if (situation == 'F' && category != purchasecategory::kBonusReceived && total > 0) {
    PurchaseDocument document;
    document.sequence = sequence;
    document.company = company;
    document.supplier = supplier;
    document.number = QString::number(invoiceNumber);
    document.issued = issued;
    document.entered = entered;
    document.total = total;
    document.category = category;
    model_.purchases.push_back(document);
  }
}

}  // namespace server::demo
