// NORVA_MAT.ESTOQUE_ATUAL_ALMOXARIFADO, NORVA_MAT.CUSTO_MEDIO and
// NORVA_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA. Any null argument gives null.
#include "server/FunctionArguments.h"
#include "server/ServerError.h"
#include "server/ServerFunctions.h"

#include <new>
#include <string_view>

namespace server::functions {
namespace {

// The registered user data is this connection's ServerSession.
ServerSession& SessionOf(sqlite3_context* context) {
  return *static_cast<ServerSession*>(sqlite3_user_data(context));
}

void RequireNumbers(std::initializer_list<sqlite3_value*> values) {
  for (sqlite3_value* value : values) RequireNumber(value);
}

}  // namespace

// Used by ESTOQUE_ATUAL_ALMOXARIFADO and the table function. Answers are memoized per session by
// exact material, exact warehouse and the start of the following day, so two times within one day
// share one entry and one query. A "no movement" answer is stored too. The company is not in the
// key; the caller compares it.
std::optional<StockBalance> LastStockBalance(ServerSession& session, sqlite3_value* material,
                                             sqlite3_value* warehouse, sqlite3_value* date) {
  RequireNumbers({material, warehouse});
  const double before = StartOfNextDay(date);
  const LookupMemo<StockBalance>::Key key{ExactValue::of(material), ExactValue::of(warehouse), before};
  // find gives null for a key never stored; otherwise it gives the stored answer, which may itself
  // be empty.
  if (const std::optional<StockBalance>* known = session.saldoEstoqueAnswers.find(key)) return *known;
  std::optional<StockBalance> balance;
  {
    StatementRun run(session.saldoEstoqueStatement);
    run.bindValue(1, material);
    run.bindValue(2, warehouse);
    run.bindDouble(3, before);
    // Only the latest movement before that moment is read, through the query's ORDER BY and LIMIT
    // 1.
    if (run.step()) balance = StockBalance{run.columnDouble(0), run.columnInt64(1)};
  }
  session.saldoEstoqueAnswers.store(key, balance);
  return balance;
}

// (material, warehouse, date)
void EstoqueAtualAlmoxarifado(sqlite3_context* context, int argc, sqlite3_value** argv) {
  ReportErrors(context, [&] {
    // A null argument, or no movement before the day after the date, gives null rather than zero.
    if (AnyNull(argc, argv)) {
      sqlite3_result_null(context);
      return;
    }
    const std::optional<StockBalance> balance =
        LastStockBalance(SessionOf(context), argv[0], argv[1], argv[2]);
    if (balance) {
      sqlite3_result_double(context, balance->quantity);
    } else {
      sqlite3_result_null(context);
    }
  });
}

// (material, date, company)
void CustoMedio(sqlite3_context* context, int argc, sqlite3_value** argv) {
  ReportErrors(context, [&] {
    if (AnyNull(argc, argv)) {
      sqlite3_result_null(context);
      return;
    }
    // The arguments come as material, date, company, but the query and the key take material, then
    // company.
    RequireNumbers({argv[0], argv[2]});
    const double before = StartOfNextDay(argv[1]);
    ServerSession& session = SessionOf(context);
    const LookupMemo<double>::Key key{ExactValue::of(argv[0]), ExactValue::of(argv[2]), before};
    std::optional<double> cost;
    // As with the balance, a missing cost is memoized as well and yields null.
    if (const std::optional<double>* known = session.custoMedioAnswers.find(key)) {
      cost = *known;
    } else {
      {
        StatementRun run(session.custoMedioStatement);
        run.bindValue(1, argv[0]);
        run.bindValue(2, argv[2]);
        run.bindDouble(3, before);
        if (run.step()) cost = run.columnDouble(0);
      }
      session.custoMedioAnswers.store(key, cost);
    }
    if (cost) {
      sqlite3_result_double(context, *cost);
    } else {
      sqlite3_result_null(context);
    }
  });
}

// (material, quantity, unit): the quantity in the material's stock unit. A quantity in the
// stock unit itself, or in a unit without a conversion row, comes back unchanged.
void QuantidadeConvertida(sqlite3_context* context, int argc, sqlite3_value** argv) {
  ReportErrors(context, [&] {
    if (AnyNull(argc, argv)) {
      sqlite3_result_null(context);
      return;
    }
    RequireNumbers({argv[0], argv[1]});
    const double quantity = sqlite3_value_double(argv[1]);
    // Called once per purchase item: the unit is bound as the bytes it came in.
    const auto* unit = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
    // SQL NULL was excluded above, so a null pointer here can only mean SQLite failed to allocate
    // the text.
    if (!unit) throw std::bad_alloc();
    const std::string_view unitBytes(unit, std::size_t(sqlite3_value_bytes(argv[2])));
    ServerSession& session = SessionOf(context);
    const ExactValue material = ExactValue::of(argv[0]);
    std::optional<double> factor;
    // The memo is keyed by the exact unit bytes, so units that differ in case or encoding are
    // separate entries.
    if (const std::optional<double>* known = session.conversaoAnswers.find(material, unitBytes)) {
      factor = *known;
    } else {
      {
        StatementRun run(session.conversaoStatement);
        run.bindValue(1, argv[0]);
        run.bindText(2, unitBytes.data(), int(unitBytes.size()));
        // A null factor counts as no conversion.
        if (run.step() && !run.isNull(0)) factor = run.columnDouble(0);
      }
      session.conversaoAnswers.store(material, unitBytes, factor);
    }
    // With a factor of 12, a quantity of 3 gives 36; without a factor, the quantity comes back as
    // given.
    sqlite3_result_double(context, factor ? quantity * *factor : quantity);
  });
}

}  // namespace server::functions
