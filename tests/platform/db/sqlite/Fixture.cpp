/*
 * Builds the shared fixture for the embedded driver's tests. CreateTestDatabase writes a small
 * schema and its rows into a file with one exec of kSchema. TestServer::install runs once per
 * connection and adds a TEMP table, scalar functions, a procedure-style function, a table-valued
 * virtual module and a role check. It also adds catalog entries that map dotted owner names to the
 * registered SQLite names. SqliteTest::SetUp must create the file before it opens the
 * SqliteConnection that carries the TestServer, and run, value and error all go through that
 * connection. Text and Rows flatten results into strings that tests compare directly.
 */
#include "Fixture.h"

#include "platform/db/DatabaseError.h"

#include <sqlite3.h>
#include <stdexcept>

namespace db::sqlite::test {

namespace {

// Runs one or more statements in a single call. On failure it turns SQLite's message into a
// std::runtime_error, or uses "?" when SQLite gave no message.
void exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is copied before sqlite3_free, because the buffer belongs to SQLite and is gone
    // after the free.
    const std::string text = message ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error(text);
  }
}

// synchronous OFF skips syncing the file, and BEGIN/COMMIT groups every insert into one
// transaction. Quoted names such as "NORVA_MAT.MATERIAL" are single SQLite tables whose names
// contain the dot. DATE columns hold plain day counts such as 45000 or 45001.5. Company 3 and
// material 99 are the rows the functions below treat specially.
const char* kSchema = R"sql(
PRAGMA synchronous = OFF;
BEGIN;
CREATE TABLE "NORVA.DUAL" (DUMMY TEXT NOT NULL);
INSERT INTO "NORVA.DUAL" VALUES ('X');
CREATE TABLE "SYS$SETTINGS" (NAME TEXT PRIMARY KEY, VALUE TEXT);
INSERT INTO "SYS$SETTINGS" VALUES ('senha', 'x');
CREATE TABLE "NORVA_FIS.EMPRESA" (
  CODIGO_EMPRESA INTEGER NOT NULL PRIMARY KEY, RAZAO_SOCIAL TEXT NOT NULL, LOGOTIPO BLOB);
INSERT INTO "NORVA_FIS.EMPRESA" VALUES (1, 'Norva Alimentos', X'424D'), (2, 'Filial Sul', NULL),
  (3, 'Oculta', NULL);
CREATE TABLE "NORVA_MAT.ALMOXARIFADO" (
  CODIGO_ALMOXARIFADO INTEGER NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA INTEGER NOT NULL REFERENCES "NORVA_FIS.EMPRESA" (CODIGO_EMPRESA),
  NOME TEXT NOT NULL, ATIVO INTEGER NOT NULL);
INSERT INTO "NORVA_MAT.ALMOXARIFADO" VALUES (10, 1, 'Central', 1), (20, 2, 'Sul', 1), (30, 1, 'Antigo', 0);
CREATE TABLE "NORVA_MAT.MATERIAL" (
  CODIGO_MATERIAL INTEGER NOT NULL PRIMARY KEY, DESCRICAO TEXT, CODIGO_GRUPO INTEGER,
  PRECO REAL, DATA_CADASTRO DATE);
INSERT INTO "NORVA_MAT.MATERIAL" VALUES (100, 'Parafuso', 1, 2.5, 45000), (200, 'Porca', 1, 0.1, 45001.5),
  (300, 'Arruela', 2, NULL, NULL), (99, 'Duplo', 2, 1, NULL);
CREATE VIEW "NORVA_MAT.V_MATERIAL" AS SELECT CODIGO_MATERIAL, DESCRICAO, CODIGO_GRUPO FROM "NORVA_MAT.MATERIAL";
CREATE TABLE "NORVA.NORVA_SESSION" (NAME TEXT, C_VALUE TEXT, N_VALUE REAL);
INSERT INTO "NORVA.NORVA_SESSION" VALUES ('*BDE*SERVER NAME', 'erp.db', 2), ('*BDE*LANGUAGE', 'pt', 1);
CREATE TABLE "NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO" (ID INTEGER);
INSERT INTO "NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO" VALUES (1), (2);
COMMIT;
)sql";

// --- the table function: an eponymous virtual table --------------------------------------

struct SaldoCursor : sqlite3_vtab_cursor {
  // The MATERIAL argument taken by saldoFilter. It decides both how many rows the scan yields and
  // the value of QUANTIDADE.
  qint64 material = 0;
  // Zero-based index of the current row, also reported as the rowid.
  int row = 0;
  // Row count for the current scan: 2 when material is 99, 1 otherwise.
  int rows = 0;
};

// Declares one visible column, QUANTIDADE (index 0), and four HIDDEN columns (indexes 1 to 4) that
// receive the table function's arguments in order. The vtab block comes from sqlite3_malloc
// because saldoDisconnect releases it with sqlite3_free.
int saldoConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** vtab, char**) {
  const int rc = sqlite3_declare_vtab(
      db, "CREATE TABLE x(QUANTIDADE REAL, EMPRESA HIDDEN, ALMOX HIDDEN, MATERIAL HIDDEN, DATA HIDDEN)");
  if (rc != SQLITE_OK) return rc;
  *vtab = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
  // After the allocation succeeds, the struct is zeroed so fields such as zErrMsg start out null.
  if (!*vtab) return SQLITE_NOMEM;
  **vtab = sqlite3_vtab{};
  return SQLITE_OK;
}

// Accepts a plan only when all four hidden columns are bound by equality. Each one gets argvIndex
// equal to its column number, so saldoFilter sees argv[0..3] as empresa, almox, material, data.
// Returning SQLITE_CONSTRAINT for an unusable equality makes the planner reject that plan.
int saldoBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
  int bound = 0;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    // Constraints on QUANTIDADE (column 0) and non-equality operators are left for SQLite to
    // evaluate.
    if (c.iColumn < 1 || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    if (!c.usable) return SQLITE_CONSTRAINT;
    // omit=1 tells SQLite not to re-check the equality on the rows returned. For example, the
    // MATERIAL column (3) gets argvIndex 3 and arrives as argv[2].
    info->aConstraintUsage[i].argvIndex = c.iColumn;
    info->aConstraintUsage[i].omit = 1;
    ++bound;
  }
  // A call that passes only three arguments gives bound 3 and is rejected. A column constrained
  // twice pushes bound to 5 and is rejected as well.
  if (bound != 4) return SQLITE_CONSTRAINT;
  info->estimatedCost = 1;
  return SQLITE_OK;
}

// Releases the block that saldoConnect allocated.
int saldoDisconnect(sqlite3_vtab* vtab) {
  sqlite3_free(vtab);
  return SQLITE_OK;
}

// The cursor is created with new and destroyed with delete in saldoClose. Value-initialisation
// zeroes the sqlite3_vtab_cursor base as well as the fields.
int saldoOpen(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
  *cursor = new SaldoCursor();
  return SQLITE_OK;
}

int saldoClose(sqlite3_vtab_cursor* cursor) {
  delete static_cast<SaldoCursor*>(cursor);
  return SQLITE_OK;
}

// Reads MATERIAL from argv[2], or 0 if fewer than three arguments arrive, and resets row so the
// cursor can be re-filtered. For example, material 99 gives rows = 2 and material 100 gives rows =
// 1.
int saldoFilter(sqlite3_vtab_cursor* base, int, const char*, int argc, sqlite3_value** argv) {
  auto* cursor = static_cast<SaldoCursor*>(base);
  cursor->material = argc >= 3 ? sqlite3_value_int64(argv[2]) : 0;
  cursor->row = 0;
  cursor->rows = cursor->material == 99 ? 2 : 1;
  return SQLITE_OK;
}

// Advances the cursor; saldoEof decides when the scan ends.
int saldoNext(sqlite3_vtab_cursor* base) {
  ++static_cast<SaldoCursor*>(base)->row;
  return SQLITE_OK;
}

// The scan ends once row reaches rows, so material 99 yields rows 0 and 1.
int saldoEof(sqlite3_vtab_cursor* base) {
  const auto* cursor = static_cast<SaldoCursor*>(base);
  return cursor->row >= cursor->rows;
}

// QUANTIDADE is material × 10 as a double, so material 100 gives 1000.0. The hidden argument
// columns read back as NULL, not as the values that were passed.
int saldoColumn(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int column) {
  const auto* cursor = static_cast<SaldoCursor*>(base);
  if (column == 0) {
    sqlite3_result_double(ctx, double(cursor->material * 10));
  } else {
    sqlite3_result_null(ctx);
  }
  return SQLITE_OK;
}

// The rowid is the row index: 0, or 0 and 1 for material 99.
int saldoRowid(sqlite3_vtab_cursor* base, sqlite_int64* rowid) {
  *rowid = static_cast<SaldoCursor*>(base)->row;
  return SQLITE_OK;
}

// Only the listed callbacks are set. With xCreate left null the module is eponymous-only, so it is
// queried by its module name without any CREATE VIRTUAL TABLE.
sqlite3_module saldoModule() {
  sqlite3_module m{};
  m.xConnect = saldoConnect;
  m.xBestIndex = saldoBestIndex;
  m.xDisconnect = saldoDisconnect;
  m.xOpen = saldoOpen;
  m.xClose = saldoClose;
  m.xFilter = saldoFilter;
  m.xNext = saldoNext;
  m.xEof = saldoEof;
  m.xColumn = saldoColumn;
  m.xRowid = saldoRowid;
  return m;
}
// Built once at namespace scope. sqlite3_create_module_v2 keeps this pointer, so the module must
// outlive every connection that registers it.
const sqlite3_module kSaldoModule = saldoModule();

// --- scalar functions and procedures ------------------------------------------------------

void sysdate(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, TestServer::kClock); }

// Always returns company 1, whatever session is active.
void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 1); }

// Denies only company 3. Any other code, and NULL (which sqlite3_value_int64 reads as 0), gives 1.
void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) == 3 ? 0 : 1);
}

// The user data is the connection's session, passed in at registration. The call switches the
// session's NLS settings to comma decimals, period grouping and DD/MM/YYYY dates, and also makes
// it accept either decimal separator. It returns NULL because it is called as a procedure.
void setNls(sqlite3_context* ctx, int, sqlite3_value**) {
  auto* session = static_cast<OracleSession*>(sqlite3_user_data(ctx));
  session->nls.dateFormat = QStringLiteral("DD/MM/YYYY");
  session->nls.decimalSeparator = QLatin1Char(',');
  session->nls.groupSeparator = QLatin1Char('.');
  session->nls.acceptBothDecimalSeparators = true;
  sqlite3_result_null(ctx);
}

// Counts calls on the ExtensionLog passed as user data. Tests read the count through
// TestServer::lastLog.
void zeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
  ++static_cast<ExtensionLog*>(sqlite3_user_data(ctx))->resetCalls;
  sqlite3_result_null(ctx);
}

// SQLITE_DIRECTONLY lets these functions run only from top-level SQL, not from triggers or views.
// A failed registration throws with SQLite's message.
void registerFunction(sqlite3* db, const char* name, int args, void* data,
                      void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
  if (sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DIRECTONLY, data, fn, nullptr, nullptr,
                                 nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

}  // namespace

// CLAUSULA_IN is TEMP, so each connection gets its own empty copy.
void TestServer::install(SqliteConnection& connection) {
  sqlite3* db = connection.handle();
  exec(
      db,
      R"(CREATE TEMP TABLE "NORVA.CLAUSULA_IN" (CHAVE INTEGER NOT NULL, NUMERO REAL, DATA DATE, CARACTER TEXT))");
  // connection.keep holds the log alive as long as the connection, since the function only
  // receives its raw pointer. lastLog always points to the log of the most recent install.
  auto log = std::make_shared<ExtensionLog>();
  connection.keep(log);
  lastLog = log;

  registerFunction(db, "SYSDATE", 0, nullptr, sysdate);
  registerFunction(db, "NORVA__PKG_NORVA__GET_EMPRESA", 0, nullptr, getEmpresa);
  registerFunction(db, "NORVA__PERMISSAO_EMPRESA", 1, nullptr, permissaoEmpresa);
  // The session pointer belongs to the connection, which outlives the functions registered on it.
  registerFunction(db, "NORVA__SET_NLS_PARAMETERS", 0, &connection.session(), setNls);
  registerFunction(db, "NORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA", 0, log.get(),
                   zeraInconsistencia);
  if (sqlite3_create_module_v2(db, "NORVA_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL", &kSaldoModule,
                               nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }

  // Maps each dotted Oracle name to its SQLite name, where every '.' is written as "__":
  // NORVA.PERMISSAO_EMPRESA becomes NORVA__PERMISSAO_EMPRESA. SYSDATE gets no entry.
  Catalog& catalog = connection.catalog();
  catalog.add(QStringLiteral("NORVA.PKG_NORVA.GET_EMPRESA"),
              {ObjectKind::Function, QStringLiteral("NORVA__PKG_NORVA__GET_EMPRESA")});
  catalog.add(QStringLiteral("NORVA.PERMISSAO_EMPRESA"),
              {ObjectKind::Function, QStringLiteral("NORVA__PERMISSAO_EMPRESA")});
  catalog.add(QStringLiteral("NORVA.SET_NLS_PARAMETERS"),
              {ObjectKind::Procedure, QStringLiteral("NORVA__SET_NLS_PARAMETERS")});
  catalog.add(
      QStringLiteral("NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
      {ObjectKind::Procedure, QStringLiteral("NORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA")});
  catalog.add(
      QStringLiteral("NORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL"),
      {ObjectKind::TableFunction, QStringLiteral("NORVA_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL")});

  // The role name is checked before the password, so an unknown role always reports ORA-01919 and
  // never ORA-01979. A match returns normally.
  connection.setRoleHandler([](const QString& role, const QString& password) {
    if (role != QLatin1String("NORVA_ROLE")) {
      throw EDatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    }
    if (password != QLatin1String("Segredo1")) {
      throw EDatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    }
  });
}

// Each failure path closes the handle before the exception leaves.
void CreateTestDatabase(const QString& path) {
  sqlite3* db = nullptr;
  const QByteArray file = path.toUtf8();
  if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before
    // throwing.
    sqlite3_close(db);
    throw std::runtime_error("cannot create the test database");
  }
  try {
    exec(db, kSchema);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

BoundParam Param(const QString& name, Value value, FieldType type) {
  BoundParam p;
  p.name = name;
  p.value = std::move(value);
  p.type = type;
  return p;
}

// Doubles print with 15 significant digits, so 0.1 + 0.2 prints as "0.3" and 1234567890123456.0 as
// "1.23456789012346e+15". Anything that is not null, double, integer or text is taken to be a
// blob.
QString Text(const Value& value) {
  if (isNull(value)) return QStringLiteral("null");
  if (const double* d = std::get_if<double>(&value)) return QString::number(*d, 'g', 15);
  if (const qint64* n = std::get_if<qint64>(&value)) return QString::number(*n);
  if (const QString* s = std::get_if<QString>(&value)) return *s;
  return QStringLiteral("blob:") + QString::fromLatin1(std::get<QByteArray>(value).toHex());
}

// Two rows (1,'a') and (2,null) give "1,a;2,null". An empty result gives "".
QString Rows(const ResultSet& result) {
  QStringList rows;
  for (const auto& row : result.rows) {
    QStringList values;
    for (const Value& v : row) values << Text(v);
    rows << values.join(QLatin1Char(','));
  }
  return rows.join(QLatin1Char(';'));
}

// ASSERT_TRUE returns from SetUp at once if the temporary directory could not be made. server_ is
// kept so tests can reach lastLog after the connection installs it.
void SqliteTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  path_ = dir_.filePath(QStringLiteral("erp.db"));
  CreateTestDatabase(path_);
  server_ = std::make_shared<TestServer>();
  connection_ = std::make_unique<SqliteConnection>(path_, QStringLiteral("joao"),
                                                   std::vector<std::shared_ptr<SessionExtension>>{server_});
}

ResultSet SqliteTest::run(const QString& sql, const std::vector<BoundParam>& params) {
  return connection_->execute(sql, params);
}

// Anything other than exactly one row with one column records a non-fatal failure and returns a
// default-constructed Value.
Value SqliteTest::value(const QString& sql, const std::vector<BoundParam>& params) {
  const ResultSet result = run(sql, params);
  if (result.rows.size() != 1 || result.rows[0].size() != 1) {
    ADD_FAILURE() << "expected one value from " << sql.toStdString() << ", got " << result.rows.size()
                  << " rows";
    return Value();
  }
  return result.rows[0][0];
}

// Only EDatabaseError is caught; any other exception reaches the test.
QString SqliteTest::error(const QString& sql, const std::vector<BoundParam>& params) {
  try {
    run(sql, params);
  } catch (const EDatabaseError& e) {
    return e.message();
  }
  return QString();
}

}  // namespace db::sqlite::test
