/*
 * Writes one output invoice and its item rows per call to record, moves stock for each item, and
 * registers sales and shipments that carry value in the model for the financial part.
 * resumeNumbering must run before record, because it sets the next invoice and item keys from the
 * rows already in the file and picks the invoice series. record first works out the values of
 * every item, since the invoice row holds their total and is written before the items. After that
 * it writes the items and the stock movements.
 */
#include "server/demo/Codes.h"
#include "server/demo/Documents.h"
#include "server/demo/Random.h"
#include "server/demo/StockLedger.h"

namespace server::demo {

namespace {

// Amounts in cents for one invoice item. gross adds freight, ICMS-ST, IPI and expenses to the
// product value and takes off the discount, so ICMS and commission are kept but never enter the
// invoice total. For example, product 10000, freight 500, IPI 500 and discount 300 give 10700.
struct ItemValues {
  Cents product = 0, freight = 0, icms = 0, icmsSt = 0, ipi = 0, expenses = 0, discount = 0, commission = 0;
  Cents gross() const { return product + freight + icmsSt + ipi + expenses - discount; }
};

// 'D' (return) makes stock entries and gets no ICMS-ST or IPI. Only 'V' and 'R' earn commission
// and freight, and only 'V' gets discounts and expenses. A tax complement falls to 'V'.
char operationOf(int category) {
  switch (category) {
    case ordercategory::kShipment:
      return 'R';
    case ordercategory::kReturn:
      return 'D';
    case ordercategory::kBonus:
      return 'B';
    default:
      return 'V';
  }
}

}  // namespace

SalesBook::SalesBook(SqliteFile& file, StockLedger& stock, DemoModel& model, Random& random)
    : stock_(stock),
      model_(model),
      random_(random),
      invoice_(file, QStringLiteral("NORVA_MAT.NOTA_SAIDA"),
               {"SEQUENCIAL_NOTA_SAIDA", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SEQUENCIAL_CATEGORIA_PEDIDO",
                "NUMERO_NOTA", "SERIE", "DATA_EMISSAO", "SITUACAO", "VALOR_TOTAL"}),
      item_(file, QStringLiteral("NORVA_MAT.ITEM_NOTA_SAIDA"),
            {"SEQUENCIAL_ITEM_NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PRODUTO", "CODIGO_MATERIAL",
             "CODIGO_ALMOXARIFADO", "QUANTIDADE", "PESO", "VALOR_UNITARIO", "VALOR_PRODUTO", "VALOR_FRETE",
             "VALOR_ICMS", "ICMS_ST", "VALOR_IPI", "DESPESAS_ACESSORIAS", "VALOR_DESCONTO",
             "VALOR_COMISSAO"}) {}

// Every company of the model starts at number 1, and a company that already has invoices of this
// series continues after its highest one. A maximum of 12004 gives 12005 next.
void SalesBook::resumeNumbering(SqliteFile& file, const QString& series) {
  nextInvoice_ = static_cast<int>(NextKey(file, "NORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA"));
  nextItem_ = static_cast<int>(NextKey(file, "NORVA_MAT.ITEM_NOTA_SAIDA", "SEQUENCIAL_ITEM_NOTA_SAIDA"));
  series_ = series;
  nextNumberByCompany_.clear();
  for (const CompanyInfo& company : model_.companies) nextNumberByCompany_[company.code] = 1;
  const auto numbers = file.numbers(QStringLiteral("SELECT CODIGO_EMPRESA, max(NUMERO_NOTA) FROM"
                                                   " \"NORVA_MAT.NOTA_SAIDA\" WHERE SERIE = '%1' GROUP BY 1")
                                        .arg(series));
  for (const auto& row : numbers)
    nextNumberByCompany_[static_cast<int>(row[0])] = static_cast<int>(row[1]) + 1;
}

int SalesBook::record(int company, int customer, int category, Day day, char situation,
                      const std::vector<SaleLine>& lines, Day returnedOn) {
  const char operation = operationOf(category);
  const bool taxComplement = category == ordercategory::kTaxComplement;
  // Drawn once per invoice, so every item of one invoice uses the same ICMS rate.
  const double icmsRate = random_.chance(0.6) ? 18.0 : 12.0;  // within the state or to another one
  std::vector<ItemValues> values(lines.size());
  std::vector<Cents> weights;
  // weights[k] is the product value of lines[valued[k]], so a share returned by Apportion maps
  // back to its line through valued.
  std::vector<std::size_t> valued;  // the lines that carry a value share freight and expenses
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ItemValues& v = values[i];
    const MaterialInfo& material = model_.material(lines[i].product->material);
    // A tax complement bills only the tax; the goods were billed before.
    v.product = taxComplement || lines[i].gift ? 0 : lines[i].value;
    // For a tax complement the line's value is the ICMS amount itself, and the product value stays
    // 0.
    v.icms = taxComplement ? lines[i].value : PercentOf(v.product, icmsRate);
    if (material.icmsSt && operation != 'D') v.icmsSt = PercentOf(v.product, 8.0);
    // Cleaning products come from industry with IPI, which is passed on to the customer.
    if (material.ipi && operation != 'D') v.ipi = PercentOf(v.product, 5.0);
    if (operation == 'V' && lines[i].quantity > 0 && !lines[i].gift && random_.chance(0.15))
      v.discount = PercentOf(v.product, random_.between(2, 5));
    // Commission is 3% of the value after discount: product 10000 with discount 300 gives 3% of
    // 9700, which is 291.
    if (operation == 'V' || operation == 'R') v.commission = PercentOf(v.product - v.discount, 3.0);
    // Gift lines are kept out of valued, so they take no share of freight or expenses.
    if (lines[i].gift) continue;
    valued.push_back(i);
    weights.push_back(v.product);
  }
  // Freight is only added when the first line has a positive quantity. It is a whole amount of 30
  // to 250 units, turned into cents and split by Apportion over the valued lines, weighted by
  // product value.
  if ((operation == 'V' || operation == 'R') && lines.front().quantity > 0 && !valued.empty() &&
      random_.chance(0.25)) {
    const std::vector<Cents> shares = Apportion(random_.between(30, 250) * 100, weights);
    for (std::size_t k = 0; k < valued.size(); ++k) values[valued[k]].freight = shares[k];
  }
  // The whole accessory expense, 500 to 3000 cents, goes on the first valued line.
  if (operation == 'V' && !valued.empty() && random_.chance(0.05))
    values[valued.front()].expenses = random_.between(500, 3000);
  Cents total = 0;
  for (const ItemValues& v : values) total += v.gross();

  // The sequence is shared by all companies, while invoiceNumber counts per company within the
  // series.
  const int sequence = nextInvoice_++;
  auto number = nextNumberByCompany_.find(company);
  if (number == nextNumberByCompany_.end()) {
    // Only reached for a company that resumeNumbering did not seed. Companies 1 to 3 start at
    // these numbers.
    const int firstNumbers[] = {12001, 3501, 801};
    number = nextNumberByCompany_.emplace(company, firstNumbers[company - 1]).first;
  }
  const int invoiceNumber = number->second++;
  invoice_.row({sequence, company, customer, category, invoiceNumber, series_, static_cast<double>(day),
                QString(QLatin1Char(situation)), Money(total)});

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SaleLine& line = lines[i];
    const ItemValues& v = values[i];
    const MaterialInfo& material = model_.material(line.product->material);
    // Converts sale units to stock units: 2 boxes with a factor of 12 give 24.
    const double stockQuantity = line.quantity * line.product->factor;
    // A warehouse of 0 is written as null. Gift items have no unit price or product value. Weight
    // is stock quantity times net weight, rounded to 3 decimals.
    item_.row({nextItem_++, sequence, line.product->sequence, material.code,
               line.warehouse ? SqlValue(std::int64_t{line.warehouse}) : SqlValue(Null), line.quantity,
               RoundTo(stockQuantity * material.netWeight, 3),
               line.gift ? SqlValue(Null) : SqlValue(Money(line.unitPrice)),
               line.gift ? SqlValue(Null) : SqlValue(Money(v.product)), AmountOrNull(v.freight),
               Money(v.icms), AmountOrNull(v.icmsSt), AmountOrNull(v.ipi), AmountOrNull(v.expenses),
               AmountOrNull(v.discount), Money(v.commission)});
    // A cancelled invoice ('C') and a zero or negative quantity still get their item rows but move
    // no stock.
    if (situation == 'C' || stockQuantity <= 0) continue;
    // A return brings goods back as a "DV" entry, and every other operation takes them out as
    // "NS".
    if (operation == 'D')
      stock_.entry(company, line.warehouse, material.code, day, "DV", stockQuantity);
    else
      stock_.exit(company, line.warehouse, material.code, day, "NS", stockQuantity);
  }

  // Only sales and shipments with a positive total reach the financial part. A cancelled one is
  // still registered, carrying its situation, and billedLater marks the shipments.
  if ((operation == 'V' || operation == 'R') && total > 0) {
    SaleDocument document;
    document.sequence = sequence;
    document.company = company;
    document.customer = customer;
    document.number = QString::number(invoiceNumber);
    document.issued = day;
    document.total = total;
    document.situation = situation;
    document.returnedOn = returnedOn;
    document.billedLater = operation == 'R';
    model_.sales.push_back(document);
  }
  return sequence;
}

}  // namespace server::demo
