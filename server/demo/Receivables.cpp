/*
 * Generates the receivable titles of the demo database and how each one ends. Titles come first
 * from each sale in the model, split into installments, and then from titles typed directly in the
 * financial module, month by month. For every title, ReceivablesWriter chooses a Plan (route, day
 * and settlement kind) and writes the title row with that settlement kind. settle then turns the
 * plan into receipts, cheques, invoice receipts and bank instructions. Plain receipts also record
 * a bank movement through BankBook. The key counters live in the writer and start at 1.
 */
#include "platform/sys/DateTime.h"
#include "server/demo/BankBook.h"
#include "server/demo/Codes.h"
#include "server/demo/Finance.h"
#include "server/demo/Random.h"
#include "server/demo/SqlWriter.h"

#include <optional>

namespace server::demo {

namespace {

// One title before it is written. sequence is set by write, and expenseAccount and costObject are
// filled only for titles typed in finance.
struct ReceivableTitle {
  std::int64_t sequence = 0;
  int company = 0;
  int local = 0;
  int customer = 0;
  int kind = titlekind::kDuplicata;
  QString document;
  int installment = 1;
  Day issued = 0;
  Day due = 0;
  Cents value = 0;
  char origin = 'F';
  char approval = 'A';
  std::optional<int> expenseAccount;
  std::optional<int> costObject;
};

// How a title ends up: the way it is settled, when, and the settlement kind it records.
enum class Route {
  Open,
  Receipt,
  TwoReceipts,
  Cheque,
  ThroughInvoice,
  PartialAbatement,
  FullAbatement,
  AbatementAsDiscount,
  Loss,
  OtherInstruction,
  PartThenOffset,
  // Cancelled and Returned are set only by fromSales from the sale's situation; planFor never
  // chooses them.
  Cancelled,
  Returned,
};

// The outcome chosen for a title. A settlementKind of 0 is written as null in the title row.
struct Plan {
  Route route = Route::Open;
  Day day = 0;
  int settlementKind = 0;  // 0: still open
  int invoiceKind = 0;     // for ThroughInvoice
  std::optional<Day> lossDay;
};

class ReceivablesWriter {
 public:
  ReceivablesWriter(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank)
      : model_(model),
        bank_(bank),
        random_(seed, 6),
        title_(ReceivableTitles(file)),
        link_(ReceivableInvoiceLinks(file)),
        receipt_(ReceivableReceipts(file)),
        cheque_(file, QStringLiteral("NORVA_FIN.RECEBIMENTO_TITULO_CHEQUE"),
                {"SEQUENCIAL_RECEBIMENTO_CHEQUE", "SEQUENCIAL_TITULO_RECEBER", "NUMERO_CHEQUE", "DATA",
                 "VALOR", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR_LIQUIDO"}),
        invoiceReceipt_(
            file, QStringLiteral("NORVA_FIN.RECEBIMENTO_FATURA"),
            {"SEQUENCIAL_RECEBIMENTO_FATURA", "SEQUENCIAL_TITULO_RECEBER", "CODIGO_TIPO_BAIXA", "DATA",
             "VALOR", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR_LIQUIDO"}),
        instruction_(file, QStringLiteral("NORVA_FIN.INSTRUCAO_TITULO"),
                     {"SEQUENCIAL_INSTRUCAO_TITULO", "SEQUENCIAL_TITULO_RECEBER", "CODIGO_INSTRUCAO_COBRANCA",
                      "DATA", "COMPLEMENTO"}) {}

  // Sales titles are written first, so their sequences come before those of the typed titles; this
  // order also fixes the sequence of random draws.
  void run() {
    fromSales();
    typedInFinance();
  }

 private:
  void fromSales();
  void typedInFinance();
  Plan planFor(const ReceivableTitle& title);
  void write(ReceivableTitle& title, const Plan& plan);
  void settle(const ReceivableTitle& title, const Plan& plan);
  void receive(const ReceivableTitle& title, Day day, Cents amount, std::optional<Cents> discount = {});
  void receiveThroughInvoice(const ReceivableTitle& title, Day day, int kind, Cents amount, bool charges);
  void instruct(const ReceivableTitle& title, int instruction, Day day, const QString& complement);

  const DemoModel& model_;
  BankBook& bank_;
  Random random_;
  Insert title_, link_, receipt_, cheque_, invoiceReceipt_, instruction_;
  std::int64_t nextTitle_ = 1, nextReceipt_ = 1, nextCheque_ = 1, nextInvoiceReceipt_ = 1,
               nextInstruction_ = 1;
};

Plan ReceivablesWriter::planFor(const ReceivableTitle& title) {
  Plan plan;
  // Titles whose approval is not 'A' keep the default plan: Open, with no settlement kind.
  if (title.approval != 'A') return plan;
  const double timing = random_.unit();
  // 65% of titles are paid 0–2 days before due, 25% are paid 1–40 days late and 10% are paid 4–15
  // days early. The payment day is never before the issue date and is then moved to a business
  // day.
  const int delay = timing < 0.65  ? random_.between(-2, 0)
                    : timing < 0.9 ? random_.between(1, 40)
                                   : random_.between(-15, -4);
  plan.day = NextBusinessDay(std::max(title.due + delay, title.issued));
  const double route = random_.unit();
  // 2% of titles become losses, marked lost 120 days after due if that day falls inside the
  // period. This return comes before the period check below, so a loss keeps its route even when
  // plan.day lies past the period.
  if (route < 0.02) {
    plan.route = Route::Loss;
    const Day lossDay = title.due + 120;
    if (lossDay <= model_.period.last) {
      plan.lossDay = lossDay;
      plan.settlementKind = settlement::kLossN;
    }
    return plan;
  }
  // A payment day past the period leaves the title on the Open route with no settlement kind.
  if (plan.day > model_.period.last) return plan;
  // Boletos settle as bank slips and every other kind as deposits, unless a route below sets its
  // own kind.
  const int bankKind = title.kind == titlekind::kBoleto ? settlement::kBankSlipF : settlement::kDepositD;
  plan.settlementKind = bankKind;
  // Routes by draw: from 0.02 to 0.60, and from 0.94 up, a plain receipt. The rest of the range
  // gives 7% two receipts, 7% cheque, 7% through an invoice, 4% partial abatement, 2% full
  // abatement, 1.5% abatement as a discount, 3.5% another instruction and 2% part then offset.
  if (route < 0.60) {
    plan.route = Route::Receipt;
  } else if (route < 0.67) {
    plan.route = Route::TwoReceipts;
  } else if (route < 0.74) {
    plan.route = Route::Cheque;
    plan.settlementKind = settlement::kDepositD;
  } else if (route < 0.81) {
    plan.route = Route::ThroughInvoice;
    const int kinds[] = {settlement::kDepositD, settlement::kCashD, settlement::kBankSlipF,
                         settlement::kCreditOffsetN, settlement::kLinkedInvoiceV};
    // One of the five kinds is picked at random, and only the linked-invoice kind is later
    // received without charges.
    plan.invoiceKind = kinds[random_.index(std::size(kinds))];
    plan.settlementKind = plan.invoiceKind;
  } else if (route < 0.85) {
    plan.route = Route::PartialAbatement;
  } else if (route < 0.87) {
    plan.route = Route::FullAbatement;
  } else if (route < 0.885) {
    plan.route = Route::AbatementAsDiscount;
  } else if (route < 0.92) {
    plan.route = Route::OtherInstruction;
  } else if (route < 0.94) {
    plan.route = Route::PartThenOffset;
    plan.settlementKind = settlement::kCreditOffsetN;
  } else {
    plan.route = Route::Receipt;
  }
  return plan;
}

void ReceivablesWriter::write(ReceivableTitle& title, const Plan& plan) {
  // Sequences are handed out in write order, and the rows written after this one for the same
  // title carry this number.
  title.sequence = nextTitle_++;
  const double created = title.issued + OfficeHours(random_);
  title_.row({title.sequence, title.company, title.local, title.customer, title.kind, title.document,
              title.installment, static_cast<double>(title.issued), static_cast<double>(title.due), created,
              Money(title.value), QString(QLatin1Char(title.origin)), QString(QLatin1Char(title.approval)),
              plan.settlementKind ? SqlValue(std::int64_t{plan.settlementKind}) : SqlValue(Null),
              plan.lossDay ? SqlValue(static_cast<double>(*plan.lossDay)) : SqlValue(Null),
              OrNull(title.expenseAccount), OrNull(title.costObject)});
}

void ReceivablesWriter::receive(const ReceivableTitle& title, Day day, Cents amount,
                                std::optional<Cents> discount) {
  Settlement s = SettlementOn(random_, amount, title.due, day, true);
  // An explicit discount replaces the one from SettlementOn and sets the rebate to zero.
  if (discount) {
    s.discount = *discount;
    s.rebate = 0;
  }
  const CompanyInfo& company = model_.company(title.company);
  BankMovement movement;
  movement.company = title.company;
  // Net amounts under 20000 cents go to the cash account three times in ten, and everything else
  // goes to the bank account.
  movement.account = s.net() < 20000 && random_.chance(0.3) ? company.cashAccount : company.bankAccount;
  movement.date = day;
  movement.value = s.net();
  movement.credit = true;
  movement.history = history::kTitleReceipt;
  movement.complement = QStringLiteral("Receb. %1/%2").arg(title.document).arg(title.installment);
  movement.origin = random_.chance(0.15) ? 'B' : 'T';
  // The receipt row stores the id of the bank movement, which ties each receipt to its movement.
  const std::int64_t id = bank_.add(movement);
  receipt_.row({nextReceipt_++, title.sequence, static_cast<double>(day), Money(s.amount), Money(s.interest),
                AmountOrNull(s.fine), Money(s.discount), AmountOrNull(s.rebate), Money(s.net()), id});
}

void ReceivablesWriter::receiveThroughInvoice(const ReceivableTitle& title, Day day, int kind, Cents amount,
                                              bool charges) {
  // Without charges, the settlement is built from the amount alone, with no call to SettlementOn
  // and no random draw.
  const Settlement s = charges ? SettlementOn(random_, amount, title.due, day, true) : Settlement{amount};
  invoiceReceipt_.row({nextInvoiceReceipt_++, title.sequence, kind, static_cast<double>(day), Money(s.amount),
                       Money(s.interest), AmountOrNull(s.fine), Money(s.discount), AmountOrNull(s.rebate),
                       Money(s.net())});
}

void ReceivablesWriter::instruct(const ReceivableTitle& title, int instruction, Day day,
                                 const QString& complement) {
  // An empty complement is stored as null.
  instruction_.row({nextInstruction_++, title.sequence, instruction, static_cast<double>(day),
                    complement.isEmpty() ? SqlValue(Null) : SqlValue(complement)});
}

void ReceivablesWriter::settle(const ReceivableTitle& title, const Plan& plan) {
  const Day day = plan.day;
  switch (plan.route) {
    // Cancelled and returned titles were already closed in fromSales, and open titles get no rows
    // here.
    case Route::Open:
    case Route::Cancelled:
    case Route::Returned:
      return;
    case Route::Receipt:
      receive(title, day, title.value);
      return;
    case Route::TwoReceipts: {
      // Half of the value is received 12 days before the planned day (never before issue, then
      // moved to a business day), and the rest is received on the planned day.
      const Cents first = PercentOf(title.value, 50.0);
      receive(title, NextBusinessDay(std::max(day - 12, title.issued)), first);
      receive(title, day, title.value - first);
      return;
    }
    case Route::Cheque: {
      // The cheque route writes only a cheque row: there is no receipt row and no bank movement.
      const Settlement s = SettlementOn(random_, title.value, title.due, day, true);
      cheque_.row({nextCheque_++, title.sequence, QStringLiteral("%1").arg(random_.between(100000, 999999)),
                   static_cast<double>(day), Money(s.amount), Money(s.interest), AmountOrNull(s.fine),
                   Money(s.discount), AmountOrNull(s.rebate), Money(s.net())});
      return;
    }
    case Route::ThroughInvoice:
      // Charges apply to every invoice kind except the linked-invoice kind.
      receiveThroughInvoice(title, day, plan.invoiceKind, title.value,
                            plan.invoiceKind != settlement::kLinkedInvoiceV);
      return;
    case Route::PartialAbatement: {
      // The bank is told to take an amount off; what is left is received, at times in two parts.
      const Cents abatement = PercentOf(title.value, random_.between(5, 15));
      instruct(title, instruction::kPartialAbatement, std::max(title.issued, day - 5),
               CommaDecimal(abatement));
      const Cents rest = title.value - abatement;
      if (random_.chance(0.5)) {
        const Cents first = PercentOf(rest, 50.0);
        receive(title, NextBusinessDay(std::max(day - 8, title.issued)), first);
        receive(title, day, rest - first);
      } else {
        receive(title, day, rest);
      }
      return;
    }
    case Route::FullAbatement: {
      // 60% is received and the remaining 40% is abated; for example, a value of 100000 gives
      // 60000 received and 40000 in the instruction. Company 3 always gets the deposit variant of
      // the instruction.
      const Cents received = PercentOf(title.value, 60.0);
      receive(title, day, received);
      const int full = title.company == 3 || random_.chance(0.5) ? instruction::kFullAbatementDeposit
                                                                 : instruction::kFullAbatement;
      instruct(title, full, day, CommaDecimal(title.value - received));
      return;
    }
    case Route::AbatementAsDiscount: {
      // The abatement was already given as the receipt's discount.
      const Cents abatement = PercentOf(title.value, random_.between(3, 10));
      receive(title, day, title.value, abatement);
      instruct(title, instruction::kFullAbatement, day, CommaDecimal(abatement));
      return;
    }
    case Route::Loss:
      // Half of lost titles have 30% received on the first business day from due, and a protest
      // follows 30 days after due. Each step is written only if its day falls inside the period.
      if (random_.chance(0.5) && NextBusinessDay(title.due) <= model_.period.last)
        receive(title, NextBusinessDay(title.due), PercentOf(title.value, 30.0));
      if (title.due + 30 <= model_.period.last)
        instruct(title, instruction::kProtest, title.due + 30, QString());
      return;
    case Route::OtherInstruction: {
      // One in four each: a 15-day due-date extension sent 3 days before due with the new date as
      // dd/mm/yyyy, a 1% interest charge, a 5% returned-by-bank instruction, or a 4% abatement
      // without update. The full value is received afterwards in every case.
      const double which = random_.unit();
      if (which < 0.25) {
        const sys::DateParts moved = sys::DecodeDate(title.due + 15);
        instruct(title, instruction::kDueDateExtension, title.due - 3,
                 QStringLiteral("%1/%2/%3")
                     .arg(moved.day, 2, 10, QLatin1Char('0'))
                     .arg(moved.month, 2, 10, QLatin1Char('0'))
                     .arg(moved.year));
      } else if (which < 0.5) {
        instruct(title, instruction::kInterestCharge, title.due + 1,
                 CommaDecimal(PercentOf(title.value, 1.0)));
      } else if (which < 0.75) {
        instruct(title, instruction::kReturnedByBank, title.due - 2,
                 CommaDecimal(PercentOf(title.value, 5.0)));
      } else {
        instruct(title, instruction::kAbatementNoUpdate, title.due - 2,
                 CommaDecimal(PercentOf(title.value, 4.0)));
      }
      receive(title, day, title.value);
      return;
    }
    case Route::PartThenOffset: {
      // Half is received normally, and the other half is offset as a credit through an invoice
      // receipt without charges, both on the same day.
      const Cents first = PercentOf(title.value, 50.0);
      receive(title, day, first);
      receiveThroughInvoice(title, day, settlement::kCreditOffsetN, title.value - first, false);
      return;
    }
  }
}

void ReceivablesWriter::fromSales() {
  for (const SaleDocument& sale : model_.sales) {
    // A sale under 80000 cents gets one installment, one under 300000 gets two, and any larger
    // sale gets three. For example, 250000 cents gives two titles due 28 and 56 days after issue.
    const int installments = sale.total < 80000 ? 1 : sale.total < 300000 ? 2 : 3;
    // Weights of 1 ask Apportion for equal shares of the total.
    const std::vector<Cents> values = Apportion(sale.total, std::vector<Cents>(installments, 1));
    const int kind = random_.chance(0.6) ? titlekind::kDuplicata : titlekind::kBoleto;
    // One sale in ten from company 1 is booked under local 2; every other sale uses its own
    // company code.
    const int local = sale.company == 1 && random_.chance(0.1) ? 2 : sale.company;
    Day issued = sale.issued;
    // Sales billed later are issued 10–20 days after the sale, but only when the sale date plus 20
    // still falls inside the period.
    if (sale.billedLater && issued + 20 <= model_.period.last) issued += random_.between(10, 20);
    for (int i = 0; i < installments; ++i) {
      ReceivableTitle title;
      title.company = sale.company;
      title.local = local;
      title.customer = sale.customer;
      title.kind = kind;
      title.document = sale.number;
      title.installment = i + 1;
      title.issued = issued;
      title.due = issued + 28 * (i + 1);
      title.value = values[static_cast<std::size_t>(i)];
      title.origin = 'F';
      Plan plan;
      // A cancelled sale closes every installment on the sale's own issue date, even when billing
      // was shifted later.
      if (sale.situation == 'C') {  // cancelled the day it was issued
        plan.route = Route::Cancelled;
        plan.day = sale.issued;
        plan.settlementKind = settlement::kCancellationN;
      } else if (sale.situation == 'R' && title.due >= sale.returnedOn) {
        plan.route = Route::Returned;
        plan.day = sale.returnedOn;
        plan.settlementKind = settlement::kReturnN;
      } else {
        plan = planFor(title);
      }
      write(title, plan);
      link_.row({title.sequence, sale.sequence});
      // Cancelled and returned titles are closed by an invoice receipt for the full value, without
      // charges.
      if (plan.route == Route::Cancelled || plan.route == Route::Returned)
        receiveThroughInvoice(title, plan.day, plan.settlementKind, title.value, false);
      else
        settle(title, plan);
    }
  }
}

// Titles typed in the financial module: the head office rents out a room, and every
// company is reimbursed for freight and samples now and then.
void ReceivablesWriter::typedInFinance() {
  const sys::DateParts start = sys::DecodeDate(model_.period.first);
  // Covers 24 months from the first month of the period. For example, a start in November with
  // month 3 gives February of the next year.
  for (int month = 0; month < 24; ++month) {
    const int year = start.year + (start.month - 1 + month) / 12;
    const int monthOfYear = (start.month - 1 + month) % 12 + 1;
    // Due on the 10th of the month, moved to a business day; the title is issued ten days before
    // that.
    const Day due = NextBusinessDay(static_cast<Day>(sys::EncodeDate(year, monthOfYear, 10)));
    for (const CompanyInfo& company : model_.companies) {
      // n 0 is rent, written for company 1 only. n 1 is a reimbursement, written in alternate
      // months chosen by the parity of the company code.
      const bool rent = company.code == 1;
      const bool reimbursement = month % 2 == company.code % 2;
      for (int n = 0; n < 2; ++n) {
        if ((n == 0 && !rent) || (n == 1 && !reimbursement)) continue;
        ReceivableTitle title;
        title.company = company.code;
        title.local = company.code;
        // Every company must have at least one customer, because the first one is used.
        title.customer = company.customers.front();
        title.kind = titlekind::kRecibo;
        title.issued = due - 10;
        title.due = due;
        title.origin = 'M';
        // Titles issued after the period are skipped, but the loop still runs through the
        // remaining months.
        if (title.issued > model_.period.last) continue;
        if (n == 0) {
          title.document =
              QStringLiteral("ALUGUEL-%1/%2").arg(monthOfYear, 2, 10, QLatin1Char('0')).arg(year);
          // Rent is 250000 cents in the first calendar year of the period and 262500 cents (5%
          // more) after it.
          title.value = year > start.year ? 262500 : 250000;
          title.expenseAccount = account::kRentIncome;
          title.costObject = costobject::kAdministrative;
        } else {
          title.document = QStringLiteral("REEMB-%1/%2").arg(monthOfYear, 2, 10, QLatin1Char('0')).arg(year);
          title.value = random_.between(15000, 90000);
          title.expenseAccount = account::kReimbursements;
        }
        // One title in twenty is 'R', titles due in the last ten days of the period are 'P', and
        // the rest are 'A'. Only 'A' titles can get anything other than the Open plan.
        title.approval = random_.chance(0.05) ? 'R' : due > model_.period.last - 10 ? 'P' : 'A';
        const Plan plan = planFor(title);
        write(title, plan);
        settle(title, plan);
      }
    }
  }
}

}  // namespace

void WriteReceivables(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank) {
  // Each call builds a fresh writer, so the key counters restart at 1.
  ReceivablesWriter(file, seed, model, bank).run();
}

}  // namespace server::demo
