// Every statement a server function runs finds its row through an index: one seek per
// call, never a scan.
#include "server/ErpServer.h"
#include "server/ServerObjects.h"
#include "server/ServerQueries.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QTemporaryDir>

namespace server::testing {
namespace {

class QueryPlanTest : public ::testing::Test {
 protected:
  // The fixture builds a new database and opens it read-write. It then attaches a ServerSession
  // and registers the server objects on that connection, so that function statements and table
  // functions can be prepared.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("erp.db"));
    CreateDatabase(path);
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    session_ = std::make_unique<ServerSession>(db_, oracle_);
    RegisterServerObjects(db_, *session_);
  }
  void TearDown() override {
    // The session, which was handed db_, is destroyed before db_ is closed.
    session_.reset();
    sqlite3_close(db_);
  }

  // The detail lines of EXPLAIN QUERY PLAN.
  std::vector<std::string> plan(const std::string& sql) {
    std::vector<std::string> details;
    sqlite3_stmt* stmt = nullptr;
    const std::string explain = "EXPLAIN QUERY PLAN " + sql;
    // A failed prepare leaves stmt null, so the loop does not run and an empty list is returned.
    EXPECT_EQ(sqlite3_prepare_v2(db_, explain.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      // Column 3 of an EXPLAIN QUERY PLAN row is its detail text.
      details.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    }
    sqlite3_finalize(stmt);
    return details;
  }

  // The first column of every row of a query.
  std::vector<std::string> column(const char* sql) {
    std::vector<std::string> values;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return values;
  }

  QTemporaryDir dir_;
  sqlite3* db_ = nullptr;
  db::sqlite::OracleSession oracle_;
  std::unique_ptr<ServerSession> session_;
};

TEST_F(QueryPlanTest, FunctionStatementsSeekThroughAnIndex) {
  // Each plan line must start with SEARCH (rfind at position 0 is a prefix test) and use an index
  // or key. It must also have no TEMP B-TREE, which would mean a sort.
  for (const queries::NamedQuery& query : queries::kIndexedQueries) {
    const std::vector<std::string> details = plan(query.sql);
    ASSERT_FALSE(details.empty()) << query.name;
    for (const std::string& detail : details) {
      EXPECT_EQ(detail.rfind("SEARCH ", 0), 0u) << query.name << ": " << detail;
      EXPECT_NE(detail.find(" USING "), std::string::npos) << query.name << ": " << detail;
      EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << query.name << ": " << detail;
    }
  }
}

// The statistics are written by hand: an index added or renamed without its row would fall
// back to the optimizer's defaults, and a row naming nothing would be silently ignored.
TEST_F(QueryPlanTest, StatisticsDescribeEveryTableAndIndexOfTheSchema) {
  // Every index on a dotted table name needs a sqlite_stat1 row.
  EXPECT_EQ(column("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name LIKE '%.%'"
                   " AND name NOT IN (SELECT idx FROM sqlite_stat1 WHERE idx IS NOT NULL)"),
            std::vector<std::string>{});
  // Every dotted table needs a row as well.
  EXPECT_EQ(column("SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE '%.%'"
                   " AND name NOT IN (SELECT tbl FROM sqlite_stat1)"),
            std::vector<std::string>{});
  // No stat row may name nothing. A table's own row has a NULL idx, so coalesce matches it against
  // the table's name.
  EXPECT_EQ(column("SELECT tbl || ' ' || coalesce(idx, '') FROM sqlite_stat1 S WHERE NOT EXISTS"
                   " (SELECT 1 FROM sqlite_schema WHERE name = coalesce(S.idx, S.tbl) AND tbl_name = S.tbl)"),
            std::vector<std::string>{});
}

// Whatever the size of the database, a period of receipts is found by date, not by walking
// every title of the company over all its years.
TEST_F(QueryPlanTest, ReceiptsOfAPeriodAreFoundThroughTheirDate) {
  const std::vector<std::string> details = plan(
      R"(SELECT sum(R.DESCONTO1) FROM "NORVA_FIN.RECEBIMENTO_TITULO" R)"
      R"( JOIN "NORVA_FIN.TITULO_RECEBER" T ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)"
      R"( WHERE R.DATA BETWEEN ?1 AND ?2 AND T.CODIGO_EMPRESA = ?3)");
  ASSERT_FALSE(details.empty());
  // The first plan line must reach R through its date index: BETWEEN shows as DATA>? AND DATA<?.
  EXPECT_EQ(details.front(), "SEARCH R USING INDEX NORVA_FIN.RECEBIMENTO_TITULO_IX_DATA (DATA>? AND DATA<?)");
}

TEST_F(QueryPlanTest, CorrelatedTableFunctionIsCalledOncePerOuterRowWithAllArguments) {
  const std::vector<std::string> details =
      plan(R"(SELECT (SELECT QUANTIDADE FROM NORVA_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL()"
           R"(AL.CODIGO_EMPRESA, AL.CODIGO_ALMOXARIFADO, M.CODIGO_MATERIAL, 45000)) Q)"
           R"( FROM "NORVA_MAT.ALMOXARIFADO" AL)"
           R"( JOIN "NORVA_MAT.ESTOQUE" ES ON ES.CODIGO_ALMOXARIFADO = AL.CODIGO_ALMOXARIFADO)"
           R"( JOIN "NORVA_MAT.MATERIAL" M ON M.CODIGO_MATERIAL = ES.CODIGO_MATERIAL)");
  bool virtualTable = false;
  // The check passes if any plan line shows the table function used with index number 0.
  for (const std::string& detail : details) {
    if (detail.find("VIRTUAL TABLE INDEX 0:") != std::string::npos) virtualTable = true;
  }
  EXPECT_TRUE(virtualTable);
}

TEST_F(QueryPlanTest, TableFunctionRefusesACallWithoutAllArguments) {
  sqlite3_stmt* stmt = nullptr;
  // Two arguments where four are required: the statement fails at prepare with exactly this
  // Oracle-style message.
  EXPECT_NE(sqlite3_prepare_v2(
                db_, "SELECT QUANTIDADE FROM NORVA_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL(1, 2)", -1,
                &stmt, nullptr),
            SQLITE_OK);
  EXPECT_STREQ(sqlite3_errmsg(db_), "ORA-00909: invalid number of arguments");
  sqlite3_finalize(stmt);
}

}  // namespace
}  // namespace server::testing
