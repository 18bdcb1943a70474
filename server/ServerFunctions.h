#pragma once
// The ERP server's packages and functions as SQLite functions. Each takes its
// ServerSession from the function's user data. Procedures are functions that return null:
// the dialect adapter turns a procedure call in a block into a SELECT of it.
#include "server/ServerSession.h"

#include <sqlite3.h>

#include <optional>

namespace server::functions {

// NORVA
void SetNlsParameters(sqlite3_context* context, int argc, sqlite3_value** argv);
void SetEmpresa(sqlite3_context* context, int argc, sqlite3_value** argv);
void GetEmpresa(sqlite3_context* context, int argc, sqlite3_value** argv);
void PermissaoEmpresa(sqlite3_context* context, int argc, sqlite3_value** argv);
void MensagemErro(sqlite3_context* context, int argc, sqlite3_value** argv);
// NORVA_FIS
void GravaInconsistencia(sqlite3_context* context, int argc, sqlite3_value** argv);
void ZeraInconsistencia(sqlite3_context* context, int argc, sqlite3_value** argv);
void PossuiFilhos(sqlite3_context* context, int argc, sqlite3_value** argv);
// NORVA_MAT
void EstoqueAtualAlmoxarifado(sqlite3_context* context, int argc, sqlite3_value** argv);
void CustoMedio(sqlite3_context* context, int argc, sqlite3_value** argv);
void QuantidadeConvertida(sqlite3_context* context, int argc, sqlite3_value** argv);
// The server clock
void Sysdate(sqlite3_context* context, int argc, sqlite3_value** argv);

// The balance after the last movement of the material in the warehouse dated before the
// end of the given day. Arguments must be non-null numbers.
std::optional<StockBalance> LastStockBalance(ServerSession& session, sqlite3_value* material,
                                             sqlite3_value* warehouse, sqlite3_value* date);

// The table-valued PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL; its client data is the
// ServerSession.
const sqlite3_module& StockBalanceModule();

}  // namespace server::functions
