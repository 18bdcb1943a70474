/*
 * Appends rows to NORVA_FIN.MOVIMENTO_BANCARIO through one prepared insert and fills in
 * counterparts afterwards with an update. Ids are assigned here from 1 upward in the order of add,
 * so they are distinct only among movements written through the same BankBook.
 */
#include "server/demo/BankBook.h"

namespace server::demo {

BankBook::BankBook(SqliteFile& file)
    : insert_(file, QStringLiteral("NORVA_FIN.MOVIMENTO_BANCARIO"),
              {"ID_MOVIMENTO", "CODIGO_EMPRESA", "CONTA_CORRENTE", "DATA", "VALOR",
               "CODIGO_ESPECIE_MOVIMENTO", "CODIGO_HISTORICO", "COMPLEMENTO_HISTORICO", "ORIGEM",
               "ID_MOVIMENTO_CONTRAPARTIDA", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO"}),
      link_(file, QStringLiteral("UPDATE \"NORVA_FIN.MOVIMENTO_BANCARIO\" SET ID_MOVIMENTO_CONTRAPARTIDA = ? "
                                 "WHERE ID_MOVIMENTO = ?")) {}

std::int64_t BankBook::add(const BankMovement& m) {
  const std::int64_t id = next_++;
  // An empty complement and a counterpart of 0 are written as NULL; credit becomes "CR", otherwise
  // "DB".
  insert_.row({id, m.company, m.account, m.date, Money(m.value),
               m.credit ? QStringLiteral("CR") : QStringLiteral("DB"), m.history,
               m.complement.isEmpty() ? SqlValue(Null) : SqlValue(m.complement),
               QString(QLatin1Char(m.origin)), m.counterpart ? SqlValue(m.counterpart) : SqlValue(Null),
               OrNull(m.expenseAccount), OrNull(m.costObject)});
  return id;
}

// Bound in placeholder order: the counterpart for SET, then the id for WHERE.
void BankBook::linkCounterpart(std::int64_t id, std::int64_t counterpart) { link_.run({counterpart, id}); }

}  // namespace server::demo
