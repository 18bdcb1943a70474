// Runs the six income statement statements on the demo database at scales 1, 10, 50 and 200,
// for the demo company over its busiest year, and compares the chain with a floor measured
// in the same run: one count(*)/sum() pass over each table the statements read. Times are
// the best of several runs, in CPU time of the running thread (the wall clock is printed
// beside it). Prints the figures; asserts nothing.
//
//   bench_income_statement [--keep DIR] [--scales 1,10,50,200] [--repeat N]
// With --keep, a database already in DIR is reused instead of generated again.
#include "bench/income_statement/StatementFloor.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/income_statement/Statements.h"
#include "server/ErpServer.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using namespace bench_income_statement;

// Connection name shared by the Database opened in benchScale and by every Query built on it,
// including MeasureFloor's.
constexpr char kAlias[] = "Data_Base";

// The company and the day numbers that bound the measured year, chosen once per database by
// chooseRun.
struct Run {
  double company = 0;
  double firstDay = 0, lastDay = 0;
};

struct Timings {
  std::vector<Clock> statements;  // ms, in the chain's order
  Clock floor{0, 0};
  // Sum of the statement times, with CPU and wall clock added separately.
  Clock total() const {
    Clock sum{0, 0};
    for (const Clock& t : statements) {
      sum.cpu += t.cpu;
      sum.wall += t.wall;
    }
    return sum;
  }
};

// Returns the first column of the first row as a double, or 0 when the query returns no row. A
// query that fails to prepare throws with SQLite's message.
double scalar(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("bench: ") + sqlite3_errmsg(db));
  const double value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return value;
}

// The company with the most invoices and its busiest calendar year, read outside the timing.
Run chooseRun(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("bench: cannot open the demo database");
  Run run;
  // On a tie in the invoice count, the company is whichever row SQLite returns first. With no
  // invoices the value is 0.
  run.company = scalar(db,
                       "SELECT CODIGO_EMPRESA FROM \"NORVA_MAT.NOTA_SAIDA\" GROUP BY CODIGO_EMPRESA "
                       "ORDER BY count(*) DESC LIMIT 1");
  // The strftime format is written %%Y and turned back into %Y after arg() has filled %1.
  const QByteArray yearSql =
      QStringLiteral(
          "SELECT CAST(strftime('%%Y', DATA_EMISSAO + 2415018.5) AS INTEGER) FROM "
          "\"NORVA_MAT.NOTA_SAIDA\" WHERE CODIGO_EMPRESA = %1 GROUP BY 1 ORDER BY count(*) DESC LIMIT 1")
          .arg(run.company)
          .toUtf8()
          .replace("%%", "%");
  const int year = static_cast<int>(scalar(db, yearSql.constData()));
  sqlite3_close(db);
  // A year of 0 means scalar found no row, as happens when the company has no invoices.
  if (year == 0) throw std::runtime_error("bench: the demo database has no invoices");
  // Day numbers since 1899-12-30 of 1 January and 31 December.
  run.firstDay = QDate(1899, 12, 30).daysTo(QDate(year, 1, 1));
  run.lastDay = QDate(1899, 12, 30).daysTo(QDate(year, 12, 31));
  return run;
}

// Runs a statement that returns no rows on the shared connection. When bind is given, it sets the
// parameters after the text is set and before the statement executes.
void exec(const QString& sql, const std::function<void(db::Query&)>& bind = {}) {
  db::Query query{QLatin1String(kAlias)};
  query.SQL().SetText(sql);
  if (bind) bind(query);
  query.ExecSQL();
}

Timings measure(const Run& run, bool describe) {
  Timings timings;
  // The run driver's lists: every warehouse of the company, nothing left out, all categories.
  exec(QStringLiteral("DELETE NORVA.CLAUSULA_IN WHERE CHAVE IN (1, 2, 3, 4)"));
  exec(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN (CHAVE, NUMERO) SELECT 1, CODIGO_ALMOXARIFADO "
                      "FROM NORVA_MAT.ALMOXARIFADO WHERE CODIGO_EMPRESA = :EMPRESA AND ATIVO = 1"),
       [&](db::Query& q) { q.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(run.company); });

  // All six queries are built and kept alive before any is opened, because the later statements
  // read fields of the earlier results.
  std::vector<std::unique_ptr<db::Query>> queries;
  for (const char* name : income_statement::kQueryNames) {
    auto query = std::make_unique<db::Query>(QLatin1String(kAlias));
    query->SQL().SetText(income_statement::StatementLines(QString::fromLatin1(name)).join(QLatin1Char('\n')));
    queries.push_back(std::move(query));
  }
  // Reads a numeric field of the current row and gives 0 for an empty result or a null field, so a
  // missing figure feeds 0 into the next statement.
  auto number = [](db::Query& q, const char* field) {
    if (q.IsEmpty()) return 0.0;
    const db::Field& f = q.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? 0.0 : f.AsFloat();
  };
  // Binding happens before the stopwatch starts, so reading the earlier results is not timed. Each
  // call appends one entry, so timings.statements follows the order of the open calls.
  auto open = [&](db::Query& q, const std::function<void(db::Query&)>& bind) {
    bind(q);
    const Stopwatch stopwatch;
    q.Open();
    timings.statements.push_back(stopwatch.Elapsed());
  };
  auto period = [&](db::Query& q) {
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(run.company);
    q.ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDateTime(run.firstDay);
    q.ParamByName(QStringLiteral("DATA_FINAL")).SetAsDateTime(run.lastDay);
  };
  // The open calls below follow this index order, which keeps timings.statements aligned with
  // kQueryNames when benchScale prints them.
  db::Query& relatorio = *queries[0];
  db::Query& recebimentos = *queries[1];
  db::Query& pagamento = *queries[2];
  db::Query& despesa = *queries[3];
  db::Query& lucroBruto = *queries[4];
  db::Query& lucroLiquido = *queries[5];
  open(relatorio, [&](db::Query& q) {
    period(q);
    q.ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetAsFloat(0);
    q.ParamByName(QStringLiteral("CODIGO_GRUPO")).SetAsFloat(0);
    q.ParamByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("T"));
  });
  // Shared by the three financial statements; the base date is the last day of the period.
  auto financial = [&](db::Query& q) {
    period(q);
    q.ParamByName(QStringLiteral("DATA_BASE")).SetAsDateTime(run.lastDay);
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).SetAsFloat(0);
  };
  open(recebimentos, financial);
  open(pagamento, financial);
  open(despesa, [&](db::Query& q) {
    financial(q);
    q.ParamByName(QStringLiteral("CODIGO_EMPENHO")).SetAsFloat(0);
    q.ParamByName(QStringLiteral("TIPO_DATA")).SetAsString(QStringLiteral("V"));
    q.ParamByName(QStringLiteral("LISTAR_MOVIMENTO_BANCARIO")).SetAsInteger(1);
    q.ParamByName(QStringLiteral("LISTAR_OBJETO_CUSTO")).SetAsInteger(1);
    q.ParamByName(QStringLiteral("LISTAR_CREDITO")).SetAsInteger(1);
  });
  // Has to come after relatorio, recebimentos and pagamento are open, because its parameters are
  // taken from their results.
  open(lucroBruto, [&](db::Query& q) {
    q.ParamByName(QStringLiteral("LUCRO_BRUTO")).SetAsFloat(number(relatorio, "LUCRO_BRUTO"));
    q.ParamByName(QStringLiteral("DESCONTO_CLIENTE")).SetAsFloat(number(recebimentos, "DESCONTO"));
    q.ParamByName(QStringLiteral("JUROS_CLIENTE")).SetAsFloat(number(recebimentos, "ACRESCIMO"));
    q.ParamByName(QStringLiteral("DESCONTO_FORNECEDOR")).SetAsFloat(number(pagamento, "PAGAMENTO_DESCONTO"));
    q.ParamByName(QStringLiteral("JUROS_FORNECEDOR")).SetAsFloat(number(pagamento, "PAGAMENTO_ACRESCIMO"));
  });
  // Runs last, since it needs lucroBruto, despesa and the sales total from relatorio.
  open(lucroLiquido, [&](db::Query& q) {
    q.ParamByName(QStringLiteral("LUCRO_BRUTO")).SetAsFloat(number(lucroBruto, "LUCRO_BRUTO_ATUALIZADO"));
    q.ParamByName(QStringLiteral("TOTAL_DESPESAS")).SetAsFloat(number(despesa, "VALOR_TOTAL"));
    q.ParamByName(QStringLiteral("VALOR_VENDA")).SetAsFloat(number(relatorio, "VALOR_TOTAL_VENDA"));
  });
  if (describe)
    std::printf("  rows: groups %d, expense rows %d; sales %.2f, gross profit %.2f, net profit %.2f\n",
                relatorio.RecordCount(), despesa.RecordCount(), number(relatorio, "VALOR_TOTAL_VENDA"),
                number(relatorio, "LUCRO_BRUTO"), number(lucroLiquido, "LUCRO_LIQUIDO"));

  // The floor runs after the chain, on the same connection and in every repeat, so both are
  // measured warm.
  timings.floor = MeasureFloor(QLatin1String(kAlias));
  return timings;
}

// The best of `repeat` runs (wall clock: the machine may be shared) of the chain and of the floor, each on a
// warm connection.
void benchScale(const QString& path, int scale, int repeat) {
  const Run run = chooseRun(path);
  db::Database database{QLatin1String(kAlias)};
  database.SetDriverName(QStringLiteral("ORACLE"));
  database.SetLoginPrompt(false);
  database.Params() << QStringLiteral("SERVER NAME=%1").arg(path) << QStringLiteral("USER NAME=norva");
  database.Open();
  // Runs once per scale, before any measurement, so every repeat sees the same session settings.
  exec(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  std::printf(
      "scale %d: company %.0f, %s to %s\n", scale, run.company,
      qPrintable(QDate(1899, 12, 30).addDays(qint64(run.firstDay)).toString(QStringLiteral("dd/MM/yyyy"))),
      qPrintable(QDate(1899, 12, 30).addDays(qint64(run.lastDay)).toString(QStringLiteral("dd/MM/yyyy"))));
  Timings best;
  for (int i = 0; i < repeat; ++i) {
    // Only the first run prints its row counts and totals.
    const Timings t = measure(run, i == 0);
    if (i == 0) {
      best = t;
      continue;
    }
    // Best takes the lower CPU time and the lower wall clock separately, so the two figures of one
    // statement may come from different runs.
    for (size_t k = 0; k < t.statements.size(); ++k)
      best.statements[k] = Best(best.statements[k], t.statements[k]);
    best.floor = Best(best.floor, t.floor);
  }
  for (size_t k = 0; k < best.statements.size(); ++k)
    std::printf("  %-24s %10.1f ms (wall clock %.1f ms)\n", income_statement::kQueryNames[k],
                best.statements[k].cpu, best.statements[k].wall);
  // The ratio divides the summed statement time by the floor: 300 ms of statements over a 100 ms
  // floor prints 3.00.
  std::printf("  wall clock: statements %.1f ms, floor %.1f ms, ratio %.2f\n", best.total().wall,
              best.floor.wall, best.total().wall / best.floor.wall);
  std::printf("scale %d: statements %.1f ms, floor %.1f ms, ratio %.2f\n", scale, best.total().cpu,
              best.floor.cpu, best.total().cpu / best.floor.cpu);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QString keepDirectory;
  std::vector<int> scales = {1, 10, 50, 200};
  int repeat = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      keepDirectory = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--scales") == 0 && i + 1 < argc) {
      scales.clear();
      // QString::toInt gives 0 for a piece that is not a number, and that 0 is kept as a scale.
      for (const QString& s : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
        scales.push_back(s.toInt());
    } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      // Values below 1, or values that are not numbers, become one run.
      repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      // An unknown argument, or a flag without its value, ends the program with status 2 before
      // anything is built.
      std::fprintf(stderr, "uso: bench_income_statement [--keep DIR] [--scales 1,10,50,200] [--repeat N]\n");
      return 2;
    }
  }
  try {
    QTemporaryDir temporary;
    const QString directory = keepDirectory.isEmpty() ? temporary.path() : keepDirectory;
    // With --keep the directory may not exist yet. The temporary one already exists and is deleted
    // when the try block ends.
    QDir().mkpath(directory);
    server::InstallEmbeddedServer();
    for (int scale : scales)
      benchScale(CreateDemoDatabase(directory, scale, !keepDirectory.isEmpty()), scale, repeat);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_income_statement: %s\n", error.what());
    return 1;
  }
  return 0;
}
