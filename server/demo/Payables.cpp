/*
 * Generates accounts-payable titles and their settlement. PayablesWriter::run first turns each
 * purchase document in the model into one to three installment titles. It then bills the recurring
 * expenses, hand-written and grown, monthly over 25 months from the start of the period. Each
 * title is written with its cost split, then paid on its own by pay, paid with its siblings by
 * payTogether, or renegotiated by convert. Payments add bank movements to the shared BankBook and
 * store the ids it returns. Counters in the writer number titles, splits and payments in the order
 * they are created.
 */
#include "platform/sys/DateTime.h"
#include "server/demo/BankBook.h"
#include "server/demo/Codes.h"
#include "server/demo/Finance.h"
#include "server/demo/Random.h"
#include "server/demo/SqlWriter.h"

#include <algorithm>
#include <map>
#include <optional>

namespace server::demo {

namespace {

// One share of a title's cost split. No account: the title's cost is not split.
struct SplitShare {
  std::optional<int> account;
  std::optional<int> costObject;
  // A relative weight: Apportion divides the title's value by these weights, so 40 and 60 mean 40%
  // and 60%. In convert the weights are amounts in cents.
  Cents weight = 1;
};

struct PayableTitle {
  std::int64_t sequence = 0;
  int company = 0;
  // The company the title is booked at. It differs from company only for some of company 2's
  // purchases, which are booked at company 1.
  int local = 0;
  int supplier = 0;
  int kind = titlekind::kDuplicata;
  int purchase = 0;  // 0: not from a purchase invoice
  QString document;
  int installment = 1;
  Day issued = 0;
  Day due = 0;
  Cents value = 0;
  Cents abatement = 0;
  Cents fee = 0;
  // 'M' for a purchase, 'F' for a recurring bill and 'C' for a renegotiated title. payByTitle
  // passes origin == 'M' to SettlementOn.
  char origin = 'F';
  // Set from approvalFor or forced to 'A'; pay settles only titles marked 'A'.
  char approval = 'A';
  // The amount owed after the abatement. The bank fee is not part of it.
  Cents payable() const { return value - abatement; }
};

// A monthly expense billed to each company: value per company (0 = none) and how it is split.
// Bills that follow the sales are a per cent of the company's billing in the month before.
struct RecurringExpense {
  int supplier;
  const char* tag;
  int dueDay;
  int kind;
  // In cents, indexed by company code - 1. A 0 skips that company in every month, even for bills
  // that follow the sales.
  Cents values[3];
  // A variation of 0.2 draws each month's value between 80% and 120% of the base.
  double variation;  // +- share of the value from month to month
  std::vector<SplitShare> splits;
  // 1 bills every month, 2 every other month and 12 yearly, counted from month 0 of the 25. A 12
  // bills in months 0, 12 and 24.
  int everyMonths;
  // > 0: the value is this per cent of the company's billing in the month before; the
  // values serve only in the first month, which has none before it.
  double salesPercent = 0;
};

using namespace costobject;

// A grown company's hand-written bills grow less than its billing: its overheads spread
// over more sales.
constexpr double kGrownOverheads = 0.7;

// The hand-written bills at scale 1, in cents. The month-0 commissions are 3% of each company's
// monthlySales, for example 13170000 * 3% = 395100. Company 3 pays no commission, and company 2
// gets no accountant or advertising bill.
const std::vector<RecurringExpense> kRecurring = {
    {supplier::kLandlord,
     "ALUGUEL",
     5,
     titlekind::kContrato,
     {450000, 280000, 180000},
     0,
     {{account::kRent, kAdministrative, 40}, {account::kRent, kLogistics, 60}},
     1},
    {supplier::kEnergy,
     "ENERGIA",
     15,
     titlekind::kBoleto,
     {82800, 28800, 16200},
     0.2,
     {{account::kEnergy, kAdministrative, 30}, {account::kEnergy, kLogistics, 70}},
     1},
    {supplier::kWater, "AGUA", 20, titlekind::kBoleto, {32000, 18000, 12000}, 0.15, {}, 1},
    {supplier::kTelecom,
     "TELEFONE",
     10,
     titlekind::kBoleto,
     {11700, 7600, 5400},
     0.1,
     {{account::kPhone, std::nullopt, 1}},
     1},
    {supplier::kAccountant,
     "HONORARIOS",
     10,
     titlekind::kRecibo,
     {57600, 0, 32400},
     0,
     {{account::kAccountingFees, kAdministrative, 1}},
     1},
    {supplier::kPayroll,
     "FOLHA",
     5,
     titlekind::kRecibo,
     {864000, 468000, 252000},
     0.05,
     {{account::kSalaries, kAdministrative, 25},
      {account::kSalaries, kCommercial, 35},
      {account::kSalaries, kLogistics, 40}},
     1},
    {supplier::kPayrollCharges,
     "ENCARGOS",
     20,
     titlekind::kBoleto,
     {306000, 167400, 90000},
     0.05,
     {{account::kPayrollCharges, kAdministrative, 25},
      {account::kPayrollCharges, kCommercial, 35},
      {account::kPayrollCharges, kLogistics, 40}},
     1},
    {supplier::kVouchers,
     "BENEFICIOS",
     25,
     titlekind::kBoleto,
     {111600, 61200, 32400},
     0.05,
     {{account::kTransportVouchers, std::nullopt, 40}, {account::kMealVouchers, kCommercial, 60}},
     1},
    {supplier::kFuelStation,
     "COMBUSTIVEL",
     25,
     titlekind::kNotaFiscal,
     {43200, 27000, 10800},
     0.25,
     {{account::kFuel, kCommercial, 45}, {account::kFuel, kLogistics, 55}},
     1},
    // The sales agents take 3% of what was billed the month before; the carrier's deliveries
    // of that month cost 1.5% of it.
    {supplier::kSalesAgents,
     "COMISSOES",
     10,
     titlekind::kRecibo,
     {395100, 236600, 0},
     0,
     {{account::kCommissions, kCommercial, 1}},
     1,
     3.0},
    {supplier::kCarrier,
     "FRETES",
     25,
     titlekind::kFatura,
     {197500, 118300, 53100},
     0.15,
     {{account::kSalesFreight, kLogistics, 1}},
     1,
     1.5},
    {supplier::kAdvertising,
     "PUBLICIDADE",
     15,
     titlekind::kNotaFiscal,
     {81000, 0, 27000},
     0.2,
     {{account::kAdvertising, kCommercial, 70}, {account::kAdvertising, kBoard, 30}},
     2},
    {supplier::kMunicipality, "TAXAS", 28, titlekind::kBoleto, {11700, 7700, 6800}, 0, {}, 12},
    // Sundry expenses typed against an account since removed from the chart.
    {supplier::kForkliftService,
     "DIVERSOS",
     18,
     titlekind::kRecibo,
     {16200, 8100, 0},
     0.3,
     {{account::kRemoved, std::nullopt, 50}, {account::kMaintenance, kLogistics, 50}},
     3},
};

// Holds one Insert per table and a sequence counter for each of them. The private steps share
// random_, so their order decides every draw.
class PayablesWriter {
 public:
  PayablesWriter(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank)
      : model_(model),
        bank_(bank),
        random_(seed, 5),
        title_(PayableTitles(file)),
        split_(PayableCostSplits(file)),
        payment_(PayablePayments(file)),
        invoicePayment_(
            file, QStringLiteral("NORVA_FIN.PAGAMENTO_FATURA"),
            {"SEQUENCIAL_PAGAMENTO_FATURA", "SEQUENCIAL_TITULO_PAGAR", "CODIGO_TIPO_BAIXA", "DATA", "VALOR",
             "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR_LIQUIDO", "ID_MOVIMENTO"}),
        reversal_(file, QStringLiteral("NORVA_FIN.ESTORNO_PAGAMENTO"),
                  {"SEQUENCIAL_ESTORNO_PAGAMENTO", "DATA", "ID_MOVIMENTO_ESTORNADO", "ID_MOVIMENTO_GERADO"}),
        reversalTitle_(file, QStringLiteral("NORVA_FIN.ESTORNO_PAGAMENTO_TITULO"),
                       {"SEQUENCIAL_ESTORNO_PAGAMENTO", "SEQUENCIAL_TITULO_PAGAR", "VALOR"}),
        conversion_(file, QStringLiteral("NORVA_FIN.CONVERSAO_TITULO_PAGAR"),
                    {"SEQUENCIAL_CONVERSAO", "CODIGO_EMPRESA", "DATA"}),
        conversionItem_(file, QStringLiteral("NORVA_FIN.ITEM_CONVERSAO_PAGAR"),
                        {"SEQUENCIAL_CONVERSAO", "SEQUENCIAL_TITULO_PAGAR"}) {}

  // Purchases come first, then recurring bills. Swapping them would change every title's sequence
  // and every random draw.
  void run() {
    fromPurchases();
    recurringExpenses();
  }

 private:
  void fromPurchases();
  void recurringExpenses();
  std::vector<SplitShare> purchaseSplits(const PurchaseDocument& purchase);
  char approvalFor(Day due);
  void write(PayableTitle& title, const std::vector<SplitShare>& splits);
  void pay(const PayableTitle& title);
  void payByTitle(const PayableTitle& title, Day day, Cents amount, Day chargeFrom);
  std::int64_t paymentMovement(const PayableTitle& title, Day day, Cents net, char origin);
  void reverseAttempt(const PayableTitle& title, Day day);
  void payTogether(const std::vector<PayableTitle>& titles);
  bool convert(const std::vector<PayableTitle>& titles);

  const DemoModel& model_;
  BankBook& bank_;
  Random random_;
  Insert title_, split_, payment_, invoicePayment_, reversal_, reversalTitle_, conversion_, conversionItem_;
  // Each counter starts at 1 and numbers the rows of its own table. nextSplit_ keeps counting
  // across all titles.
  std::int64_t nextTitle_ = 1, nextSplit_ = 1, nextPayment_ = 1, nextInvoicePayment_ = 1, nextReversal_ = 1,
               nextConversion_ = 1;
};

// A title due in the last 15 days of the period gets 'P' 30% of the time. Otherwise 1% get 'R' and
// the rest get 'A'.
char PayablesWriter::approvalFor(Day due) {
  if (due > model_.period.last - 15 && random_.chance(0.3)) return 'P';
  return random_.chance(0.01) ? 'R' : 'A';
}

// Picks the cost split from the purchase category. Consumption bought from supplier 11 goes to
// office supplies; other consumption is split 60/40 between logistics and administrative
// maintenance. Other categories return no shares, so their titles get no split rows.
std::vector<SplitShare> PayablesWriter::purchaseSplits(const PurchaseDocument& purchase) {
  switch (purchase.category) {
    case purchasecategory::kResale:
    case purchasecategory::kRawMaterial:
      // Goods bought for resale go to their own account, which the statement leaves out
      // (the cost of goods sold already counts them); half the buyers also name their cost
      // object.
      if (random_.chance(0.5)) return {{account::kMerchandise, std::nullopt, 1}};
      return {{account::kMerchandise, kCommercial, 1}};
    case purchasecategory::kConsumption:
      if (purchase.supplier == 11) return {{account::kOfficeSupplies, kAdministrative, 1}};
      return {{account::kMaintenance, kLogistics, 60}, {account::kMaintenance, kAdministrative, 40}};
    case purchasecategory::kServices:
      if (purchase.supplier == supplier::kCarrier) return {{account::kPurchaseFreight, kLogistics, 1}};
      return {{account::kMaintenance,
               purchase.supplier == supplier::kPestControl ? kAdministrative : kLogistics, 1}};
    default:
      return {};
  }
}

// Sets title.sequence, which is why it takes a non-const reference; callers copy the title only
// after this call. It then writes the title with a creation time 0-3 days after issue during
// office hours, followed by one split row per share.
void PayablesWriter::write(PayableTitle& title, const std::vector<SplitShare>& splits) {
  title.sequence = nextTitle_++;
  const double created = title.issued + random_.between(0, 3) + OfficeHours(random_);
  title_.row({title.sequence, title.company, title.local, title.supplier, title.kind,
              title.purchase ? SqlValue(std::int64_t{title.purchase}) : SqlValue(Null), title.document,
              title.installment, static_cast<double>(title.issued), static_cast<double>(title.due), created,
              Money(title.value), Money(title.abatement), Money(title.fee),
              QString(QLatin1Char(title.origin)), QString(QLatin1Char(title.approval))});
  std::vector<Cents> weights;
  for (const SplitShare& share : splits) weights.push_back(share.weight);
  // Divides the title's value in proportion to the weights: 100000 with weights 40 and 60 gives
  // 40000 and 60000.
  const std::vector<Cents> values = Apportion(title.value, weights);
  for (std::size_t i = 0; i < splits.size(); ++i)
    split_.row({nextSplit_++, title.sequence, OrNull(splits[i].account), OrNull(splits[i].costObject),
                Money(values[i])});
}

void PayablesWriter::fromPurchases() {
  for (const PurchaseDocument& purchase : model_.purchases) {
    // Under 1,500.00 a purchase gets one installment, under 6,000.00 two, otherwise three. A total
    // of 400000 gives two titles of equal weight, due 30 and 60 days after issue.
    const int installments = purchase.total < 150000 ? 1 : purchase.total < 600000 ? 2 : 3;
    const std::vector<Cents> values = Apportion(purchase.total, std::vector<Cents>(installments, 1));
    const int kind = purchase.category == purchasecategory::kServices ? titlekind::kNotaFiscal
                     : random_.chance(0.6)                            ? titlekind::kBoleto
                                                                      : titlekind::kDuplicata;
    // 30% of company 2's purchases are booked at company 1, and every installment of the purchase
    // shares that choice.
    const int local = purchase.company == 2 && random_.chance(0.3) ? 1 : purchase.company;
    const std::vector<SplitShare> splits = purchaseSplits(purchase);
    // One draw picks the route. Below 0.12 the installments are paid together, from 0.12 to 0.16
    // they are renegotiated, and otherwise each is paid on its own. A single installment is always
    // paid on its own.
    const double route = random_.unit();
    const bool together = installments > 1 && route < 0.12;
    const bool renegotiated = installments > 1 && !together && route < 0.16;
    std::vector<PayableTitle> titles;
    for (int i = 0; i < installments; ++i) {
      PayableTitle title;
      title.company = purchase.company;
      title.local = local;
      title.supplier = purchase.supplier;
      title.kind = kind;
      title.purchase = purchase.sequence;
      title.document = purchase.number;
      title.installment = i + 1;
      title.issued = purchase.issued;
      title.due = purchase.issued + 30 * (i + 1);
      title.value = values[static_cast<std::size_t>(i)];
      title.origin = 'M';
      // Grouped and renegotiated titles skip approvalFor, so they are always 'A'.
      title.approval = together || renegotiated ? 'A' : approvalFor(title.due);
      // Only boleto titles carry a bank fee, of 2.50 to 4.90. In 8% of cases they also get an
      // abatement of 1-3% of the value.
      if (kind == titlekind::kBoleto) {
        title.fee = random_.between(250, 490);
        if (random_.chance(0.08)) title.abatement = PercentOf(title.value, random_.between(1, 3));
      }
      write(title, splits);
      // Pushed after write so that the copy carries its sequence.
      titles.push_back(title);
    }
    if (together) {
      payTogether(titles);
    } else if (!(renegotiated && convert(titles))) {
      for (const PayableTitle& title : titles) pay(title);
    }
  }
}

// What each company billed in each month (year * 12 + month - 1), cancelled invoices left out.
std::map<std::pair<int, int>, Cents> MonthlyBilling(const DemoModel& model) {
  // Keys are (company, year * 12 + month - 1), and sales with situation 'C' are skipped.
  // Consecutive months get consecutive keys, so the month before is always key - 1, even across a
  // year's end.
  std::map<std::pair<int, int>, Cents> billing;
  for (const SaleDocument& sale : model.sales) {
    if (sale.situation == 'C') continue;
    const sys::DateParts date = sys::DecodeDate(sale.issued);
    billing[{sale.company, date.year * 12 + date.month - 1}] += sale.total;
  }
  return billing;
}

void PayablesWriter::recurringExpenses() {
  const sys::DateParts start = sys::DecodeDate(model_.period.first);
  const std::map<std::pair<int, int>, Cents> billing = MonthlyBilling(model_);
  // A grown company's bills grow with what it bills in an average month.
  const double months = (model_.period.last - model_.period.first) / 30.4;
  Cents averageBilling[3] = {0, 0, 0};
  for (const auto& [key, billed] : billing) averageBilling[key.first - 1] += ToCents(Money(billed) / months);
  std::vector<RecurringExpense> expenses = kRecurring;
  // At scale > 1, each hand-written value is multiplied by the company's average billing divided
  // by its monthlySales, times 0.7. Rent of 450000 for a company averaging twice its monthlySales
  // becomes 450000 * 2 * 0.7 = 630000.
  if (model_.scale > 1)
    for (RecurringExpense& expense : expenses)
      for (const CompanyInfo& company : model_.companies) {
        Cents& value = expense.values[company.code - 1];
        value = ToCents(Money(value) * Money(averageBilling[company.code - 1]) * kGrownOverheads /
                        Money(company.monthlySales));
      }
  std::vector<QByteArray> tags;  // the grown accounts' document tags: "SERV<account>"
  // The reserve keeps the vector from reallocating, so the constData pointers kept as tags stay
  // valid while expenses uses them.
  tags.reserve(model_.grownExpenses.size());
  for (const GrownExpense& grown : model_.grownExpenses) {
    const char* tag = tags.emplace_back("SERV" + QByteArray::number(grown.account)).constData();
    // Grown bills are receipts due on the 10th, varying by 15%, billed monthly. Their value is a
    // per cent of the company's average billing, and a company whose value comes out as 0 is
    // skipped.
    RecurringExpense expense{grown.supplier, tag, 10, titlekind::kRecibo, {}, 0.15, {}, 1};
    for (int company = 0; company < 3; ++company)
      expense.values[company] = PercentOf(averageBilling[company], grown.percents[company]);
    // One equal share per cost object. With none, there is a single share without a cost object.
    for (int costObject : grown.costObjects) expense.splits.push_back({grown.account, costObject, 1});
    if (expense.splits.empty()) expense.splits.push_back({grown.account, std::nullopt, 1});
    expenses.push_back(expense);
  }
  // Covers 25 months from the period's first month. With a start in month 11, loop month 2 gives
  // the following year and month 1 of it.
  for (int month = 0; month < 25; ++month) {
    const int year = start.year + (start.month - 1 + month) / 12;
    const int monthOfYear = (start.month - 1 + month) % 12 + 1;
    for (const RecurringExpense& expense : expenses) {
      if (month % expense.everyMonths != 0) continue;
      for (const CompanyInfo& company : model_.companies) {
        Cents base = expense.values[company.code - 1];
        if (base == 0) continue;
        // From month 1 on, sales-following bills take their per cent of the previous month's
        // billing. The key year * 12 + monthOfYear - 2 is that month's key, so January looks at
        // December of the year before. A month without billing gives 0 and no title.
        if (expense.salesPercent > 0 && month > 0) {
          const auto billed = billing.find({company.code, year * 12 + monthOfYear - 2});
          base = PercentOf(billed == billing.end() ? 0 : billed->second, expense.salesPercent);
          if (base == 0) continue;
        } else if (year > start.year) {
          // Every later year takes 105% of the table value; the adjustment does not compound from
          // year to year. Sales-following bills never get it.
          base = PercentOf(base, 105.0);  // yearly adjustment
        }
        PayableTitle title;
        title.company = company.code;
        title.local = company.code;
        title.supplier = expense.supplier;
        title.kind = expense.kind;
        title.document = QStringLiteral("%1-%2/%3")
                             .arg(QString::fromLatin1(expense.tag))
                             .arg(monthOfYear, 2, 10, QLatin1Char('0'))
                             .arg(year);
        // The title is due on dueDay, moved to the next business day, and issued 10-20 days
        // earlier. Bills issued after the period's end are dropped, while bills due after it are
        // still written.
        title.due = NextBusinessDay(static_cast<Day>(sys::EncodeDate(year, monthOfYear, expense.dueDay)));
        title.issued = title.due - random_.between(10, 20);
        if (title.issued > model_.period.last) continue;
        title.value =
            ToCents(Money(base) * random_.between(1.0 - expense.variation, 1.0 + expense.variation));
        title.origin = 'F';
        title.approval = approvalFor(title.due);
        if (expense.kind == titlekind::kBoleto)
          title.fee = random_.chance(0.5) ? random_.between(250, 490) : 0;
        write(title, expense.splits);
        pay(title);
      }
    }
  }
}

// Adds one debit movement to the bank book and returns its id. A payment under 300.00 comes from
// the company's cash account 30% of the time.
std::int64_t PayablesWriter::paymentMovement(const PayableTitle& title, Day day, Cents net, char origin) {
  const CompanyInfo& company = model_.company(title.company);
  BankMovement movement;
  movement.company = title.company;
  movement.account = net < 30000 && random_.chance(0.3) ? company.cashAccount : company.bankAccount;
  movement.date = day;
  movement.value = net;
  movement.history = history::kTitlePayment;
  movement.complement = QStringLiteral("Pagto. %1/%2").arg(title.document).arg(title.installment);
  movement.origin = origin;
  return bank_.add(movement);
}

// SettlementOn gets chargeFrom together with the payment day; pay and convert pass the title's due
// date as chargeFrom.
void PayablesWriter::payByTitle(const PayableTitle& title, Day day, Cents amount, Day chargeFrom) {
  const Settlement s = SettlementOn(random_, amount, chargeFrom, day, title.origin == 'M');
  const std::int64_t movement = paymentMovement(title, day, s.net(), random_.chance(0.15) ? 'B' : 'T');
  payment_.row({nextPayment_++, title.sequence, static_cast<double>(day), Money(s.amount), Money(s.interest),
                AmountOrNull(s.fine), Money(s.discount), AmountOrNull(s.rebate), Money(s.net()), movement});
}

// A payment sent and then undone (wrong account, returned by the bank): the debit, the
// reversing credit and the reversal record; the payment itself no longer exists.
void PayablesWriter::reverseAttempt(const PayableTitle& title, Day day) {
  // The reversed debit is for the full payable amount. The reversal record links it to the
  // crediting movement dated 1-2 days later, and its title row repeats the same amount.
  const std::int64_t reversed = paymentMovement(title, day, title.payable(), random_.chance(0.5) ? 'B' : 'T');
  BankMovement undo;
  undo.company = title.company;
  undo.account = model_.company(title.company).bankAccount;
  undo.date = day + random_.between(1, 2);
  undo.value = title.payable();
  undo.credit = true;
  undo.history = history::kPaymentReversal;
  undo.complement = QStringLiteral("Estorno pagto. %1/%2").arg(title.document).arg(title.installment);
  undo.origin = random_.chance(0.5) ? 'E' : 'B';
  const std::int64_t generated = bank_.add(undo);
  const std::int64_t sequence = nextReversal_++;
  reversal_.row({sequence, undo.date, reversed, generated});
  reversalTitle_.row({sequence, title.sequence, Money(title.payable())});
}

// Leaves the title open when it is not 'A'. It also stays open 3% of the time when due more than
// 30 days before the period's end, and whenever the chosen day falls after that end.
void PayablesWriter::pay(const PayableTitle& title) {
  if (title.approval != 'A') return;
  if (title.due < model_.period.last - 30 && random_.chance(0.03)) return;  // overdue, still open
  const double timing = random_.unit();
  // 70% are paid 0-3 days early, 20% 1-25 days late and 10% 4-10 days early, never before the
  // issue date.
  const int delay = timing < 0.7   ? random_.between(-3, 0)
                    : timing < 0.9 ? random_.between(1, 25)
                                   : random_.between(-10, -4);
  const Day day = NextBusinessDay(std::max(title.due + delay, title.issued));
  if (day > model_.period.last) return;
  const double route = random_.unit();
  // 8% are paid in two parts: 60% up to 10 days earlier and the rest on the day. A payable of
  // 100000 gives 60000 and 40000.
  if (route < 0.08) {  // in two parts
    const Cents first = PercentOf(title.payable(), 60.0);
    const Day earlier = NextBusinessDay(std::max(day - 10, title.issued));
    payByTitle(title, earlier, first, title.due);
    payByTitle(title, day, title.payable() - first, title.due);
    return;
  }
  // The next 1.5% first get a reversed attempt 5-8 days earlier. It is kept only when attempt + 2
  // < day, so its reversing credit, dated 1 or 2 days later, lands before the real payment.
  if (route < 0.095) {
    const Day attempt = NextBusinessDay(std::max(day - random_.between(5, 8), title.issued));
    if (attempt + 2 < day) reverseAttempt(title, attempt);
  }
  payByTitle(title, day, title.payable(), title.due);
}

// The supplier's invoice settles all its installments at once, by one of the four kinds.
void PayablesWriter::payTogether(const std::vector<PayableTitle>& titles) {
  // Every title in the group settles on one day near the first due date. A group whose day falls
  // after the period stays open.
  const Day day = NextBusinessDay(titles.front().due + random_.between(-2, 3));
  if (day > model_.period.last) return;
  const int kinds[] = {settlement::kDepositD,       settlement::kBankSlipF,     settlement::kBankDebitF,
                       settlement::kRenegotiationN, settlement::kCreditOffsetN, settlement::kLinkedInvoiceV};
  const int kind = kinds[random_.index(std::size(kinds))];
  // Only the three bank kinds go through SettlementOn and create one movement for the sum of the
  // nets. The other kinds settle the payable amount as it stands, and their rows get no movement.
  const bool throughBank =
      kind == settlement::kDepositD || kind == settlement::kBankSlipF || kind == settlement::kBankDebitF;
  std::vector<Settlement> settlements;
  Cents net = 0;
  for (const PayableTitle& title : titles) {
    settlements.push_back(throughBank ? SettlementOn(random_, title.payable(), titles.front().due, day, true)
                                      : Settlement{title.payable()});
    net += settlements.back().net();
  }
  std::optional<std::int64_t> movement;
  if (throughBank) movement = paymentMovement(titles.front(), day, net, 'T');
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const Settlement& s = settlements[i];
    invoicePayment_.row({nextInvoicePayment_++, titles[i].sequence, kind, static_cast<double>(day),
                         Money(s.amount), Money(s.interest), AmountOrNull(s.fine), Money(s.discount),
                         AmountOrNull(s.rebate), Money(s.net()), OrNull(movement)});
  }
}

// Renegotiation: part of the first installment is paid, then what is left of all of them
// becomes two new titles with interest, and the old ones get no further payment.
bool PayablesWriter::convert(const std::vector<PayableTitle>& titles) {
  // Example: with three titles of 200000, 80000 is paid on the first due date, leaving 520000 plus
  // 15600 interest. That becomes two new titles of 267800, each split 520000 : 15600 between goods
  // and interest.
  const PayableTitle& first = titles.front();
  const Day day = NextBusinessDay(first.due + 7);
  // The renegotiation day must fall at least 5 days before the period's end. Otherwise nothing is
  // written, and the caller pays the titles one by one.
  if (day + 5 > model_.period.last) return false;
  const Cents partial = PercentOf(first.payable(), 40.0);
  payByTitle(first, NextBusinessDay(first.due), partial, first.due);
  // Starts at -partial so that the sum of the payables comes out net of the partial payment.
  Cents remaining = -partial;
  for (const PayableTitle& title : titles) remaining += title.payable();
  const Cents interest = PercentOf(remaining, 3.0);

  const std::int64_t conversion = nextConversion_++;
  conversion_.row({conversion, first.company, static_cast<double>(day)});
  // Every old title is linked to the conversion, the partly paid first one included.
  for (const PayableTitle& title : titles) conversionItem_.row({conversion, title.sequence});

  const std::vector<Cents> values = Apportion(remaining + interest, {1, 1});
  for (int i = 0; i < 2; ++i) {
    PayableTitle title;
    title.company = first.company;
    title.local = first.local;
    title.supplier = first.supplier;
    title.kind = titlekind::kDuplicata;
    title.document = QStringLiteral("REN-%1").arg(conversion);
    title.installment = i + 1;
    title.issued = day;
    title.due = day + 30 * (i + 1);
    title.value = values[static_cast<std::size_t>(i)];
    title.origin = 'C';
    title.approval = 'A';
    // Each new title separates the goods from the interest.
    write(title, {{account::kMerchandise, std::nullopt, remaining},
                  {account::kInterestPaid, kAdministrative, interest}});
    // The new titles go through pay like any other title, so they may stay open or be paid late.
    pay(title);
  }
  return true;
}

}  // namespace

// The writer exists only for this call, so its counters start at 1 each time.
void WritePayables(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank) {
  PayablesWriter(file, seed, model, bank).run();
}

}  // namespace server::demo
