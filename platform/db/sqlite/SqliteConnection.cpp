/*
 * Implements the SQLite connection: checking and opening the database file, setting up the
 * session, translating Oracle SQL through Dialect with translations kept in the StatementCache,
 * binding parameters, stepping statements and turning SQLite values and errors into the forms the
 * rest of the program expects. execute translates the text and handles the transaction around it
 * when auto-commit is off, and runScript runs either one statement or a block under a savepoint.
 * read hands out a streaming RowReader for a lone query and passes every other case to
 * DriverConnection::read. run and the row reader both step through Steps, so column types are
 * settled the same way in both. refreshCatalog rebuilds the catalog and clears the cache, since
 * cached translations were made against the old catalog.
 */
#include "platform/db/sqlite/SqliteConnection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Dialect.h"
#include "platform/db/sqlite/FileName.h"
#include "platform/db/sqlite/OracleDate.h"
#include "platform/db/sqlite/OracleErrors.h"
#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/StatementCache.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

namespace db::sqlite {

namespace {

// Finalizes a prepared statement on every path.
class PreparedStatement {
 public:
  PreparedStatement() = default;
  // sqlite3_finalize accepts a null statement, so an unprepared wrapper is harmless to destroy.
  ~PreparedStatement() { sqlite3_finalize(stmt_); }
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;
  sqlite3_stmt** out() { return &stmt_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

[[noreturn]] void fail(sqlite3* db, int rc, const SqliteStatement& s) {
  // An error about the file itself, when FileErrorText finds one, is reported in preference to the
  // translated SQL error.
  const QString fileError = FileErrorText(db, rc);
  if (!fileError.isEmpty()) throw EDatabaseError(fileError);
  throw EDatabaseError(TranslateError(db, rc, s.kind, s.target));
}

void exec(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  // An empty SqliteStatement is passed, so the translated error names no statement kind or target.
  if (rc != SQLITE_OK) fail(db, rc, SqliteStatement{});
}

// Why the database file `path` cannot be opened, before SQLite is asked: it would take a
// missing or empty file for a new database.
void checkDatabaseFile(const QString& path) {
  const QByteArray native = EncodeFileName(path);
  struct stat status {};
  // An empty or blank path is refused before stat is asked about it.
  if (path.trimmed().isEmpty()) {
    throw EDatabaseError(QString::fromUtf8(ora::kTnsUnresolved) +
                         QStringLiteral(" (nenhum arquivo de banco de dados informado em SERVER NAME)"));
  }
  // stat fails: a missing path component gives an unresolved-name error, denied access gives
  // ORA-01031, and any other errno is reported with the text from strerror.
  if (::stat(native.constData(), &status) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      throw EDatabaseError(
          QString::fromUtf8(ora::kTnsUnresolved) +
          QStringLiteral(" (o arquivo de banco de dados '%1' não existe; verifique o caminho "
                         "em SERVER NAME ou crie o banco com \"erpdb create\")")
              .arg(path));
    }
    if (error == EACCES) {
      throw EDatabaseError(QStringLiteral("ORA-01031: sem permissão para abrir o banco de dados '%1'. Peça "
                                          "acesso ao arquivo e às pastas do caminho.")
                               .arg(path));
    }
    throw EDatabaseError(QString::fromUtf8(ora::kTnsUnresolved) +
                         QStringLiteral(" (o arquivo de banco de dados '%1' não pode ser lido: %2)")
                             .arg(path, QString::fromLocal8Bit(std::strerror(error))));
  }
  if (S_ISDIR(status.st_mode)) {
    throw EDatabaseError(
        QStringLiteral("ORA-01122: '%1' é uma pasta, não um banco de dados do ERP. Indique o "
                       "arquivo do banco em SERVER NAME.")
            .arg(path));
  }
  // Only regular files pass; devices, pipes and similar are refused like folders.
  if (!S_ISREG(status.st_mode)) {
    throw EDatabaseError(QStringLiteral("ORA-01122: '%1' não é um arquivo comum. Indique o arquivo do banco "
                                        "em SERVER NAME.")
                             .arg(path));
  }
  if (status.st_size == 0) {
    throw EDatabaseError(
        QStringLiteral("ORA-01122: o arquivo '%1' está vazio e não é um banco de dados do ERP. "
                       "Remova-o e crie o banco com \"erpdb create\".")
            .arg(path));
  }
}

// SQLite's affinity rules, with DATE first: the server declares dates as DATE.
FieldType typeOfDeclaration(const QString& declared) {
  // DATE and TIME are tested before CHAR and TEXT, so "DATETIME" is a date; anything unmatched,
  // "NUMBER(10,2)" or "INTEGER" included, maps to Float.
  const QString t = declared.toUpper();
  if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return FieldType::DateTime;
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
      t.contains(QLatin1String("CLOB"))) {
    return FieldType::String;
  }
  if (t.contains(QLatin1String("BLOB"))) return FieldType::Blob;
  return FieldType::Float;
}

int declaredSize(const QString& declared) {
  // Takes the first integer after an opening bracket: "VARCHAR2(40)" gives 40, "NUMBER(10,2)"
  // gives 10, and "TEXT" gives 0, meaning no size.
  static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
  const QRegularExpressionMatch m = size.match(declared);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Value readValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      // SQLite integers are handed back as doubles, like every other number.
      return double(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT: {
      const int bytes = sqlite3_column_bytes(stmt, column);
      if (bytes == 0) return std::monostate();  // Oracle has no empty string
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), bytes);
    }
    case SQLITE_BLOB: {
      const int bytes = sqlite3_column_bytes(stmt, column);
      if (bytes == 0) return std::monostate();
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)), bytes);
    }
    default:
      return std::monostate();
  }
}

void bindValue(sqlite3_stmt* stmt, int index, const BoundParam& param) {
  const Value& v = param.value;
  int rc = SQLITE_OK;
  if (const double* d = std::get_if<double>(&v)) {
    // A whole-valued double for an Integer parameter is bound as an integer: 3.0 binds as 3, while
    // 3.5 stays a double.
    if (param.type == FieldType::Integer && std::trunc(*d) == *d) {
      rc = sqlite3_bind_int64(stmt, index, qint64(*d));
    } else {
      rc = sqlite3_bind_double(stmt, index, *d);
    }
  } else if (const qint64* n = std::get_if<qint64>(&v)) {
    // An integer bound to a Float or DateTime parameter is bound as a double, so dates are stored
    // as reals.
    if (param.type == FieldType::Float || param.type == FieldType::DateTime) {
      rc = sqlite3_bind_double(stmt, index, double(*n));
    } else {
      rc = sqlite3_bind_int64(stmt, index, *n);
    }
  } else if (const QString* s = std::get_if<QString>(&v); s && !s->isEmpty()) {
    const QByteArray utf8 = s->toUtf8();
    rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  } else if (const QByteArray* b = std::get_if<QByteArray>(&v)) {
    rc = sqlite3_bind_blob(stmt, index, b->constData(), int(b->size()), SQLITE_TRANSIENT);
  } else {
    rc = sqlite3_bind_null(stmt, index);
  }
  // Every binding failure is reported as ORA-01008, whatever SQLite's code.
  if (rc != SQLITE_OK) throw EDatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
}

const BoundParam* findParam(const std::vector<BoundParam>& params, const QString& name) {
  for (const BoundParam& p : params) {
    // Names match ignoring case, and with duplicates the first parameter wins.
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  }
  return nullptr;
}

// Before SQLite's first use in the process: no count of the memory it holds (nothing
// reads it), so each allocation skips a global lock. Too late once SQLite has started,
// which is harmless.
void configureLibrary() {
  static std::once_flag configured;
  // Runs once per process, however many connections are opened.
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

SqliteConnection::SqliteConnection(const QString& path, const QString& user,
                                   const std::vector<std::shared_ptr<SessionExtension>>& extensions) {
  // The file is checked and the library configured before SQLite's first use here.
  checkDatabaseFile(path);
  configureLibrary();
  fileName_ = std::make_unique<SqliteFileName>(path);
  // No SQLITE_OPEN_CREATE is passed, so a missing file is never created; with NOMUTEX the
  // connection must not be used from two threads at once.
  if (sqlite3_open_v2(fileName_->get(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // db_ may stay null when SQLite could not allocate; sqlite3_close_v2 accepts null.
    const QString reason = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sem memória");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw EDatabaseError(
        QString::fromUtf8(ora::kTnsUnresolved) +
        QStringLiteral(" (não foi possível abrir o banco de dados '%1': %2)").arg(path, reason));
  }
  // Any failure past the open closes the connection; statements_ goes first so its statements are
  // released before the handle is closed.
  try {
    statements_ = std::make_unique<StatementCache>(db_);
    sqlite3_extended_result_codes(db_, 1);
    // "NAME" is an identifier, never a string: an unknown column must fail as in Oracle.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // Waits up to 5 seconds for another connection's lock before reporting the database as busy.
    sqlite3_busy_timeout(db_, 5000);
    exec(db_, "PRAGMA foreign_keys = ON");
    exec(db_, "PRAGMA case_sensitive_like = ON");  // Oracle's LIKE tells 'a' from 'A'
    // 8 MiB of page cache (SQLite's default is 2 MiB): a report's joins seek the same index
    // pages and titles over and over, and on a large file would otherwise read them again
    // from the operating system on nearly every seek.
    exec(db_, "PRAGMA cache_size = -8192");
    // The user name is trimmed and upper-cased; a blank one falls back to a fixed default.
    session_.user = user.trimmed().isEmpty() ? QStringLiteral("NORVA") : user.trimmed().toUpper();
    // Speed rewrites stay on unless the variable equals "off" in any case; unset means on.
    session_.speedRewrites =
        qEnvironmentVariable(kSpeedRewritesVariable).compare(QLatin1String("off"), Qt::CaseInsensitive) != 0;
    statements_->setKeeping(session_.speedRewrites);
    RegisterOracleFunctions(db_, session_);
    catalog_.addSynonym(QStringLiteral("DUAL"), QStringLiteral("NORVA.DUAL"));
    refreshCatalog();
    for (const auto& extension : extensions) extension->install(*this);
    // The catalog is read a second time so that tables created by the extensions are known.
    refreshCatalog();  // extensions create the session's temporary tables
  } catch (...) {
    statements_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  statements_.reset();
  sqlite3_close_v2(db_);
}

QString SqliteConnection::userName() const { return session_.user; }

void SqliteConnection::setSpeedRewrites(bool on) {
  session_.speedRewrites = on;
  statements_->setKeeping(on);
  // The conversion functions are registered again with the changed session.
  RegisterConversionFunctions(db_, session_);
}

void SqliteConnection::refreshCatalog() {
  // The cache is cleared first, because its translations were made against the old catalog.
  statements_->clear();
  catalog_.removeTablesAndViews();
  // Only OWNER.NAME names made of letters, digits, '_' and '#' enter the catalog, such as
  // SALES.ORDERS; anything else is left out.
  static const QRegularExpression oracleName(
      QStringLiteral("^[A-Za-z][A-Za-z0-9_#]*\\.[A-Za-z][A-Za-z0-9_#]*$"));
  PreparedStatement stmt;
  const char* sql =
      "SELECT name, type FROM main.sqlite_schema WHERE type IN ('table', 'view') "
      "UNION ALL SELECT name, type FROM temp.sqlite_schema WHERE type IN ('table', 'view')";
  int rc = sqlite3_prepare_v2(db_, sql, -1, stmt.out(), nullptr);
  // A failed prepare skips the loop and reaches the check below; rc is reset after each row, so
  // the loop ends only on SQLITE_DONE or an error.
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
    const bool view = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1)), "view") == 0;
    // Names with '$' are the server's own; Oracle SQL never reaches them.
    if (oracleName.match(name).hasMatch())
      catalog_.add(name, {view ? ObjectKind::View : ObjectKind::Table, name});
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) fail(db_, rc, SqliteStatement{});
}

namespace {

std::vector<TableColumn> tableColumns(sqlite3* db, const QString& table) {
  std::vector<TableColumn> columns;
  PreparedStatement stmt;
  if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_xinfo(?1) ORDER BY cid", -1, stmt.out(),
                         nullptr) != SQLITE_OK) {
    return columns;
  }
  const QByteArray name = table.toUtf8();
  sqlite3_bind_text(stmt.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    columns.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))),
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1)))});
  }
  return columns;
}

// A query statement stepping through its rows: taken from the cache, bound, its columns
// described; each row read as run() reads it, with a column's type settled by its
// declaration or, for an expression, by its first value.
class Steps {
 public:
  Steps(sqlite3* db, StatementCache& statements, OracleSession& session, const SqliteStatement& s,
        const std::vector<BoundParam>& params)
      : db_(db), s_(s), stmt_(statements, s.sql.toUtf8(), rc_) {
    if (rc_ != SQLITE_OK) fail(db, rc_, s);
    // No statement (for instance text with nothing to run) leaves no columns, and next() returns
    // false at once.
    if (!stmt_.get()) return;
    for (int k = 0; k < s.binds.size(); ++k) {
      // Binds go by position k + 1; the run bind gets a new run number from the session's memo
      // each time the statement is bound.
      if (s.binds[k] == QLatin1String(kRunBind)) {
        sqlite3_bind_int64(stmt_.get(), k + 1, session.memo.newRun());
        continue;
      }
      const BoundParam* param = findParam(params, s.binds[k]);
      if (!param) throw EDatabaseError(QString::fromUtf8(ora::kNotAllBound));
      bindValue(stmt_.get(), k + 1, *param);
    }
    const int count = sqlite3_column_count(stmt_.get());
    typed_.assign(count, false);
    declared_.assign(count, 0);
    for (int i = 0; i < count; ++i) {
      ColumnInfo column;
      column.name = QString::fromUtf8(sqlite3_column_name(stmt_.get(), i));
      // Only a column read directly from a table has a declared type; an expression has none and
      // stays untyped here.
      if (const char* decl = sqlite3_column_decltype(stmt_.get(), i)) {
        const QString declaration = QString::fromUtf8(decl);
        column.type = typeOfDeclaration(declaration);
        declared_[i] = declaredSize(declaration);
        typed_[i] = true;
      }
      // Columns the translation marks as dates override the declared type.
      if (i < int(s.dateColumns.size()) && s.dateColumns[i]) {
        column.type = FieldType::DateTime;
        typed_[i] = true;
      }
      columns_.push_back(column);
    }
  }

  sqlite3_stmt* get() const { return stmt_.get(); }
  const std::vector<ColumnInfo>& columns() const { return columns_; }
  int declaredLength(int column) const { return declared_[column]; }

  // The next row into `row`; false once the rows are done.
  bool next(std::vector<Value>& row) {
    if (!stmt_.get()) return false;
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) fail(db_, rc, s_);
    const int count = int(columns_.size());
    row.clear();
    row.reserve(count);
    for (int i = 0; i < count; ++i) {
      row.push_back(readValue(stmt_.get(), i));
      // A date column holding a day number is checked on every row.
      if (const double* day = std::get_if<double>(&row.back());
          day && columns_[i].type == FieldType::DateTime) {
        CheckedDay(*day);  // a date past 9999-12-31 is refused, as Oracle refuses to compute it
      }
      // An untyped column takes its type from its first non-null value: text gives String, a blob
      // Blob, and any number Float; until then it keeps the default of ColumnInfo.
      if (!typed_[i] && !isNull(row.back())) {
        // An expression: its first value decides (computed dates come back as numbers).
        const Value& v = row.back();
        columns_[i].type = std::holds_alternative<QString>(v)      ? FieldType::String
                           : std::holds_alternative<QByteArray>(v) ? FieldType::Blob
                                                                   : FieldType::Float;
        typed_[i] = true;
      }
    }
    return true;
  }

 private:
  sqlite3* db_;
  const SqliteStatement& s_;
  int rc_ = SQLITE_OK;
  StatementCache::Lease stmt_;
  std::vector<ColumnInfo> columns_;
  std::vector<bool> typed_;
  std::vector<int> declared_;
};

ResultSet run(sqlite3* db, StatementCache& statements, OracleSession& session, const SqliteStatement& s,
              const std::vector<BoundParam>& params) {
  ResultSet result;
  if (s.kind == StatementKind::Commit || s.kind == StatementKind::Rollback) {
    // COMMIT or ROLLBACK is issued only when a transaction is open; otherwise nothing happens.
    if (!sqlite3_get_autocommit(db)) exec(db, s.kind == StatementKind::Commit ? "COMMIT" : "ROLLBACK");
    return result;
  }
  Steps steps(db, statements, session, s, params);
  if (!steps.get()) return result;
  std::vector<Value> row;
  while (steps.next(row)) result.rows.push_back(std::move(row));
  result.columns = steps.columns();
  const int count = int(result.columns.size());
  // A String column's size is its declared length, or else the longest text among the rows in
  // QString units; with no text it stays 0.
  for (int i = 0; i < count; ++i) {
    ColumnInfo& column = result.columns[i];
    if (column.type != FieldType::String) continue;
    column.size = steps.declaredLength(i);
    if (column.size > 0) continue;
    for (const auto& r : result.rows) {
      if (const QString* text = std::get_if<QString>(&r[i]))
        column.size = std::max(column.size, int(text->size()));
    }
  }
  result.hasResult = s.kind == StatementKind::Query && count > 0;
  if (s.kind == StatementKind::Insert || s.kind == StatementKind::Update || s.kind == StatementKind::Delete) {
    // Counts the rows changed by the last INSERT, UPDATE or DELETE the connection completed.
    result.rowsAffected = sqlite3_changes64(db);
  }
  return result;
}

// The rows of one query handed over as SQLite steps to them. It keeps the translation
// (whose statement the steps read) and the leased statement until it goes.
class SqliteRowReader final : public RowReader {
 public:
  SqliteRowReader(sqlite3* db, StatementCache& statements, OracleSession& session,
                  std::shared_ptr<const Script> script, const std::vector<BoundParam>& params)
      : script_(std::move(script)), steps_(db, statements, session, script_->statements.front(), params) {}
  const std::vector<ColumnInfo>& columns() const override { return steps_.columns(); }
  bool next(std::vector<Value>& row) override { return steps_.next(row); }

 private:
  std::shared_ptr<const Script> script_;
  Steps steps_;
};

}  // namespace

ResultSet SqliteConnection::execute(const QString& sql, const std::vector<BoundParam>& params) {
  // As on Oracle, a DDL statement commits what is pending before it, whatever becomes of
  // it, and runs on its own, committed as it ends.
  const bool definition = !autoCommit_ && IsDataDefinition(sql);
  if (definition && !sqlite3_get_autocommit(db_)) exec(db_, "COMMIT");
  const std::shared_ptr<const Script> translated = statements_->translation(sql, [&] {
    // The translation uses the current catalog and the session's speed setting.
    const Dialect dialect(
        catalog_, [this](const QString& table) { return tableColumns(db_, table); }, session_.speedRewrites);
    return dialect.translate(sql);
  });
  const Script& script = *translated;
  // SET ROLE runs no SQL: it goes to the role handler, and with no handler the role is reported as
  // unknown.
  if (script.setRole) {
    if (!roleHandler_) {
      throw EDatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(script.setRole->role));
    }
    roleHandler_(script.setRole->role, script.setRole->password);
    return ResultSet();
  }
  if (autoCommit_ || definition) return runScript(script, params);

  // Every statement runs in the open transaction. One that leaves nothing written ends it:
  // an idle transaction would keep other programs from writing the file.
  if (sqlite3_get_autocommit(db_)) exec(db_, "BEGIN");
  try {
    ResultSet result = runScript(script, params);
    // A statement that wrote nothing, with nothing else pending, ends the transaction so no idle
    // one stays open.
    if (!sqlite3_get_autocommit(db_) && !hasPendingChanges()) exec(db_, "COMMIT");
    return result;
  } catch (...) {
    // The statement's own error is the one told; its own changes are undone already.
    if (!sqlite3_get_autocommit(db_) && !hasPendingChanges())
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteConnection::setAutoCommit(bool on) {
  // Switching auto-commit on commits whatever is pending.
  if (on && !autoCommit_ && !sqlite3_get_autocommit(db_)) exec(db_, "COMMIT");
  autoCommit_ = on;
}

bool SqliteConnection::hasPendingChanges() const {
  // Pending means a write transaction is open on the main database.
  return !sqlite3_get_autocommit(db_) && sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
}

ResultSet SqliteConnection::runScript(const Script& script, const std::vector<BoundParam>& params) {
  // Anything that is not a block holds exactly one statement.
  if (!script.block) return run(db_, *statements_, session_, script.statements.front(), params);

  // A block is one unit: it fails as a whole, unless it commits or rolls back itself.
  bool ownsTransaction = true;
  for (const SqliteStatement& s : script.statements) {
    // One COMMIT or ROLLBACK anywhere in the block is enough to run it without a savepoint.
    if (s.kind == StatementKind::Commit || s.kind == StatementKind::Rollback) ownsTransaction = false;
  }
  ResultSet result;
  if (ownsTransaction) exec(db_, "SAVEPOINT \"ORA$BLOCK\"");
  try {
    for (const SqliteStatement& s : script.statements) {
      // Only row counts are kept, summed over the statements: updates of 3 and 2 rows give 5.
      result.rowsAffected += run(db_, *statements_, session_, s, params).rowsAffected;
      // Without auto-commit, what the block changes after its COMMIT or ROLLBACK is pending too.
      const bool ended = s.kind == StatementKind::Commit || s.kind == StatementKind::Rollback;
      if (ended && !autoCommit_ && sqlite3_get_autocommit(db_)) exec(db_, "BEGIN");
    }
  } catch (...) {
    if (ownsTransaction) {
      // The savepoint is rolled back and released with errors ignored, so the block's own error is
      // the one rethrown.
      sqlite3_exec(db_, "ROLLBACK TO \"ORA$BLOCK\"; RELEASE \"ORA$BLOCK\"", nullptr, nullptr, nullptr);
    }
    throw;
  }
  if (ownsTransaction) exec(db_, "RELEASE \"ORA$BLOCK\"");
  return result;
}

std::unique_ptr<RowReader> SqliteConnection::read(const QString& sql, const std::vector<BoundParam>& params) {
  const std::shared_ptr<const Script> translated = statements_->translation(sql, [&] {
    const Dialect dialect(catalog_, [this](const QString& table) { return tableColumns(db_, table); });
    return dialect.translate(sql);
  });
  // A role change, a block, several statements or a non-query are all left to the base class.
  if (translated->setRole || translated->block || translated->statements.size() != 1 ||
      translated->statements.front().kind != StatementKind::Query) {
    return DriverConnection::read(sql, params);
  }
  // Rows are stepped one at a time as the reader is asked, not read up front as in run.
  return std::make_unique<SqliteRowReader>(db_, *statements_, session_, translated, params);
}

SqliteDriver::SqliteDriver(std::vector<std::shared_ptr<SessionExtension>> extensions)
    : extensions_(std::move(extensions)) {}

std::unique_ptr<DriverConnection> SqliteDriver::connect(const QStringList& params) {
  QString path, user;
  for (const QString& line : params) {
    // Lines are KEY=value with a trimmed, case-insensitive key; lines without '=' are skipped, and
    // a later duplicate key overrides an earlier one.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString key = line.left(eq).trimmed().toUpper();
    if (key == QLatin1String("SERVER NAME")) path = line.mid(eq + 1).trimmed();
    if (key == QLatin1String("USER NAME")) user = line.mid(eq + 1).trimmed();
  }
  // A missing SERVER NAME leaves the path empty, and the connection's file check then refuses it.
  return std::make_unique<SqliteConnection>(path, user, extensions_);
}

}  // namespace db::sqlite
