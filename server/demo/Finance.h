#pragma once
// The financial side of the demo, written after the trading simulation: payables
// (Payables.cpp), receivables (Receivables.cpp), bank and cash book entries not tied to
// titles (BankEntries.cpp), and the accounting inconsistencies left pending.
#include "server/demo/DemoModel.h"

#include <cstdint>

namespace server::demo {

class BankBook;
class Insert;
class Random;
class SqliteFile;

void WritePayables(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank);
void WriteReceivables(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank);
void WriteBankEntries(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank);
void WritePendingInconsistencies(SqliteFile& file, const DemoModel& model);

// The inserts of the title tables that the trading and the showcase writers both fill,
// with the same columns.
Insert PayableTitles(SqliteFile& file);           // NORVA_FIN.TITULO_PAGAR
Insert PayableCostSplits(SqliteFile& file);       // NORVA_FIN.CUSTO_TITULO_PAGAR
Insert PayablePayments(SqliteFile& file);         // NORVA_FIN.PAGAMENTO_TITULO
Insert ReceivableTitles(SqliteFile& file);        // NORVA_FIN.TITULO_RECEBER
Insert ReceivableInvoiceLinks(SqliteFile& file);  // NORVA_FIN.RELACIONAMENTO_TITULO_RECEBER
Insert ReceivableReceipts(SqliteFile& file);      // NORVA_FIN.RECEBIMENTO_TITULO

// What a payment or receipt settles and what it adds or takes off: interest for each day
// late, a 2% fine past five days, a discount for paying well before the due date.
struct Settlement {
  Cents amount = 0;    // the part of the title it settles (VALOR)
  Cents interest = 0;  // ACRESCIMO1
  Cents fine = 0;      // ACRESCIMO2
  Cents discount = 0;  // DESCONTO1
  Cents rebate = 0;    // DESCONTO2
  Cents net() const { return amount + interest + fine - discount - rebate; }
};

Settlement SettlementOn(Random& random, Cents amount, Day due, Day paid, bool discountAllowed);

// A time of day during office hours, as a fraction of a day.
double OfficeHours(Random& random);

}  // namespace server::demo
