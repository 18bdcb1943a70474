/*
 * Registers the server's objects on one SQLite connection and lists their Oracle names for the
 * connection's catalog. The single table kFunctions drives both RegisterServerObjects, which
 * creates each SQLite function under its flattened name with the ServerSession as user data, and
 * ServerCatalogEntries, which maps each dotted Oracle name to that flat name, so the two lists
 * match entry for entry. The session temp tables and the stock-balance table function are handled
 * beside the table; SYSDATE is registered but given no catalog entry.
 */
#include "server/ServerObjects.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleErrors.h"
#include "server/ServerFunctions.h"

namespace server {
namespace {

using db::sqlite::ObjectKind;
using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

// argumentCount is the exact arity given to SQLite, so a call with another number of arguments
// does not resolve to this function.
struct FunctionDefinition {
  const char* oracleName;
  ObjectKind kind;
  int argumentCount;
  ScalarFunction body;
};

// Procedure entries name functions whose result is null; the kind only changes what the catalog
// reports.
constexpr FunctionDefinition kFunctions[] = {
    {"NORVA.SET_NLS_PARAMETERS", ObjectKind::Procedure, 0, functions::SetNlsParameters},
    {"NORVA.PKG_NORVA.SET_EMPRESA", ObjectKind::Procedure, 1, functions::SetEmpresa},
    {"NORVA.PKG_NORVA.GET_EMPRESA", ObjectKind::Function, 0, functions::GetEmpresa},
    {"NORVA.PERMISSAO_EMPRESA", ObjectKind::Function, 1, functions::PermissaoEmpresa},
    {"NORVA.PKG_ERRO.MENSAGEM_ERRO", ObjectKind::Function, 1, functions::MensagemErro},
    {"NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", ObjectKind::Procedure, 0,
     functions::GravaInconsistencia},
    {"NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", ObjectKind::Procedure, 0,
     functions::ZeraInconsistencia},
    {"NORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", ObjectKind::Function, 1, functions::PossuiFilhos},
    {"NORVA_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", ObjectKind::Function, 3, functions::EstoqueAtualAlmoxarifado},
    {"NORVA_MAT.CUSTO_MEDIO", ObjectKind::Function, 3, functions::CustoMedio},
    {"NORVA_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA", ObjectKind::Function, 3,
     functions::QuantidadeConvertida},
};

constexpr char kStockBalanceFunction[] = "NORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL";
// These must match the CREATE TEMP TABLE names in the DDL below, since the catalog maps each to
// itself.
constexpr const char* kSessionTables[] = {"NORVA.CLAUSULA_IN", "NORVA.NORVA_SESSION"};

// TEMP tables exist per connection, so each session gets its own empty copies; the dotted names
// need quoting as identifiers.
constexpr char kSessionTablesDdl[] = R"(
CREATE TEMP TABLE "NORVA.CLAUSULA_IN" (
  CHAVE    INTEGER NOT NULL,
  NUMERO   REAL,
  DATA     DATE,
  CARACTER TEXT
);
CREATE INDEX temp."NORVA.CLAUSULA_IN_IX_CHAVE" ON "NORVA.CLAUSULA_IN" (CHAVE, NUMERO);
CREATE TEMP TABLE "NORVA.NORVA_SESSION" (
  NAME    TEXT NOT NULL,
  C_VALUE TEXT,
  N_VALUE REAL
);
)";

// Everything here reads session state or data, so none is deterministic and none may be
// captured by a view, trigger or index.
constexpr int kFunctionFlags = SQLITE_UTF8 | SQLITE_DIRECTONLY;

// Failures of the file itself are reported through FileErrorText; any other failure is wrapped as
// ORA-00604 naming the object being created.
void Check(sqlite3* db, int rc, const QString& what) {
  if (rc == SQLITE_OK) return;
  const QString fileError = db::sqlite::FileErrorText(db, rc);
  if (!fileError.isEmpty()) throw db::EDatabaseError(fileError);
  throw db::EDatabaseError(QStringLiteral("ORA-00604: error occurred at recursive SQL level 1: %1: %2")
                               .arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
}

}  // namespace

// For example, "NORVA_MAT.CUSTO_MEDIO" becomes "NORVA_MAT__CUSTO_MEDIO", a name SQLite can call
// unquoted.
QString FlatName(const QString& oracleName) {
  QString flat = oracleName;
  return flat.replace(QLatin1Char('.'), QLatin1String("__"));
}

void RegisterServerObjects(sqlite3* db, ServerSession& session) {
  // Each Check throws, so the first failure stops registration, and the session tables are created
  // before any function.
  Check(db, sqlite3_exec(db, kSessionTablesDdl, nullptr, nullptr, nullptr), QStringLiteral("session tables"));
  for (const FunctionDefinition& function : kFunctions) {
    const QByteArray name = FlatName(QLatin1String(function.oracleName)).toUtf8();
    // The session's address is the user data, and no destructor is passed, so SQLite never frees
    // it; the caller must keep the session alive.
    Check(db,
          sqlite3_create_function_v2(db, name.constData(), function.argumentCount, kFunctionFlags, &session,
                                     function.body, nullptr, nullptr, nullptr),
          QLatin1String(function.oracleName));
  }
  Check(db,
        sqlite3_create_function_v2(db, "SYSDATE", 0, kFunctionFlags, &session, functions::Sysdate, nullptr,
                                   nullptr, nullptr),
        QStringLiteral("SYSDATE"));
  const QByteArray module = FlatName(QLatin1String(kStockBalanceFunction)).toUtf8();
  // The module's client data is the same session, again with no destroy callback.
  Check(db,
        sqlite3_create_module_v2(db, module.constData(), &functions::StockBalanceModule(), &session, nullptr),
        QLatin1String(kStockBalanceFunction));
}

// Session tables map to their own names, functions and the table function to their flat names,
// each tagged with its object kind.
std::vector<std::pair<QString, db::sqlite::CatalogEntry>> ServerCatalogEntries() {
  std::vector<std::pair<QString, db::sqlite::CatalogEntry>> entries;
  for (const char* table : kSessionTables) {
    entries.emplace_back(QLatin1String(table),
                         db::sqlite::CatalogEntry{ObjectKind::Table, QLatin1String(table)});
  }
  for (const FunctionDefinition& function : kFunctions) {
    const QString name = QLatin1String(function.oracleName);
    entries.emplace_back(name, db::sqlite::CatalogEntry{function.kind, FlatName(name)});
  }
  const QString stockBalance = QLatin1String(kStockBalanceFunction);
  entries.emplace_back(stockBalance,
                       db::sqlite::CatalogEntry{ObjectKind::TableFunction, FlatName(stockBalance)});
  return entries;
}

}  // namespace server
