#pragma once
// Scripted documents of the head office, written after everything else, so that its income
// statement over 2026 (01/01/2026 to 31/12/2026, base date 15/12/2026, the generator's
// "today") meets every case its statements tell apart that the simulation leaves to chance:
// a group holding stock that did not move, a group whose only activity is a return, a
// cancelled bonus shipment and a cancelled return, a gift line without value, a
// direct-application material with a balance, payments, receipts and bank movements at a time
// of day on the last day of a month and on the base date, a payment scheduled after it, an
// account only the head office keeps, and a receipt whose title number is that of a payable
// title converted before the base date. They draw from random streams of their own and number on after the
// rows already written, so every row written before them stays as it was; their output invoices take the head
// office's series 2, typed at the sales desk.
#include "server/demo/DemoModel.h"

#include <cstdint>
#include <vector>

namespace server::demo {

class BankBook;
class SqliteFile;

// What the financial part needs of the scripted trade.
struct ShowcaseDocuments {
  PurchaseDocument heartOfPalm;              // closed in November 2025
  PurchaseDocument panettone;                // closed in October 2025
  std::vector<SaleDocument> panettoneSales;  // Christmas 2025
  PurchaseDocument christmas;                // closed in October 2026
  SaleDocument giftSale;                     // issued on the base date, still to be received
};

ShowcaseDocuments WriteShowcaseTrade(SqliteFile& file, std::uint64_t seed, DemoModel& model);
void WriteShowcaseFinance(SqliteFile& file, std::uint64_t seed, const DemoModel& model, BankBook& bank,
                          const ShowcaseDocuments& documents);

// A moment of a day, as stored in DATE columns.
inline double At(Day day, int hour, int minute) { return day + (hour * 60 + minute) / 1440.0; }

}  // namespace server::demo
