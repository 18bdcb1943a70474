/*
 * Writes the head office's scripted financial rows: payable titles with their cost splits and
 * payments, receivable titles with their invoice links and receipts, plain bank and cash
 * movements, and one payable conversion. ShowcaseFinanceWriter reads the next key of each table
 * from the file when it is built, so its rows continue after those already written. It draws
 * amounts, fees and times from its own random stream (seed, stream 9). run goes through the
 * scenarios in a fixed order, so moving a call changes the values that later calls draw. pay and
 * receive add their bank movement first and store its id in the payment or receipt row.
 */
#include "platform/sys/DateTime.h"
#include "server/demo/BankBook.h"
#include "server/demo/Codes.h"
#include "server/demo/Finance.h"
#include "server/demo/Random.h"
#include "server/demo/Showcase.h"
#include "server/demo/SqlWriter.h"

#include <algorithm>
#include <optional>

namespace server::demo {

namespace {

// Every title here belongs to this company and is written with it in both company columns.
constexpr int kHeadOffice = 1;

Day dayOf(int year, int month, int day) { return static_cast<Day>(sys::EncodeDate(year, month, day)); }

// One cost line of a payable. Weights are relative: {85, 15} splits the title about 85/15, and a
// single weight of 1 takes the whole value.
struct Share {
  int account;
  std::optional<int> costObject;
  Cents weight;
};

// Defaults to one duplicata installment. An origin of 0 is resolved when the title is written.
struct Payable {
  int supplier = 0;
  int kind = titlekind::kDuplicata;
  int purchase = 0;  // 0: typed in the financial module
  QString document;
  int installment = 1;
  Day issued = 0;
  Day due = 0;
  Cents value = 0;
  Cents fee = 0;
  std::vector<Share> splits;
  char origin = 0;  // 0: 'M' from a purchase, 'F' typed in the financial module
};

// A title with a sale is written with origin 'F' and linked to its invoice. Without a sale it gets
// origin 'M' and may name an expense account and cost object instead.
struct Receivable {
  int customer = 0;
  int kind = titlekind::kRecibo;
  int sale = 0;  // 0: typed in the financial module
  QString document;
  Day issued = 0;
  Day due = 0;
  Cents value = 0;
  std::optional<int> expenseAccount = std::nullopt;
  std::optional<int> costObject = std::nullopt;
};

class ShowcaseFinanceWriter {
 public:
  ShowcaseFinanceWriter(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank)
      : model_(model),
        bank_(bank),
        random_(seed, 9),
        payable_(PayableTitles(file)),
        split_(PayableCostSplits(file)),
        payment_(PayablePayments(file)),
        receivable_(ReceivableTitles(file)),
        link_(ReceivableInvoiceLinks(file)),
        receipt_(ReceivableReceipts(file)),
        nextPayable_(NextKey(file, "NORVA_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR")),
        nextSplit_(NextKey(file, "NORVA_FIN.CUSTO_TITULO_PAGAR", "SEQUENCIAL_CUSTO_TITULO_PAGAR")),
        nextPayment_(NextKey(file, "NORVA_FIN.PAGAMENTO_TITULO", "SEQUENCIAL_PAGAMENTO_TITULO")),
        nextReceivable_(NextKey(file, "NORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER")),
        nextReceipt_(NextKey(file, "NORVA_FIN.RECEBIMENTO_TITULO", "SEQUENCIAL_RECEBIMENTO_TITULO")),
        conversion_(file, QStringLiteral("NORVA_FIN.CONVERSAO_TITULO_PAGAR"),
                    {"SEQUENCIAL_CONVERSAO", "CODIGO_EMPRESA", "DATA"}),
        conversionItem_(file, QStringLiteral("NORVA_FIN.ITEM_CONVERSAO_PAGAR"),
                        {"SEQUENCIAL_CONVERSAO", "SEQUENCIAL_TITULO_PAGAR"}),
        nextConversion_(NextKey(file, "NORVA_FIN.CONVERSAO_TITULO_PAGAR", "SEQUENCIAL_CONVERSAO")) {}

  void run(const ShowcaseDocuments& documents);

 private:
  std::int64_t write(const Payable& title);
  void pay(std::int64_t title, const Payable& payable, double when);
  std::int64_t write(const Receivable& title, int settlementKind);
  void receive(std::int64_t title, const Receivable& receivable, double when);
  void bankEntry(double when, Cents value, bool credit, int history, const QString& complement, int account,
                 std::optional<int> costObject, bool cash);
  void convertedPayableAndReceivableOfTheSameNumber();

  const DemoModel& model_;
  BankBook& bank_;
  Random random_;
  Insert payable_, split_, payment_, receivable_, link_, receipt_;
  // Each counter is advanced as rows are written. convertedPayableAndReceivableOfTheSameNumber
  // realigns the payable and receivable counters.
  std::int64_t nextPayable_, nextSplit_, nextPayment_, nextReceivable_, nextReceipt_;
  Insert conversion_, conversionItem_;
  std::int64_t nextConversion_;
};

// The entry moment is the day after issue at an office hour, and the status is always "A".
// Apportion divides the title value over the split weights, one cost row per share.
std::int64_t ShowcaseFinanceWriter::write(const Payable& title) {
  const std::int64_t sequence = nextPayable_++;
  payable_.row({sequence, kHeadOffice, kHeadOffice, title.supplier, title.kind,
                title.purchase ? SqlValue(std::int64_t{title.purchase}) : SqlValue(Null), title.document,
                title.installment, static_cast<double>(title.issued), static_cast<double>(title.due),
                title.issued + 1 + OfficeHours(random_), Money(title.value), 0.0, Money(title.fee),
                QString(QLatin1Char(title.origin     ? title.origin
                                    : title.purchase ? 'M'
                                                     : 'F')),
                QStringLiteral("A")});
  std::vector<Cents> weights;
  for (const Share& share : title.splits) weights.push_back(share.weight);
  const std::vector<Cents> values = Apportion(title.value, weights);
  for (std::size_t i = 0; i < title.splits.size(); ++i)
    split_.row({nextSplit_++, sequence, title.splits[i].account, OrNull(title.splits[i].costObject),
                Money(values[i])});
  return sequence;
}

// Paid in full at the given moment, through the bank account.
void ShowcaseFinanceWriter::pay(std::int64_t title, const Payable& payable, double when) {
  // The cast drops the time of day, so a title paid at any hour of its due day is neither late nor
  // early. Only the 5% rebate draw can then change what it pays.
  const Settlement s = SettlementOn(random_, payable.value, payable.due, static_cast<Day>(when), true);
  BankMovement movement;
  movement.company = kHeadOffice;
  movement.account = model_.company(kHeadOffice).bankAccount;
  movement.date = when;
  movement.value = s.net();
  movement.history = history::kTitlePayment;
  movement.complement = QStringLiteral("Pagto. %1/%2").arg(payable.document).arg(payable.installment);
  movement.origin = 'T';
  const std::int64_t id = bank_.add(movement);
  payment_.row({nextPayment_++, title, when, Money(s.amount), Money(s.interest), AmountOrNull(s.fine),
                Money(s.discount), AmountOrNull(s.rebate), Money(s.net()), id});
}

// Unlike payables, the entry moment is the issue day itself at an office hour. A settlement kind
// of 0 is written as null.
std::int64_t ShowcaseFinanceWriter::write(const Receivable& title, int settlementKind) {
  const std::int64_t sequence = nextReceivable_++;
  receivable_.row({sequence, kHeadOffice, kHeadOffice, title.customer, title.kind, title.document, 1,
                   static_cast<double>(title.issued), static_cast<double>(title.due),
                   title.issued + OfficeHours(random_), Money(title.value),
                   QString(QLatin1Char(title.sale ? 'F' : 'M')), QStringLiteral("A"),
                   settlementKind ? SqlValue(std::int64_t{settlementKind}) : SqlValue(Null), Null,
                   OrNull(title.expenseAccount), OrNull(title.costObject)});
  if (title.sale) link_.row({sequence, title.sale});
  return sequence;
}

// Received in full at the given moment, on the bank account.
void ShowcaseFinanceWriter::receive(std::int64_t title, const Receivable& receivable, double when) {
  // Receipts go through the same settlement rules as payments, with a discount allowed for early
  // receipt, and credit the bank account.
  const Settlement s = SettlementOn(random_, receivable.value, receivable.due, static_cast<Day>(when), true);
  BankMovement movement;
  movement.company = kHeadOffice;
  movement.account = model_.company(kHeadOffice).bankAccount;
  movement.date = when;
  movement.value = s.net();
  movement.credit = true;
  movement.history = history::kTitleReceipt;
  movement.complement = QStringLiteral("Receb. %1/1").arg(receivable.document);
  movement.origin = 'T';
  const std::int64_t id = bank_.add(movement);
  receipt_.row({nextReceipt_++, title, when, Money(s.amount), Money(s.interest), AmountOrNull(s.fine),
                Money(s.discount), AmountOrNull(s.rebate), Money(s.net()), id});
}

// A movement that settles no title. cash chooses the cash account with origin 'C', otherwise the
// bank account with origin 'B'. The expense account and cost object go straight onto the movement.
void ShowcaseFinanceWriter::bankEntry(double when, Cents value, bool credit, int history,
                                      const QString& complement, int account, std::optional<int> costObject,
                                      bool cash) {
  const CompanyInfo& head = model_.company(kHeadOffice);
  BankMovement movement;
  movement.company = kHeadOffice;
  movement.account = cash ? head.cashAccount : head.bankAccount;
  movement.date = when;
  movement.value = value;
  movement.credit = credit;
  movement.history = history;
  movement.complement = complement;
  movement.origin = cash ? 'C' : 'B';
  movement.expenseAccount = account;
  movement.costObject = costObject;
  bank_.add(movement);
}

void ShowcaseFinanceWriter::run(const ShowcaseDocuments& documents) {
  // monthEnd is fixed at 30/11/2026, the last day of the month before the base date's month.
  const Day today = model_.period.last;  // the base date
  const Day monthEnd = dayOf(2026, 11, 30);

  // The purchases of 2025, paid on their due dates; the panettone sales, received on theirs.
  for (const PurchaseDocument* purchase : {&documents.panettone, &documents.heartOfPalm}) {
    // Due 30 days after issue, moved to the next business day, and paid on that day, so no
    // interest or discount arises. The bank fee is 250 to 490 cents.
    const Payable title{.supplier = purchase->supplier,
                        .kind = titlekind::kBoleto,
                        .purchase = purchase->sequence,
                        .document = purchase->number,
                        .issued = purchase->issued,
                        .due = NextBusinessDay(purchase->issued + 30),
                        .value = purchase->total,
                        .fee = random_.between(250, 490),
                        .splits = {{account::kMerchandise, std::nullopt, 1}}};
    pay(write(title), title, title.due);
  }
  for (const SaleDocument& sale : documents.panettoneSales) {
    const Receivable title{.customer = sale.customer,
                           .kind = titlekind::kBoleto,
                           .sale = sale.sequence,
                           .document = sale.number,
                           .issued = sale.issued,
                           .due = sale.issued + 28,
                           .value = sale.total};
    // Due 28 days after issue but received on the next business day. When the due day is not a
    // business day, the receipt is late and SettlementOn charges interest for the difference.
    receive(write(title, settlement::kBankSlipF), title, NextBusinessDay(title.due));
  }

  // The Christmas purchase in three installments, due on the last day of November, on the
  // base date and three days after it. The first two are paid on their day, in the afternoon
  // and in the morning; the last one is scheduled with the bank for its due date.
  const PurchaseDocument& christmas = documents.christmas;
  // Weights {1, 1, 1} split the total into three installments. Each is paid on its own due day, so
  // none is late. The third is paid at midnight, with no time of day.
  const std::vector<Cents> installments = Apportion(christmas.total, {1, 1, 1});
  const Day dues[] = {monthEnd, today, today + 3};
  const double paidAt[] = {At(monthEnd, 16, 45), At(today, 10, 20), static_cast<double>(today + 3)};
  for (int i = 0; i < 3; ++i) {
    const Payable title{.supplier = christmas.supplier,
                        .purchase = christmas.sequence,
                        .document = christmas.number,
                        .installment = i + 1,
                        .issued = christmas.issued,
                        .due = dues[i],
                        .value = installments[static_cast<std::size_t>(i)],
                        .splits = {{account::kMerchandise, costobject::kCommercial, 85},
                                   {account::kAdvertising, costobject::kCommercial, 15}}};
    pay(write(title), title, paidAt[i]);
  }

  // The audit of the 2025 balance, on the account the head office alone keeps.
  const Payable audit{.supplier = supplier::kAuditor,
                      .kind = titlekind::kNotaFiscal,
                      .document = QStringLiteral("AUDITORIA-2025"),
                      .issued = dayOf(2026, 3, 31),
                      .due = NextBusinessDay(dayOf(2026, 4, 15)),
                      .value = 960000,
                      .splits = {{account::kExternalAudit, costobject::kBoard, 1}}};
  // Typed in the financial module (no purchase), so it is written with origin 'F'.
  pay(write(audit), audit, audit.due);

  // The sale with a gift, billed on the base date and not yet received.
  const SaleDocument& sale = documents.giftSale;
  // Settlement kind 0 leaves it null, and it gets no receipt, so it stays open at the base date.
  write(Receivable{.customer = sale.customer,
                   .kind = titlekind::kDuplicata,
                   .sale = sale.sequence,
                   .document = sale.number,
                   .issued = sale.issued,
                   .due = sale.issued + 28,
                   .value = sale.total},
        0);

  // Reimbursements received at a time of day on the last day of November and on the base date.
  const int customer = model_.company(kHeadOffice).customers.front();
  const Receivable freight{.customer = customer,
                           .document = QStringLiteral("REEMB-FRETE-11/2026"),
                           .issued = monthEnd - 10,
                           .due = monthEnd,
                           .value = random_.between(30000, 90000),
                           .expenseAccount = account::kReimbursements,
                           .costObject = costobject::kLogistics};
  // Received on its due day at 15:10, within the month-end case.
  receive(write(freight, settlement::kDepositD), freight, At(monthEnd, 15, 10));
  const Receivable samples{.customer = customer,
                           .document = QStringLiteral("REEMB-AMOSTRAS-12/2026"),
                           .issued = today - 10,
                           .due = today,
                           .value = random_.between(15000, 60000),
                           .expenseAccount = account::kReimbursements};
  receive(write(samples, settlement::kDepositD), samples, At(today, 11, 30));

  // Bank and cash entries of the same two days.
  bankEntry(At(monthEnd, 17, 5), random_.between(1500, 3500), false, history::kBankFee,
            QStringLiteral("Tarifa de TED"), account::kBankFees, costobject::kAdministrative, false);
  bankEntry(At(today, 9, 40), random_.between(3000, 9000), false, history::kCashExpense,
            QStringLiteral("Material de escritório"), account::kOfficeSupplies, costobject::kAdministrative,
            true);
  // A credit into cash with no cost object.
  bankEntry(At(today, 14, 30), random_.between(8000, 25000), true, history::kScrapSale,
            QStringLiteral("Venda de aparas de papelão"), account::kReimbursements, std::nullopt, true);

  // Runs last because it moves both the payable and receivable counters forward.
  convertedPayableAndReceivableOfTheSameNumber();
}

// Payables and receivables are numbered by sequences of their own, so a payable title and a
// receivable title may carry the same number. Here they do: both take the next number free in
// both tables. The payable, a forklift overhaul, was converted in September into a title due in
// 2027 and is not paid; the receivable, a customer's refund of the pallets it kept, was
// received in October.
void ShowcaseFinanceWriter::convertedPayableAndReceivableOfTheSameNumber() {
  // Both counters jump to the larger one. With a next payable of 840 and a next receivable of 812,
  // both become 840 and keys 812 to 839 stay unused. The overhaul then takes 840 and so does the
  // refund, because the replacement payable has taken 841 in between.
  const std::int64_t shared = std::max(nextPayable_, nextReceivable_);
  nextPayable_ = shared;
  nextReceivable_ = shared;

  const Payable overhaul{.supplier = supplier::kForkliftService,
                         .kind = titlekind::kNotaFiscal,
                         .document = QStringLiteral("REVISAO-EMPILHADEIRA"),
                         .issued = dayOf(2026, 8, 20),
                         .due = dayOf(2026, 9, 21),
                         .value = random_.between(380000, 520000),
                         .splits = {{account::kMaintenance, costobject::kLogistics, 1}}};
  // Never paid. The conversion dated 23/9 points to it, and its replacement, worth 3% more, is
  // written with origin 'C' and falls due in 2027.
  const std::int64_t converted = write(overhaul);
  const Day convertedOn = dayOf(2026, 9, 23);
  const std::int64_t conversion = nextConversion_++;
  conversion_.row({conversion, kHeadOffice, static_cast<double>(convertedOn)});
  conversionItem_.row({conversion, converted});
  write(Payable{.supplier = overhaul.supplier,
                .kind = titlekind::kDuplicata,
                .document = QStringLiteral("REN-REVISAO-EMPILHADEIRA"),
                .issued = convertedOn,
                .due = dayOf(2027, 1, 22),
                .value = PercentOf(overhaul.value, 103.0),
                .splits = {{account::kMaintenance, costobject::kLogistics, 1}},
                .origin = 'C'});

  const Receivable refund{.customer = model_.company(kHeadOffice).customers.front(),
                          .document = QStringLiteral("RESSARC-PALETES-10/2026"),
                          .issued = dayOf(2026, 10, 5),
                          .due = dayOf(2026, 10, 20),
                          .value = random_.between(60000, 140000),
                          .expenseAccount = account::kReimbursements,
                          .costObject = costobject::kLogistics};
  // Received on its due day, so the receipt is neither late nor early.
  receive(write(refund, settlement::kDepositD), refund, refund.due);
}

}  // namespace

void WriteShowcaseFinance(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank,
                          const ShowcaseDocuments& documents) {
  // The writer is used once: built from the file's current keys and run straight away.
  ShowcaseFinanceWriter(file, seed, model, bank).run(documents);
}

}  // namespace server::demo
