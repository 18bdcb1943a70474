// The rewrites and caches that exist for speed alone (Dialect.h, the server functions'
// remembered lookups) must not change a figure. dre runs the statement on a copy of the
// demo data with them and without them (ERP_SPEED_REWRITES=off) and writes the six queries'
// rows as JSON: the two files must be the same bytes. Each copy first gets a change shaped
// to break a rewrite; each change is run with a handful of option sets.
#include "server/ErpServer.h"
#include "server/demo/DemoData.h"

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <vector>

namespace income_statement::testing {
namespace {

// Plain SQL on a database file, outside the driver (quoted "SCHEMA.TABLE" names).
class Sql {
 public:
  explicit Sql(const QString& path) {
    if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK) throw std::runtime_error("open");
  }
  ~Sql() { sqlite3_close(db_); }
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;

  void exec(const QString& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : "?";
      sqlite3_free(message);
      throw std::runtime_error(text + " in: " + sql.toStdString());
    }
  }
  // The rows of a query, each value as text.
  std::vector<QStringList> rows(const QString& sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql.toStdString());
    std::vector<QStringList> result;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      QStringList row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
      result.push_back(row);
    }
    sqlite3_finalize(stmt);
    return result;
  }

  // The columns of the module's tables (NORVA_*.*) that `where` picks from
  // pragma_table_info (name, type, notnull, pk), as (table, column).
  std::vector<std::pair<QString, QString>> columns(const QString& where) const {
    std::vector<std::pair<QString, QString>> found;
    for (const QStringList& row :
         rows(QStringLiteral("SELECT t.name, c.name FROM sqlite_schema t, pragma_table_info(t.name) c "
                             "WHERE t.type = 'table' AND t.name LIKE 'NORVA\\_%.%' ESCAPE '\\' AND (%1) "
                             "ORDER BY t.name, c.cid")
                  .arg(where)))
      found.emplace_back(row[0], row[1]);
    return found;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The demo data at scale 1, generated once for all the cases.
const QString& DemoFile() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    server::CreateDatabase(file, std::nullopt, [](const QString& building) {
      server::demo::GenerateDemoData(building, server::demo::DemoOptions{});
    });
    return file;
  }();
  return path;
}

// --- the changes ------------------------------------------------------------------------

// Every nullable column of the module's tables is null on one row in four (a different
// quarter per column): the columns subqueries are correlated by, the amounts NVL reads,
// the keys outer joins miss.
void NullsInCorrelatedColumns(const Sql& sql) {
  int quarter = 0;
  for (const auto& [table, column] : sql.columns(QStringLiteral("c.\"notnull\" = 0 AND c.pk = 0")))
    sql.exec(QStringLiteral("UPDATE \"%1\" SET %2 = NULL WHERE rowid % 4 = %3")
                 .arg(table, column)
                 .arg(quarter++ % 4));
}

// One row in five of every table keyed by a number alone is there twice under a new key:
// two average costs and two movements on the same day, two products of a material, two
// cost splits of a title, two payments of the same amount.
void DuplicateKeys(const Sql& sql) {
  for (const QStringList& table : sql.rows(
           QStringLiteral("SELECT t.name, c.name FROM sqlite_schema t, pragma_table_info(t.name) c "
                          "WHERE t.type = 'table' AND t.name LIKE 'NORVA\\_%.%' ESCAPE '\\' AND c.pk = 1 "
                          "AND c.type = 'INTEGER' AND NOT EXISTS (SELECT 1 FROM pragma_table_info(t.name) "
                          "o WHERE o.pk > 1) AND NOT EXISTS (SELECT 1 FROM pragma_index_list(t.name) i "
                          "WHERE i.\"unique\" = 1 AND i.origin <> 'pk')"))) {
    QStringList others;
    for (const QStringList& column :
         sql.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk = 0").arg(table[0])))
      others << column[0];
    if (others.isEmpty()) continue;
    sql.exec(QStringLiteral("INSERT INTO \"%1\" (%2, %3) SELECT (SELECT max(%2) FROM \"%1\") + %2, %3 "
                            "FROM \"%1\" WHERE rowid % 5 = 2")
                 .arg(table[0], table[1], others.join(QStringLiteral(", "))));
  }
}

// Four materials of a group get codes from 2^53 on, which have no double of their own.
void CodesAboveTwoToThe53(const Sql& sql) {
  const std::vector<QStringList> materials = sql.rows(QStringLiteral(
      "SELECT CODIGO_MATERIAL FROM \"NORVA_MAT.MATERIAL\" WHERE CODIGO_GRUPO = (SELECT min(CODIGO_GRUPO) "
      "FROM \"NORVA_MAT.MATERIAL\") ORDER BY CODIGO_MATERIAL LIMIT 4"));
  QString renamed = QStringLiteral("CASE CODIGO_MATERIAL");
  QStringList codes;
  for (std::size_t k = 0; k < materials.size(); ++k) {
    renamed += QStringLiteral(" WHEN %1 THEN 9007199254740992 + %2").arg(materials[k][0]).arg(k);
    codes << materials[k][0];
  }
  renamed += QStringLiteral(" END");
  for (const auto& [table, column] : sql.columns(QStringLiteral("c.name = 'CODIGO_MATERIAL'"))) {
    sql.exec(QStringLiteral("UPDATE \"%1\" SET CODIGO_MATERIAL = %2 WHERE CODIGO_MATERIAL IN (%3)")
                 .arg(table, renamed, codes.join(QLatin1Char(','))));
  }
}

// Texts compared as keys that read as the same number: units "1", "01" and "1.0" with
// factors of their own for the purchases' materials, and product codes with leading zeros.
void TextKeys(const Sql& sql) {
  sql.exec(QStringLiteral(
      "INSERT INTO \"NORVA_MAT.UNIDADE_MEDIDA\" VALUES ('1', 'Um'), ('01', 'Zero um'), ('1.0', 'Um ponto "
      "zero');"
      "INSERT INTO \"NORVA_MAT.CONVERSAO_UNIDADE\" SELECT DISTINCT i.CODIGO_MATERIAL, u.code, u.factor "
      "  FROM \"NORVA_MAT.ITEM_ENTRADA\" i, (SELECT '1' code, 2 factor UNION ALL SELECT '01', 3 "
      "  UNION ALL SELECT '1.0', 0.5) u;"
      "UPDATE \"NORVA_MAT.ITEM_ENTRADA\" SET UNIDADE_ENTRADA = CASE rowid % 4 WHEN 0 THEN '1' WHEN 1 THEN "
      "  '01' WHEN 2 THEN '1.0' ELSE UNIDADE_ENTRADA END;"
      "UPDATE \"NORVA_VEN.PRODUTO\" SET CODIGO_PRODUTO = '00' || CODIGO_PRODUTO WHERE rowid % 3 = 0;"));
}

// Amounts with many decimals: of every real column, a quarter of the values off the grid of
// cents, a quarter on exact halves of a cent, a quarter a hair off the grid (where a ROUND
// that took them for grid values would keep the hair).
void ManyDecimals(const Sql& sql) {
  for (const auto& [table, column] : sql.columns(QStringLiteral("c.type = 'REAL'"))) {
    sql.exec(QStringLiteral("UPDATE \"%1\" SET %2 = CASE rowid % 4 WHEN 0 THEN %2 * 1.0000001234567 + "
                            "0.0050000001 WHEN 1 THEN %2 + 0.005 WHEN 2 THEN %2 + 0.00000000001 ELSE %2 END")
                 .arg(table, column));
  }
}

struct DataChange {
  const char* name;
  void (*apply)(const Sql&);
};
void PrintTo(const DataChange& change, std::ostream* os) { *os << change.name; }

const DataChange kChanges[] = {
    {"AsGenerated", [](const Sql&) {}},
    {"NullsInCorrelatedColumns", NullsInCorrelatedColumns},
    {"DuplicateKeys", DuplicateKeys},
    {"CodesAboveTwoToThe53", CodesAboveTwoToThe53},
    {"TextKeys", TextKeys},
    {"ManyDecimals", ManyDecimals},
};

// The head office over 2026, the demo's busiest year, and what the option sets add.
const QStringList kPeriod = {"--company", "1",          "--from",      "01/01/2026",
                             "--to",      "31/12/2026", "--base-date", "15/12/2026"};
const QStringList kOptionSets[] = {
    {"--kind", "T", "--bank-debits", "--bank-credits", "--by-cost-object"},
    {"--kind", "P", "--relative-to", "E"},
    {"--kind", "M", "--by-cost-object", "--relative-to", "B"},
    {"--kind", "T", "--bank-debits", "--family", "{family}", "--exclude-groups", "{group}",
     "--exclude-accounts", "{accounts}"},
};

class SpeedRewrites : public ::testing::TestWithParam<DataChange> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QFile::copy(DemoFile(), database()));
    Sql sql(database());
    sql.exec(QStringLiteral("BEGIN"));
    GetParam().apply(sql);
    sql.exec(QStringLiteral("COMMIT"));
    // A family with its first group, and two expense accounts, for the exclusions.
    const std::vector<QStringList> group = sql.rows(
        QStringLiteral("SELECT CODIGO_FAMILIA, CODIGO_GRUPO FROM \"NORVA_MAT.GRUPO\" ORDER BY 1, 2 LIMIT 1"));
    const std::vector<QStringList> accounts = sql.rows(QStringLiteral(
        "SELECT DISTINCT CODIGO_EMPENHO FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" WHERE CODIGO_EMPENHO IS NOT "
        "NULL ORDER BY 1 LIMIT 2"));
    ASSERT_FALSE(group.empty());
    ASSERT_EQ(accounts.size(), 2u);
    family_ = group[0][0];
    group_ = group[0][1];
    accounts_ = accounts[0][0] + QLatin1Char(',') + accounts[1][0];
  }

  QString database() const { return dir_.filePath(QStringLiteral("erp.db")); }

  // An option set with this copy's codes in place of {family}, {group} and {accounts}.
  QStringList resolved(QStringList options) const {
    options.replaceInStrings(QStringLiteral("{family}"), family_);
    options.replaceInStrings(QStringLiteral("{group}"), group_);
    options.replaceInStrings(QStringLiteral("{accounts}"), accounts_);
    return options;
  }

  // dre's JSON for the options, with the speed rewrites on or off; empty on failure.
  QByteArray statement(const QStringList& options, bool speedRewrites) {
    const QString json =
        dir_.filePath(speedRewrites ? QStringLiteral("on.json") : QStringLiteral("off.json"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("USER"), QStringLiteral("norva"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (speedRewrites) {
      environment.remove(QStringLiteral("ERP_SPEED_REWRITES"));
    } else {
      environment.insert(QStringLiteral("ERP_SPEED_REWRITES"), QStringLiteral("off"));
    }
    QProcess dre;
    dre.setProcessEnvironment(environment);
    dre.start(QStringLiteral(DRE_PROGRAM),
              QStringList{"--database", database(), "--json", json} + kPeriod + options);
    dre.closeWriteChannel();
    EXPECT_TRUE(dre.waitForFinished(300000));
    EXPECT_EQ(dre.exitCode(), 0) << options.join(QLatin1Char(' ')).toStdString()
                                 << (speedRewrites ? "" : " (rewrites off): ")
                                 << dre.readAllStandardError().toStdString();
    QFile file(json);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  QTemporaryDir dir_;
  QString family_, group_, accounts_;
};

TEST_P(SpeedRewrites, GiveTheSameStatementAsThePlainTranslation) {
  for (const QStringList& set : kOptionSets) {
    const QStringList options = resolved(set);
    const QByteArray on = statement(options, true);
    const QByteArray off = statement(options, false);
    EXPECT_FALSE(on.isEmpty());
    // Byte for byte; on a difference, the first line that differs says where.
    if (on != off) {
      const QList<QByteArray> a = on.split('\n'), b = off.split('\n');
      qsizetype line = 0;
      while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
      ADD_FAILURE() << options.join(QLatin1Char(' ')).toStdString() << ": line " << line + 1
                    << " with: " << a.value(line).toStdString()
                    << " without: " << b.value(line).toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, SpeedRewrites, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<DataChange>& info) { return info.param.name; });

}  // namespace
}  // namespace income_statement::testing
