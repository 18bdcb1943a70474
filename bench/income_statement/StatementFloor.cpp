/*
 * Provides what the income statement benchmarks share: a per-thread CPU clock, demo database files
 * built or reused by scale, and the floor measurement. MeasureFloor runs a count(*)/sum() query on
 * every table in kFloorTables through the named connection. It times the whole pass with a
 * Stopwatch that pairs this thread's CPU time with the wall clock. The connection behind the alias
 * has to be open before MeasureFloor is called.
 */
#include "bench/income_statement/StatementFloor.h"

#include "platform/db/Query.h"
#include "server/ErpServer.h"
#include "server/demo/DemoData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <ctime>

namespace bench_income_statement {

namespace {

// Every table the six statements read, directly or through a view or a server function,
// with a column to add up so the pass reads the rows.
constexpr struct {
  // Schema-qualified table name, pasted into the SQL as it is.
  const char* table;
  const char* column;
} kFloorTables[] = {
    {"norva_mat.material", "codigo_grupo"},
    {"norva_mat.familia", "codigo_familia"},
    {"norva_mat.grupo", "codigo_familia"},
    {"norva_mat.almoxarifado", "codigo_empresa"},
    {"norva_mat.estoque", "quantidade"},
    {"norva_mat.movimento_estoque", "saldo_quantidade"},
    {"norva_mat.custo_medio_material", "custo_medio"},
    {"norva_mat.conversao_unidade", "fator"},
    {"norva_mat.nota_entrada", "valor_total"},
    {"norva_mat.categoria_nota_entrada", "sequencial_categoria_entrada"},
    {"norva_mat.fornecedor", "codigo_fornecedor"},
    {"norva_mat.item_entrada", "quantidade"},
    {"norva_mat.nota_saida", "valor_total"},
    {"norva_mat.item_nota_saida", "valor_produto"},
    {"norva_ven.produto", "preco_unitario"},
    {"norva_ven.categoria_pedido", "nota_complemento"},
    {"norva_fin.especie_titulo", "codigo_especie_titulo"},
    {"norva_fin.tipo_baixa", "codigo_tipo_baixa"},
    {"norva_fin.parametros", "codigo_instrucao_integral"},
    {"norva_fin.titulo_receber", "valor"},
    {"norva_fin.recebimento_titulo", "valor_liquido"},
    {"norva_fin.recebimento_titulo_cheque", "valor_liquido"},
    {"norva_fin.recebimento_fatura", "valor_liquido"},
    {"norva_fin.relacionamento_titulo_receber", "sequencial_nota_saida"},
    {"norva_fin.instrucao_cobranca", "devolucao"},
    {"norva_fin.instrucao_titulo", "data"},
    {"norva_fin.titulo_pagar", "valor"},
    {"norva_fin.pagamento_titulo", "valor_liquido"},
    {"norva_fin.pagamento_fatura", "valor_liquido"},
    {"norva_fin.custo_titulo_pagar", "valor"},
    {"norva_fin.movimento_bancario", "valor"},
    {"norva_fin.historico_bancario", "transferencia"},
    {"norva_fin.movimento_cheque_pre", "valor"},
    {"norva_fin.estorno_pagamento", "data"},
    {"norva_fin.estorno_pagamento_titulo", "valor"},
    {"norva_fin.credito_indefinido", "valor"},
    {"norva_fin.conversao_titulo_pagar", "data"},
    {"norva_fin.item_conversao_pagar", "sequencial_titulo_pagar"},
    {"norva_ger.empenho", "codigo_empenho"},
    {"norva_ger.objeto_custo", "codigo_objeto_custo"},
};

}  // namespace

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500.0.
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QString CreateDemoDatabase(const QString& directory, int scale, bool reuse) {
  const QString path = QDir(directory).filePath(QStringLiteral("demo-scale-%1.db").arg(scale));
  // Reuse checks only that the file exists, not what it holds.
  if (reuse && QFileInfo::exists(path)) {
    std::printf("scale %d: reusing %s\n", scale, qPrintable(path));
    return path;
  }
  // Without reuse, any earlier file is deleted so the schema starts from nothing. The time printed
  // covers the schema and the data together.
  QFile::remove(path);
  QElapsedTimer timer;
  timer.start();
  server::CreateDatabase(path);
  server::demo::GenerateDemoData(path, {20261216, scale});
  std::printf("scale %d: demo database created in %lld ms (%.1f MB)\n", scale,
              static_cast<long long>(timer.elapsed()), QFileInfo(path).size() / 1048576.0);
  return path;
}

Clock MeasureFloor(const QString& alias) {
  const Stopwatch stopwatch;
  for (const auto& floor : kFloorTables) {
    // A fresh query for each table, destroyed at the end of each iteration. Open executes it and
    // its row is never read, so the time is the cost of opening it.
    db::Query scan{alias};
    scan.SQL().SetText(QStringLiteral("select count(*), sum(%1) from %2")
                           .arg(QLatin1String(floor.column), QLatin1String(floor.table)));
    scan.Open();
  }
  return stopwatch.Elapsed();
}

}  // namespace bench_income_statement
