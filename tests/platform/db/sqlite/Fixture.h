#pragma once
// A small ERP-like database in a temporary file and a session extension standing in for
// the server packages, for the embedded driver's tests.
#include "platform/db/sqlite/SqliteConnection.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace db::sqlite::test {

// What the test extension's procedures leave behind, per connection.
struct ExtensionLog {
  int resetCalls = 0;
};

// Registers, per connection: TEMP table NORVA.CLAUSULA_IN; SYSDATE (fixed clock);
// NORVA.PKG_NORVA.GET_EMPRESA (always 1); NORVA.PERMISSAO_EMPRESA(code) (1 unless code 3);
// procedures NORVA.SET_NLS_PARAMETERS and NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA;
// table function NORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(empresa, almox, material,
// data) with column QUANTIDADE (material x 10; two rows for material 99); role NORVA_ROLE
// with password "Segredo1".
class TestServer : public SessionExtension {
 public:
  static constexpr double kClock = 45000.75;  // 2023-03-15 18:00
  void install(SqliteConnection& connection) override;
  std::shared_ptr<ExtensionLog> lastLog;
};

class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs Oracle SQL on the connection.
  ResultSet run(const QString& sql, const std::vector<BoundParam>& params = {});
  // The single value of a one-row, one-column query.
  Value value(const QString& sql, const std::vector<BoundParam>& params = {});
  // The ORA- text a statement fails with ("" when it succeeds).
  QString error(const QString& sql, const std::vector<BoundParam>& params = {});

  QTemporaryDir dir_;
  QString path_;
  std::shared_ptr<TestServer> server_;
  std::unique_ptr<SqliteConnection> connection_;
};

// Creates the test database file (tables, a view, a few rows).
void CreateTestDatabase(const QString& path);

BoundParam Param(const QString& name, Value value, FieldType type);

// "null", numbers with up to 15 significant digits, text as is, blobs as "blob:<hex>".
QString Text(const Value& value);
// Rows separated by ';', values by ','.
QString Rows(const ResultSet& result);

}  // namespace db::sqlite::test
