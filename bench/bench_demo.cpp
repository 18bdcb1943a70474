// Creates the demo database at scales 1 and 10 and times, per call through the ORACLE
// driver, the stock balance table function, the stock on hand and average cost
// functions, and full scans of the largest tables. Prints the figures; asserts nothing.
//
//   bench_demo [--keep DIR] [Google Benchmark flags]
#include "platform/db/Driver.h"
#include "server/ErpServer.h"
#include "server/demo/DemoData.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Identifies one stock record. The codes are kept as doubles, as sqlite3_column_double returns
// them, and are bound as Float parameters.
struct StockKey {
  double company, warehouse, material;
};

// Everything the timed calls need about one generated database. createDatabase fills it, and after
// that it is only read; each registered lambda captures its own copy.
struct Database {
  int scale = 0;
  QString path;
  std::vector<StockKey> keys;  // every stock record, to spread the calls over the data
  // Smallest and largest movement date, as day numbers; timeFunction offsets its days from
  // firstDay. With no movements both stay 0, since SQLite reads NULL as 0.0.
  double firstDay = 0, lastDay = 0;
};

// Peak resident set of the whole process so far, not of the last step. ru_maxrss is in kilobytes
// on Linux, so 204800 prints as 200.0 MB.
double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Reads the stock records and the period straight from the file, outside the timing.
void loadKeys(Database& database) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the demo database");
  sqlite3_stmt* stmt = nullptr;
  // ORDER BY fixes the order of the keys, so call N of a benchmark hits the same record on every
  // run.
  sqlite3_prepare_v2(
      db,
      "SELECT a.CODIGO_EMPRESA, e.CODIGO_ALMOXARIFADO, e.CODIGO_MATERIAL FROM \"NORVA_MAT.ESTOQUE\" e"
      " JOIN \"NORVA_MAT.ALMOXARIFADO\" a USING (CODIGO_ALMOXARIFADO) ORDER BY 1, 2, 3",
      -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    database.keys.push_back(
        {sqlite3_column_double(stmt, 0), sqlite3_column_double(stmt, 1), sqlite3_column_double(stmt, 2)});
  sqlite3_finalize(stmt);
  sqlite3_prepare_v2(db,
                     "SELECT min(DATA_MOVIMENTO), max(DATA_MOVIMENTO) FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\"",
                     -1, &stmt, nullptr);
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    database.firstDay = sqlite3_column_double(stmt, 0);
    database.lastDay = sqlite3_column_double(stmt, 1);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  // An empty list has to stop here, because timeFunction picks its key with call % keys.size(),
  // which needs at least one record.
  if (database.keys.empty()) throw std::runtime_error("the demo database has no stock records");
}

Database createDatabase(const QString& directory, int scale) {
  Database database;
  database.scale = scale;
  database.path = QDir(directory).filePath(QStringLiteral("demo-scale-%1.db").arg(scale));
  // Removing an earlier file makes the schema start from nothing, which matters when --keep points
  // at a directory used before.
  QFile::remove(database.path);
  QElapsedTimer timer;
  timer.start();
  server::CreateDatabase(database.path);
  const qint64 created = timer.elapsed();
  server::demo::GenerateDemoData(database.path, {20261216, scale});
  // The timer is never restarted, so the data time is a difference: 120 ms after the schema and
  // 950 ms after the data gives 830 ms.
  const qint64 generated = timer.elapsed() - created;
  std::printf("scale %2d: schema %5lld ms, demo data %6lld ms, file %6.1f MB, peak memory %6.1f MB\n", scale,
              static_cast<long long>(created), static_cast<long long>(generated),
              QFileInfo(database.path).size() / 1048576.0, peakResidentMegabytes());
  loadKeys(database);
  return database;
}

// Each benchmark opens one connection before its timed loop, so connecting is never part of the
// figures. It throws when no driver is registered under that name.
std::unique_ptr<db::DriverConnection> connect(const Database& database) {
  const std::shared_ptr<db::Driver> driver = db::FindDriver(QStringLiteral("ORACLE"));
  if (!driver) throw std::runtime_error("the ORACLE driver is not registered");
  return driver->connect({QStringLiteral("SERVER NAME=") + database.path, QStringLiteral("USER NAME=NORVA")});
}

db::BoundParam number(const char* name, double value) {
  return {QString::fromLatin1(name), db::FieldType::Float, db::Value(value)};
}

// Same double as number, but typed DateTime, so the day is bound as a date rather than as a plain
// number.
db::BoundParam date(const char* name, double value) {
  return {QString::fromLatin1(name), db::FieldType::DateTime, db::Value(value)};
}

// One call per iteration, walking the stock records and the days of the period so each
// call seeks somewhere else.
void timeFunction(benchmark::State& state, const Database& database, const QString& sql, bool withCompany,
                  bool withWarehouse) {
  const auto connection = connect(database);
  std::size_t call = 0;
  for (auto _ : state) {
    // Keys repeat cyclically: with 3 records, calls 0, 3 and 6 all use the first one.
    const StockKey& key = database.keys[call % database.keys.size()];
    // Steps 37 days per call, wrapped to offsets 0 through 729. Call 1 gives firstDay + 37; call
    // 20 gives 740 % 730 = 10.
    const double day = database.firstDay + static_cast<double>((call * 37) % 730);
    // These names must match the placeholders in the SQL. :m and :d appear in all three functions;
    // :e and :a are added only where the flags say so.
    std::vector<db::BoundParam> params{number("m", key.material), date("d", day)};
    if (withCompany) params.push_back(number("e", key.company));
    if (withWarehouse) params.push_back(number("a", key.warehouse));
    benchmark::DoNotOptimize(connection->execute(sql, params));
    ++call;
  }
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(call), benchmark::Counter::kIsRate);
}

void timeScan(benchmark::State& state, const Database& database, const QString& sql) {
  const auto connection = connect(database);
  for (auto _ : state) benchmark::DoNotOptimize(connection->execute(sql, {}));
}

void registerBenchmarks(const Database& database) {
  // The suffix keeps the names of the two scales apart, so --benchmark_filter can pick one scale.
  const std::string scale = "/scale:" + std::to_string(database.scale);
  const QString balance = QStringLiteral(
      "select (select quantidade from table(norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual("
      ":e, :a, :m, :d))) as quantidade from norva.dual");
  const QString onHand =
      QStringLiteral("select norva_mat.estoque_atual_almoxarifado(:m, :a, :d) from norva.dual");
  const QString cost = QStringLiteral("select norva_mat.custo_medio(:m, :d, :e) from norva.dual");
  // balance takes all four parameters, onHand leaves out the company and cost leaves out the
  // warehouse, matching the flags passed to timeFunction.
  benchmark::RegisterBenchmark(("ppl_saldo_estoque_atual" + scale).c_str(),
                               [=](benchmark::State& s) { timeFunction(s, database, balance, true, true); });
  benchmark::RegisterBenchmark(("estoque_atual_almoxarifado" + scale).c_str(),
                               [=](benchmark::State& s) { timeFunction(s, database, onHand, false, true); });
  benchmark::RegisterBenchmark(("custo_medio" + scale).c_str(),
                               [=](benchmark::State& s) { timeFunction(s, database, cost, true, false); });
  const struct {
    const char* name;
    const char* sql;
  } scans[] = {
      {"scan movimento_estoque", "select count(*), sum(quantidade) from norva_mat.movimento_estoque"},
      {"scan item_nota_saida", "select count(*), sum(valor_produto) from norva_mat.item_nota_saida"},
      {"scan movimento_bancario", "select count(*), sum(valor) from norva_fin.movimento_bancario"},
      {"scan titulo_receber", "select count(*), sum(valor) from norva_fin.titulo_receber"},
      {"scan custo_medio_material", "select count(*), sum(custo_medio) from norva_mat.custo_medio_material"},
  };
  for (const auto& scan : scans) {
    const QString sql = QString::fromLatin1(scan.sql);
    // The lambda copies sql and database, because the loop variable is gone by the time the
    // benchmark runs. Scans are reported in milliseconds.
    benchmark::RegisterBenchmark((std::string(scan.name) + scale).c_str(), [=](benchmark::State& s) {
      timeScan(s, database, sql);
    })->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --keep DIR leaves the databases in DIR for a look afterwards.
  QString keepDirectory;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // --keep and its value are taken out here, so only the program name and the other arguments
    // reach Google Benchmark. A trailing --keep without a value is passed on as it is.
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      keepDirectory = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    args.push_back(argv[i]);
  }
  int benchmarkArgc = static_cast<int>(args.size());
  benchmark::Initialize(&benchmarkArgc, args.data());

  try {
    QTemporaryDir temporary;
    // With --keep the files go to DIR and remain afterwards. Otherwise they live in the temporary
    // directory, which is deleted when it leaves the try block.
    const QString directory = keepDirectory.isEmpty() ? temporary.path() : keepDirectory;
    if (!keepDirectory.isEmpty()) QDir().mkpath(directory);
    server::InstallEmbeddedServer();
    // Both databases are built before any benchmark runs, so generating them never overlaps the
    // timings. The peak memory printed for scale 10 includes whatever scale 1 reached.
    const Database small = createDatabase(directory, 1);
    const Database large = createDatabase(directory, 10);
    registerBenchmarks(small);
    registerBenchmarks(large);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_demo: %s\n", error.what());
    return 1;
  }
  return 0;
}
