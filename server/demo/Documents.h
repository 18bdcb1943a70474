#pragma once
// Purchase invoices (NORVA_MAT.NOTA_ENTRADA + ITEM_ENTRADA) and output invoices
// (NORVA_MAT.NOTA_SAIDA + ITEM_NOTA_SAIDA) with their item values, and the stock
// movements a closed purchase, a sale or a return brings about.
#include "server/demo/DemoModel.h"
#include "server/demo/SqlWriter.h"

#include <map>
#include <vector>

namespace server::demo {

class Random;
class StockLedger;

struct PurchaseLine {
  int material = 0;
  double quantity = 0;  // in the entry unit
  QString unit;
  double factor = 1;    // stock units per entry unit
  Cents unitPrice = 0;  // per entry unit
};

class PurchaseBook {
 public:
  PurchaseBook(SqliteFile& file, StockLedger& stock, DemoModel& model, Random& random);

  // Writes the invoice and its items. A closed one ('F') brings its stocked materials into
  // the warehouse and, unless it is a bonus, leaves a document for the payables.
  void record(int company, int warehouse, int supplier, int category, Day entered, char situation,
              const std::vector<PurchaseLine>& lines);
  // Goes on numbering after the invoices and items already in the file.
  void resumeNumbering(SqliteFile& file);

 private:
  StockLedger& stock_;
  DemoModel& model_;
  Random& random_;
  Insert invoice_;
  Insert item_;
  int nextInvoice_ = 1;
  int nextItem_ = 1;
  std::map<int, int> nextNumberBySupplier_;
};

struct SaleLine {
  const ProductInfo* product = nullptr;
  double quantity = 0;  // in the product's unit; 0 on complement invoices
  Cents unitPrice = 0;
  Cents value = 0;    // complement invoices: the complemented amount; otherwise quantity x price
  int warehouse = 0;  // 0 on complement invoices
  bool gift = false;  // goes out with the invoice without any value: price and value left blank
};

class SalesBook {
 public:
  SalesBook(SqliteFile& file, StockLedger& stock, DemoModel& model, Random& random);

  // Writes the invoice and its items and returns its sequence. Goods leave the stock on a
  // sale, shipment or bonus and come back on a return; a cancelled invoice moves nothing.
  int record(int company, int customer, int category, Day day, char situation,
             const std::vector<SaleLine>& lines, Day returnedOn = 0);
  // Goes on numbering after the invoices and items already in the file, with the invoice
  // numbers of another series (from 1 when the file holds none of it).
  void resumeNumbering(SqliteFile& file, const QString& series);

 private:
  StockLedger& stock_;
  DemoModel& model_;
  Random& random_;
  Insert invoice_;
  Insert item_;
  int nextInvoice_ = 1;
  int nextItem_ = 1;
  std::map<int, int> nextNumberByCompany_;
  QString series_ = QStringLiteral("1");
};

}  // namespace server::demo
