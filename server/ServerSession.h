#pragma once
// The state the ERP server keeps for one connection: the session's current company,
// its enabled roles, and the statements its functions run (prepared once per connection).
#include "platform/db/sqlite/SqliteConnection.h"
#include "server/CachedStatement.h"
#include "server/ConversionMemo.h"
#include "server/LookupMemo.h"
#include "server/ServerQueries.h"

#include <sqlite3.h>
#include <QString>

#include <optional>
#include <set>

namespace server {

// A material's balance in a warehouse, with the company the warehouse belongs to.
struct StockBalance {
  double quantity = 0;
  sqlite3_int64 company = 0;
};

struct ServerSession {
  ServerSession(sqlite3* connection, db::sqlite::OracleSession& oracleSession)
      : db(connection), oracle(oracleSession) {}
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  sqlite3* const db;
  db::sqlite::OracleSession& oracle;  // user and NLS settings, shared with the built-ins

  std::optional<sqlite3_int64> empresa;  // set by PKG_NORVA.SET_EMPRESA
  std::set<QString> enabledRoles;

  CachedStatement empresaStatement{db, queries::kEmpresa};
  CachedStatement permissaoStatement{db, queries::kPermissaoEmpresa};
  CachedStatement mensagemErroStatement{db, queries::kMensagemErro};
  CachedStatement possuiFilhosStatement{db, queries::kPossuiFilhos};
  CachedStatement saldoEstoqueStatement{db, queries::kSaldoEstoque};
  CachedStatement custoMedioStatement{db, queries::kCustoMedio};
  LookupMemo<StockBalance> saldoEstoqueAnswers{db, oracle.speedRewrites};
  LookupMemo<double> custoMedioAnswers{db, oracle.speedRewrites};
  CachedStatement conversaoStatement{db, queries::kConversaoUnidade};
  ConversionMemo conversaoAnswers{db, oracle.speedRewrites};
  CachedStatement clockStatement{db, queries::kSetting};
  CachedStatement roleStatement{db, queries::kSetting};
  CachedStatement gravaInconsistenciaStatement{db, queries::kGravaInconsistencia};
  CachedStatement zeraInconsistenciaStatement{db, queries::kZeraInconsistencia};
};

}  // namespace server
