#pragma once
// NORVA_FIN.MOVIMENTO_BANCARIO: every bank and cash movement, whether a title settlement
// generated it or it was typed in the bank or cash book.
#include "server/demo/SqlWriter.h"
#include "server/demo/Units.h"

#include <optional>

namespace server::demo {

struct BankMovement {
  int company = 0;
  QString account;
  double date = 0;
  Cents value = 0;  // positive for debits and credits alike
  bool credit = false;
  int history = 0;
  QString complement;
  char origin = 'B';  // 'B' bank, 'C' cash, 'T' title settlement, 'E' reversal
  std::optional<int> expenseAccount;
  std::optional<int> costObject;
  std::int64_t counterpart = 0;  // 0 = none
};

class BankBook {
 public:
  explicit BankBook(SqliteFile& file);

  std::int64_t add(const BankMovement& movement);
  // Points a movement to its counterpart, once both exist.
  void linkCounterpart(std::int64_t id, std::int64_t counterpart);

 private:
  Insert insert_;
  Statement link_;
  std::int64_t next_ = 1;
};

}  // namespace server::demo
