/*
 * Fills the demo bank and cash books for 24 months, starting at the period's first month, for each
 * company, and adds post-dated cheque and unidentified-credit rows tied to their movements. It
 * also writes the pending accounting inconsistencies. All randomness comes from one Random seeded
 * from the given seed and drawn in a fixed order, so the same seed and model give the same rows.
 * Adding, removing or reordering a draw shifts everything written after it.
 */
#include "platform/sys/DateTime.h"
#include "server/demo/BankBook.h"
#include "server/demo/Codes.h"
#include "server/demo/Finance.h"
#include "server/demo/Random.h"
#include "server/demo/SqlWriter.h"

namespace server::demo {

namespace {

class BankEntriesWriter {
 public:
  BankEntriesWriter(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank)
      : model_(model),
        bank_(bank),
        random_(seed, 7),
        cheque_(file, QStringLiteral("NORVA_FIN.MOVIMENTO_CHEQUE_PRE"),
                {"SEQUENCIAL_MOVIMENTO_CHEQUE", "ID_MOVIMENTO", "NUMERO_CHEQUE", "DATA", "VALOR"}),
        unidentified_(file, QStringLiteral("NORVA_FIN.CREDITO_INDEFINIDO"),
                      {"SEQUENCIAL_CREDITO_INDEFINIDO", "CODIGO_EMPRESA", "ID_MOVIMENTO", "DATA", "VALOR"}) {}

  void run();

 private:
  // A business day of the month at a random office hour; 0 when outside the period.
  double dateIn(int year, int month, int day);
  BankMovement movement(const CompanyInfo& company, double date, Cents value, bool credit, int history);
  void expensesAndIncome(const CompanyInfo& company, int year, int month, int index);
  void transfers(const CompanyInfo& company, int year, int month, int index);
  void chequesAndUnidentified(const CompanyInfo& company, int year, int month, int index);

  const DemoModel& model_;
  BankBook& bank_;
  Random random_;
  Insert cheque_, unidentified_;
  std::int64_t nextCheque_ = 1, nextUnidentified_ = 1;
};

// The period check applies to the day after NextBusinessDay has moved it. The office hour is drawn
// only for a date inside the period.
double BankEntriesWriter::dateIn(int year, int month, int day) {
  const Day date = NextBusinessDay(static_cast<Day>(sys::EncodeDate(year, month, day)));
  if (date < model_.period.first || date > model_.period.last) return 0;
  return date + OfficeHours(random_);
}

// Fills only the shared fields: origin stays 'B', counterpart stays 0, and the expense account and
// cost object stay unset unless the caller sets them.
BankMovement BankEntriesWriter::movement(const CompanyInfo& company, double date, Cents value, bool credit,
                                         int history) {
  BankMovement m;
  m.company = company.code;
  m.account = company.bankAccount;
  m.date = date;
  m.value = value;
  m.credit = credit;
  m.history = history;
  return m;
}

// Each month brings a fee on day 3, collection fees on days 12 and 26, and IOF when index % 3 ==
// 2. It also brings two to four cash expenses, investment income on day 28, a scrap sale when
// index % 3 == 1, and one donation. Each amount is drawn only after its date is known to fall
// inside the period.
void BankEntriesWriter::expensesAndIncome(const CompanyInfo& company, int year, int month, int index) {
  if (const double date = dateIn(year, month, 3)) {
    BankMovement fee = movement(company, date, random_.between(3500, 18000), false, history::kBankFee);
    fee.complement = QStringLiteral("Tarifa de manutenção de conta");
    fee.expenseAccount = account::kBankFees;
    fee.costObject = costobject::kAdministrative;
    bank_.add(fee);
  }
  for (int day : {12, 26})
    if (const double date = dateIn(year, month, day)) {
      BankMovement fee = movement(company, date, random_.between(2000, 9000), false, history::kBankFee);
      fee.complement = QStringLiteral("Tarifas de cobrança registrada");
      fee.expenseAccount = account::kCollectionFees;
      bank_.add(fee);
    }
  if (index % 3 == 2)
    if (const double date = dateIn(year, month, 1)) {
      BankMovement iof = movement(company, date, random_.between(500, 6000), false, history::kIof);
      iof.expenseAccount = account::kIof;
      bank_.add(iof);
    }
  // The count is drawn once. Each expense then draws its day before dateIn, so that draw happens
  // even for a day outside the period.
  for (int n = random_.between(2, 4); n > 0; --n)
    if (const double date = dateIn(year, month, random_.between(1, 28))) {
      BankMovement cash = movement(company, date, random_.between(2000, 35000), false, history::kCashExpense);
      cash.account = company.cashAccount;
      cash.origin = 'C';
      // One draw picks the kind: fuel below 0.4, office supplies up to 0.7, repairs up to 0.95,
      // and the remaining 5% get no expense account at all.
      const double what = random_.unit();
      if (what < 0.4) {
        cash.complement = QStringLiteral("Combustível - entregas");
        cash.expenseAccount = account::kFuel;
        cash.costObject = costobject::kCommercial;
      } else if (what < 0.7) {
        cash.complement = QStringLiteral("Material de escritório");
        cash.expenseAccount = account::kOfficeSupplies;
        cash.costObject = costobject::kAdministrative;
      } else if (what < 0.95) {
        cash.complement = QStringLiteral("Pequenos reparos");
        cash.expenseAccount = account::kMaintenance;
      } else {
        cash.complement = QStringLiteral("Despesa sem classificação");
      }
      bank_.add(cash);
    }
  if (const double date = dateIn(year, month, 28)) {
    BankMovement income =
        movement(company, date, random_.between(8000, 90000), true, history::kInvestmentIncome);
    income.account = company.investmentAccount;
    income.expenseAccount = account::kFinancialIncome;
    bank_.add(income);
  }
  if (index % 3 == 1)
    if (const double date = dateIn(year, month, 15)) {
      BankMovement scrap = movement(company, date, random_.between(5000, 40000), true, history::kScrapSale);
      scrap.account = company.cashAccount;
      scrap.origin = 'C';
      scrap.expenseAccount = account::kReimbursements;
      scrap.costObject = costobject::kLogistics;
      bank_.add(scrap);
    }
  // This happens only for company 1, in February of the period's first calendar year. A period
  // starting after February never reaches that month, so it gets no donation.
  if (company.code == 1 && year == sys::DecodeDate(model_.period.first).year && month == 2)
    if (const double date = dateIn(year, month, 20)) {
      BankMovement donation = movement(company, date, 50000, false, history::kCashExpense);
      donation.account = company.cashAccount;
      donation.origin = 'C';
      donation.complement = QStringLiteral("Doação - campanha do agasalho");
      donation.expenseAccount = account::kOldDonations;
      bank_.add(donation);
    }
}

// Own-account moves happen on days 8 and 18, a cash supply on day 2, a cash deposit in even
// months, and an adjustment when index % 6 == 3. Only the day-8 transfer and the cash deposit are
// linked both ways. The cash supply and the adjustment point only from the second movement to the
// first.
void BankEntriesWriter::transfers(const CompanyInfo& company, int year, int month, int index) {
  // Between own accounts: booked in pairs that point to each other.
  if (const double date = dateIn(year, month, 8)) {
    // Multiples of 100000, so a draw of 10..60 gives 1000000 to 6000000.
    const Cents value = random_.between(10, 60) * 100000;
    BankMovement out = movement(company, date, value, false, history::kTransfer);
    out.complement = QStringLiteral("Transferência para aplicação");
    const std::int64_t first = bank_.add(out);
    BankMovement in = movement(company, date, value, true, history::kTransfer);
    in.account = company.investmentAccount;
    in.complement = out.complement;
    in.counterpart = first;
    // The second movement is added first, as the call's argument, and its id then becomes the
    // first movement's counterpart.
    bank_.linkCounterpart(first, bank_.add(in));
  }
  if (const double date = dateIn(year, month, 18)) {
    BankMovement automatic =
        movement(company, date, random_.between(5, 20) * 100000, false, history::kAutoInvestment);
    bank_.add(automatic);
  }
  // A cash supply generates its counterpart in the cash book, which points back to it.
  if (const double date = dateIn(year, month, 2)) {
    const Cents value = random_.between(5, 20) * 10000;
    const std::int64_t withdrawal = bank_.add(movement(company, date, value, false, history::kCashSupply));
    BankMovement supply = movement(company, date, value, true, history::kCashSupply);
    supply.account = company.cashAccount;
    supply.origin = 'C';
    supply.counterpart = withdrawal;
    bank_.add(supply);
  }
  // Cash taken to the bank, and the odd correction between accounts: plain histories,
  // yet booked as pairs.
  if (index % 2 == 0)
    if (const double date = dateIn(year, month, 22)) {
      const Cents value = random_.between(10, 80) * 1000;
      BankMovement out = movement(company, date, value, false, history::kCashDeposit);
      // The deposit leaves the cash account with origin 'C' and enters the bank account, where the
      // default origin 'B' stays.
      out.account = company.cashAccount;
      out.origin = 'C';
      const std::int64_t first = bank_.add(out);
      BankMovement in = movement(company, date, value, true, history::kCashDeposit);
      in.counterpart = first;
      bank_.linkCounterpart(first, bank_.add(in));
    }
  if (index % 6 == 3)
    if (const double date = dateIn(year, month, 16)) {
      const Cents value = random_.between(100, 2000) * 100;
      BankMovement out = movement(company, date, value, false, history::kAccountAdjustment);
      out.complement = QStringLiteral("Acerto de lançamento em duplicidade");
      out.expenseAccount = account::kBankFees;
      const std::int64_t first = bank_.add(out);
      BankMovement in = movement(company, date, value, true, history::kAccountAdjustment);
      in.account = company.investmentAccount;
      in.complement = out.complement;
      in.expenseAccount = account::kBankFees;
      in.counterpart = first;
      bank_.add(in);
    }
}

// In odd months, two or three post-dated cheques are booked as one bank debit of their sum. Each
// cheque then gets a row with consecutive numbers from a random start, dated 30, 60 and 90 days
// after the movement's day. When index % 3 == 0, a credit with no known depositor gets a matching
// CREDITO_INDEFINIDO row.
void BankEntriesWriter::chequesAndUnidentified(const CompanyInfo& company, int year, int month, int index) {
  if (index % 2 == 1)
    if (const double date = dateIn(year, month, 14)) {
      const int count = random_.between(2, 3);
      std::vector<Cents> values;
      Cents total = 0;
      // emplace_back returns the stored value, so each draw is kept and added to the total in one
      // step.
      for (int n = 0; n < count; ++n) total += values.emplace_back(random_.between(400, 2500) * 100);
      BankMovement issued = movement(company, date, total, false, history::kPostDatedCheque);
      issued.complement = QStringLiteral("Cheques pré-datados - reforma do depósito");
      issued.expenseAccount = account::kMaintenance;
      issued.costObject = costobject::kLogistics;
      const std::int64_t id = bank_.add(issued);
      const int firstNumber = random_.between(1000, 9000);
      for (int n = 0; n < count; ++n)
        cheque_.row({nextCheque_++, id, QString::number(firstNumber + n),
                     static_cast<double>(Day(date) + 30 * (n + 1)),
                     Money(values[static_cast<std::size_t>(n)])});
    }
  if (index % 3 == 0)
    if (const double date = dateIn(year, month, random_.between(5, 25))) {
      const Cents value = random_.between(3000, 250000);
      BankMovement credit = movement(company, date, value, true, history::kUnidentifiedCredit);
      credit.complement = QStringLiteral("Depósito sem identificação do depositante");
      const std::int64_t id = bank_.add(credit);
      unidentified_.row(
          {nextUnidentified_++, company.code, id, static_cast<double>(Day(date)), Money(value)});
    }
}

// Index 0 is the period's first month. With a first month of 11, index 3 gives (10 + 3) / 12 = 1
// year later and month 13 % 12 + 1 = 2. Every company is written for a month before the next month
// starts.
void BankEntriesWriter::run() {
  const sys::DateParts start = sys::DecodeDate(model_.period.first);
  for (int index = 0; index < 24; ++index) {
    const int year = start.year + (start.month - 1 + index) / 12;
    const int month = (start.month - 1 + index) % 12 + 1;
    for (const CompanyInfo& company : model_.companies) {
      expensesAndIncome(company, year, month, index);
      transfers(company, year, month, index);
      chequesAndUnidentified(company, year, month, index);
    }
  }
}

}  // namespace

// The writer lives only for this call, so cheque and unidentified-credit numbering restart at 1 on
// each call.
void WriteBankEntries(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank) {
  BankEntriesWriter(file, seed, model, bank).run();
}

// A handful of postings the accounting could not make, as the nightly posting leaves them.
void WritePendingInconsistencies(SqliteFile& file, const DemoModel& model) {
  Insert pending(file, QStringLiteral("NORVA_FIS.INCONSISTENCIA_PENDENTE"),
                 {"SEQUENCIAL_INCONSISTENCIA", "CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO",
                  "DESCRICAO_ERRO"});
  std::int64_t sequence = 1;
  const std::size_t purchases = model.purchases.size(), sales = model.sales.size();
  // The indexes count back from the end, so the model needs at least 11 purchases and 7 sales.
  // With fewer, the unsigned subtraction wraps and at() throws std::out_of_range.
  for (std::size_t i : {purchases - 3, purchases - 11, purchases / 2}) {
    const PurchaseDocument& p = model.purchases.at(i);
    pending.row({sequence++, p.company, static_cast<double>(p.entered), p.sequence, QStringLiteral("NFE"),
                 p.number,
                 i == purchases / 2
                     ? QStringLiteral("Fornecedor sem conta contábil de passivo cadastrada.")
                     : QStringLiteral("Categoria de entrada sem conta contábil de estoque definida.")});
  }
  for (std::size_t i : {sales - 2, sales - 7}) {
    const SaleDocument& s = model.sales.at(i);
    pending.row({sequence++, s.company, static_cast<double>(s.issued), s.sequence, QStringLiteral("NFS"),
                 s.number, QStringLiteral("Cliente sem conta contábil de clientes a receber.")});
  }
  // A bank-movement row for company 2 on the period's last day, with NULL key and document. The
  // sequence runs from 1 to 6 across all rows.
  pending.row({sequence++, 2, static_cast<double>(model.period.last), Null, QStringLiteral("MB"), Null,
               QStringLiteral("Histórico bancário sem conta contábil de contrapartida.")});
}

}  // namespace server::demo
