// NORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(company, warehouse, material, date):
// a table function with one column, QUANTIDADE, and at most one row, as an eponymous-only
// virtual table whose arguments are hidden columns.
#include "server/FunctionArguments.h"
#include "server/ServerError.h"
#include "server/ServerFunctions.h"

#include <array>
#include <memory>

namespace server::functions {
namespace {

enum Column { kQuantidade, kEmpresa, kAlmoxarifado, kMaterial, kData, kColumnCount };
constexpr int kArgumentCount = kColumnCount - kEmpresa;

struct ValueDeleter {
  void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using ValueCopy = std::unique_ptr<sqlite3_value, ValueDeleter>;

// An argument kept for reading back as its hidden column. The table is scanned once per
// outer row, so numbers and nulls (every argument of a valid call) are kept by value;
// anything else, or a value carrying a subtype, is copied whole.
class KeptArgument {
 public:
  // False when out of memory.
  bool keep(sqlite3_value* value) {
    copy_.reset();
    type_ = sqlite3_value_type(value);
    if (sqlite3_value_subtype(value) == 0) {
      if (type_ == SQLITE_INTEGER) {
        integer_ = sqlite3_value_int64(value);
        return true;
      }
      if (type_ == SQLITE_FLOAT) {
        real_ = sqlite3_value_double(value);
        return true;
      }
      if (type_ == SQLITE_NULL) return true;
    }
    copy_.reset(sqlite3_value_dup(value));
    return copy_ != nullptr;
  }

  void result(sqlite3_context* context) const {
    if (copy_) {
      sqlite3_result_value(context, copy_.get());
    } else if (type_ == SQLITE_INTEGER) {
      sqlite3_result_int64(context, integer_);
    } else if (type_ == SQLITE_FLOAT) {
      sqlite3_result_double(context, real_);
    } else {
      sqlite3_result_null(context);
    }
  }

 private:
  int type_ = SQLITE_NULL;
  sqlite3_int64 integer_ = 0;
  double real_ = 0;
  ValueCopy copy_;
};

struct StockBalanceTable {
  sqlite3_vtab base{};  // first member: SQLite hands back a pointer to it
  ServerSession* session = nullptr;
};

struct StockBalanceCursor {
  sqlite3_vtab_cursor base{};  // first member, as above
  std::array<KeptArgument, kArgumentCount> arguments;
  std::optional<double> quantity;
  bool eof = true;
};

StockBalanceTable& TableOf(sqlite3_vtab* vtab) { return *reinterpret_cast<StockBalanceTable*>(vtab); }
StockBalanceCursor& CursorOf(sqlite3_vtab_cursor* cursor) {
  return *reinterpret_cast<StockBalanceCursor*>(cursor);
}

void SetError(sqlite3_vtab* vtab, const char* message) {
  sqlite3_free(vtab->zErrMsg);
  vtab->zErrMsg = sqlite3_mprintf("%s", message);
}

int Connect(sqlite3* db, void* clientData, int, const char* const*, sqlite3_vtab** result, char**) {
  const int rc = sqlite3_declare_vtab(db,
                                      "CREATE TABLE x(QUANTIDADE REAL, P_EMPRESA HIDDEN, P_ALMOXARIFADO "
                                      "HIDDEN, P_MATERIAL HIDDEN, P_DATA HIDDEN)");
  if (rc != SQLITE_OK) return rc;
  // It reads data under the session's rules: no view or trigger may capture it.
  sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
  auto table = std::make_unique<StockBalanceTable>();
  table->session = static_cast<ServerSession*>(clientData);
  *result = &table.release()->base;
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
  const std::unique_ptr<StockBalanceTable> owned(&TableOf(vtab));
  return SQLITE_OK;
}

// Every argument must be an equality constraint the plan can use. A plan where one is not
// yet usable (its value comes from a table not reached yet) is refused so SQLite orders
// the loops differently; an argument missing altogether is a call with too few arguments.
int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  std::array<int, kArgumentCount> constraintOf;
  constraintOf.fill(-1);
  bool unusable = false;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& constraint = info->aConstraint[i];
    if (constraint.iColumn < kEmpresa || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    if (!constraint.usable) {
      unusable = true;
      continue;
    }
    constraintOf[constraint.iColumn - kEmpresa] = i;
  }
  for (int argument = 0; argument < kArgumentCount; ++argument) {
    const int i = constraintOf[argument];
    if (i >= 0) continue;
    if (unusable) return SQLITE_CONSTRAINT;
    SetError(vtab, "ORA-00909: invalid number of arguments");
    return SQLITE_ERROR;
  }
  for (int argument = 0; argument < kArgumentCount; ++argument) {
    auto& usage = info->aConstraintUsage[constraintOf[argument]];
    usage.argvIndex = argument + 1;
    usage.omit = 1;
  }
  info->estimatedCost = 1;
  info->estimatedRows = 1;
  info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
  return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** result) {
  *result = &std::make_unique<StockBalanceCursor>().release()->base;
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
  const std::unique_ptr<StockBalanceCursor> owned(&CursorOf(cursor));
  return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* base, int, const char*, int argc, sqlite3_value** argv) {
  StockBalanceCursor& cursor = CursorOf(base);
  cursor.quantity.reset();
  cursor.eof = true;
  if (argc != kArgumentCount) {
    SetError(base->pVtab, "ORA-00909: invalid number of arguments");
    return SQLITE_ERROR;
  }
  for (int i = 0; i < argc; ++i) {
    if (!cursor.arguments[i].keep(argv[i])) return SQLITE_NOMEM;
  }
  if (AnyNull(argc, argv)) return SQLITE_OK;
  try {
    ServerSession& session = *TableOf(base->pVtab).session;
    RequireNumber(argv[0]);
    const std::optional<StockBalance> balance = LastStockBalance(session, argv[2], argv[1], argv[3]);
    if (balance && sqlite3_value_double(argv[0]) == double(balance->company)) {
      cursor.quantity = balance->quantity;
      cursor.eof = false;
    }
    return SQLITE_OK;
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const std::exception& e) {
    SetError(base->pVtab, e.what());
    return SQLITE_ERROR;
  }
}

int Next(sqlite3_vtab_cursor* cursor) {
  CursorOf(cursor).eof = true;
  return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cursor) { return CursorOf(cursor).eof ? 1 : 0; }

int ColumnValue(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
  const StockBalanceCursor& cursor = CursorOf(base);
  if (column == kQuantidade) {
    sqlite3_result_double(context, *cursor.quantity);
  } else {
    cursor.arguments[column - kEmpresa].result(context);
  }
  return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor*, sqlite3_int64* rowid) {
  *rowid = 1;
  return SQLITE_OK;
}

sqlite3_module MakeModule() {
  sqlite3_module module{};
  module.iVersion = 0;
  module.xCreate = nullptr;  // eponymous only: CREATE VIRTUAL TABLE cannot make another
  module.xConnect = Connect;
  module.xBestIndex = BestIndex;
  module.xDisconnect = Disconnect;
  module.xDestroy = Disconnect;
  module.xOpen = Open;
  module.xClose = Close;
  module.xFilter = Filter;
  module.xNext = Next;
  module.xEof = Eof;
  module.xColumn = ColumnValue;
  module.xRowid = Rowid;
  return module;
}

}  // namespace

const sqlite3_module& StockBalanceModule() {
  static const sqlite3_module module = MakeModule();
  return module;
}

}  // namespace server::functions
