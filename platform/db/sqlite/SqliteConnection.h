#pragma once
// The embedded driver: one SQLite file plays the Oracle server. Statements arrive in
// the Oracle dialect, go through the dialect adapter, and run on SQLite with Oracle's
// functions registered on the connection. Server-side packages are added per
// connection by SessionExtensions (the ERP schema's packages live in server/).
#include "platform/db/Driver.h"
#include "platform/db/sqlite/SubqueryMemo.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db::sqlite {

// The session's national-language settings, as the built-in functions read them.
// Before a session sets them, Oracle's own defaults apply ('DD-MON-RR', '.' decimal).
struct NlsSettings {
  QString dateFormat = QStringLiteral("DD-MON-RR");
  QChar decimalSeparator = QLatin1Char('.');
  QChar groupSeparator = QLatin1Char(',');
  // Plain numbers in text (TO_NUMBER without a mask, a text written into a NUMBER
  // column) may use either '.' or ',' as the decimal separator.
  bool acceptBothDecimalSeparators = false;
};

struct OracleSession {
  QString user;  // upper case, as USER returns it
  NlsSettings nls;
  SubqueryMemo memo;
  // The rewrites, caches and shortcuts that exist for speed alone, each giving the answer
  // the plain way gives (Dialect.h and the server functions' lookups name them). Off, every
  // statement is translated and prepared afresh, every subquery, conversion and lookup
  // worked out again: tests run statements both ways and demand the same answers.
  bool speedRewrites = true;
};

// The environment variable that opens connections with the speed rewrites off: "off".
inline constexpr char kSpeedRewritesVariable[] = "ERP_SPEED_REWRITES";

enum class ObjectKind { Table, View, Function, Procedure, TableFunction };

struct CatalogEntry {
  ObjectKind kind = ObjectKind::Table;
  QString target;  // the SQLite name: table/view name or registered function name
};

// Maps Oracle names ("NORVA_MAT.MATERIAL", "NORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL",
// and public synonyms such as "DUAL") to what the connection holds. Keys are upper case.
class Catalog {
 public:
  void add(const QString& oracleName, CatalogEntry entry);
  const CatalogEntry* find(const QString& oracleName) const;  // case-insensitive
  // A public synonym (DUAL -> NORVA.DUAL), resolved when looked up.
  void addSynonym(const QString& synonym, const QString& oracleName);
  // True when some object of the catalog lives in this schema ("NORVA_MAT").
  bool hasSchema(const QString& schema) const;
  // Forgets the tables and views (they are read again from the database file); functions,
  // procedures and synonyms stay.
  void removeTablesAndViews();

 private:
  QHash<QString, CatalogEntry> entries_;
  QHash<QString, QString> synonyms_;
  QHash<QString, int> schemas_;  // objects per schema
};

class SqliteConnection;
class SqliteFileName;
struct Script;
class StatementCache;

class SessionExtension {
 public:
  virtual ~SessionExtension() = default;
  // Registers functions, catalog entries and handlers on a connection just opened.
  virtual void install(SqliteConnection& connection) = 0;
};

class SqliteConnection final : public DriverConnection {
 public:
  // Opens (never creates) the database file. Throws EDatabaseError.
  SqliteConnection(const QString& path, const QString& user,
                   const std::vector<std::shared_ptr<SessionExtension>>& extensions);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs Oracle SQL (see Dialect.h). Result columns: a table column's declared type decides
  // (DATE -> DateTime, text -> String, BLOB -> Blob, numbers -> Float); an expression takes
  // the type of its first non-null value, so a computed date (MIN(data), data + 1) comes back
  // as Float unless it is SYSDATE, TO_DATE(...) or TRUNC/ROUND of those. Whole numbers
  // arrive as double, and an empty text as null.
  ResultSet execute(const QString& sql, const std::vector<BoundParam>& params) override;
  // A query's rows as SQLite steps to them (a column's type as execute() settles it, an
  // expression's by its first value); other statements as execute() runs them.
  std::unique_ptr<RowReader> read(const QString& sql, const std::vector<BoundParam>& params) override;
  QString userName() const override;

  // Reads the tables and views of the database file (main and temp) into the catalog
  // again, and forgets the statements translated so far; call after creating tables
  // outside execute().
  void refreshCatalog();

  sqlite3* handle() const { return db_; }
  OracleSession& session() { return session_; }
  Catalog& catalog() { return catalog_; }

  // Turns the speed rewrites and caches of this connection off or on (see OracleSession);
  // a connection opens with them on unless ERP_SPEED_REWRITES is "off". Call between
  // statements, never while one runs.
  void setSpeedRewrites(bool on);
  bool speedRewrites() const { return session_.speedRewrites; }

  // Keeps an extension's per-connection state alive exactly as long as the connection.
  void keep(std::shared_ptr<void> state) { kept_.push_back(std::move(state)); }

  // On (the default), each statement commits by itself: the shared auto-commit the module's
  // connection asks for. Off, the connection keeps Oracle's transactions: what statements
  // change stays pending until COMMIT or ROLLBACK (also after a block that commits midway
  // and goes on changing), and a DDL statement commits what is pending before it runs and
  // commits itself. Turning it back on commits what is pending.
  void setAutoCommit(bool on);
  // Changes to the database file waiting for COMMIT or ROLLBACK (only with auto-commit off).
  bool hasPendingChanges() const;

  // "SET ROLE name IDENTIFIED BY password" is handed to this handler; it throws
  // EDatabaseError ("ORA-01979: ...") when the password does not match.
  using RoleHandler = std::function<void(const QString& role, const QString& password)>;
  void setRoleHandler(RoleHandler handler) { roleHandler_ = std::move(handler); }

 private:
  ResultSet runScript(const Script& script, const std::vector<BoundParam>& params);

  std::unique_ptr<SqliteFileName> fileName_;  // before db_: outlives the handle
  sqlite3* db_ = nullptr;
  std::unique_ptr<StatementCache> statements_;  // finalized before db_ is closed
  OracleSession session_;
  Catalog catalog_;
  RoleHandler roleHandler_;
  bool autoCommit_ = true;
  std::vector<std::shared_ptr<void>> kept_;
};

// Driver "ORACLE" of the engine: "SERVER NAME" is the database file, "USER NAME" the user.
class SqliteDriver final : public Driver {
 public:
  explicit SqliteDriver(std::vector<std::shared_ptr<SessionExtension>> extensions = {});
  std::unique_ptr<DriverConnection> connect(const QStringList& params) override;

 private:
  std::vector<std::shared_ptr<SessionExtension>> extensions_;
};

}  // namespace db::sqlite
