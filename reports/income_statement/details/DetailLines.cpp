/*
 * Turns a run's open statement queries into the list of DetailLine entries whose documents can be
 * listed. LinesOfRun walks LineKinds in order and maps each kind's query name to one of the run's
 * four queries. A Single kind adds one line from the query's first row, and the other kinds add a
 * line per row through addRowLines. Each line carries a key for lookup, a caption, the printed
 * figure and the match columns that identify its row. FindLine then looks a key up in the finished
 * vector.
 */
#include "reports/income_statement/details/DetailLines.h"

#include "platform/db/Query.h"
#include "reports/income_statement/StatementWorkbook.h"

#include <cmath>

namespace income_statement::details {

namespace {

// Codes are read as numbers: a null field becomes monostate and anything else becomes a double.
db::Value cell(const db::Field& field) {
  if (field.IsNull()) return std::monostate();
  return field.AsFloat();
}

// A code as the key shows it: "-" for none.
QString codeText(const db::Value& value) {
  // Whole-number text with no decimals: 101.0 gives "101". Null, and any value that is not a
  // double, gives "-", so a group without a code has the key "compras/-".
  if (const double* number = std::get_if<double>(&value)) return QString::number(*number, 'f', 0);
  return QStringLiteral("-");
}

// Maps a kind's query name to the run's member. Only the four names listed resolve; any other name
// throws std::logic_error.
const db::Query& queryOf(const StatementQueries& run, const QString& name) {
  const std::pair<const char*, const db::Query*> queries[] = {
      {"Qr_Relatorio", &run.relatorio},
      {"Qr_Recebimentos", &run.recebimentos},
      {"Qr_Pagamento", &run.pagamento},
      {"Qr_DespesaContabil", &run.despesaContabil},
  };
  for (const auto& [query, open] : queries)
    if (name == QLatin1String(query)) return *open;
  throw std::logic_error("consulta sem detalhe: " + name.toStdString());
}

// "101 - Grãos e Cereais"; "Sem Objeto de Custo" and the like when the code is missing.
QString codeAndName(const db::Value& code, const QString& name, const QString& none) {
  // A null code shows the name alone, or `none` when the name is empty as well. A present code
  // with an empty name shows only the code: 101 with "" gives "101".
  if (db::isNull(code)) return name.isEmpty() ? none : name;
  return name.isEmpty() ? codeText(code) : codeText(code) + QStringLiteral(" - ") + name;
}

void addRowLines(const LineKind& kind, const db::Query& query, bool byCostObject,
                 std::vector<DetailLine>& lines) {
  // Each row is read inside ReadRow's callback, and all of that row's fields are taken there.
  // Lines are appended in the query's row order.
  for (int row = 0; row < query.RecordCount(); ++row) {
    query.ReadRow(row, [&] {
      DetailLine line;
      line.kind = &kind;
      // The figure is the kind's own column on this row, as the page prints it.
      line.figure = query.FieldByName(QLatin1String(kind.column)).AsFloat();
      if (kind.identity == LineIdentity::Group) {
        const db::Value group = cell(query.FieldByName(QStringLiteral("CODIGO_GRUPO")));
        line.match = {{QStringLiteral("CODIGO_GRUPO"), group}};
        line.key = QStringLiteral("%1/%2").arg(QLatin1String(kind.name), codeText(group));
        line.caption = QStringLiteral("%1, grupo %2")
                           .arg(QLatin1String(kind.caption),
                                codeAndName(group, query.FieldByName(QStringLiteral("NOME_GRUPO")).AsString(),
                                            QStringLiteral("sem código")));
      } else {
        // Any kind reaching this branch is ExpenseRow, because LinesOfRun sends Single kinds
        // elsewhere. The account and the cost object identify the row.
        const db::Value account = cell(query.FieldByName(QStringLiteral("CODIGO_EMPENHO")));
        const db::Value costObject = cell(query.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")));
        // The match holds both columns even when the key leaves out the cost object.
        line.match = {{QStringLiteral("CODIGO_EMPENHO"), account},
                      {QStringLiteral("CODIGO_OBJETO_CUSTO"), costObject}};
        // For example "despesas/4101". Without the cost-object break the key holds only the
        // account.
        line.key = QStringLiteral("%1/%2").arg(QLatin1String(kind.name), codeText(account));
        line.caption =
            QStringLiteral("Despesa, conta %1")
                .arg(codeAndName(account, query.FieldByName(QStringLiteral("CONTA_CONTABIL")).AsString(),
                                 QStringLiteral("fora do cadastro")));
        if (byCostObject) {
          // With the break the key grows to "despesas/4101/1", or "despesas/4101/-" for a row
          // without a cost object.
          line.key += QLatin1Char('/') + codeText(costObject);
          line.caption +=
              QStringLiteral(", objeto de custo %1")
                  .arg(codeAndName(costObject,
                                   query.FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO")).AsString(),
                                   QStringLiteral("Sem Objeto de Custo")));
        }
      }
      lines.push_back(std::move(line));
    });
  }
}

}  // namespace

std::vector<DetailLine> LinesOfRun(const StatementQueries& run) {
  // The expense query's LISTAR_OBJETO_CUSTO parameter decides the break. A missing parameter, or
  // any value other than 1, leaves it off.
  const db::Param* listing = run.despesaContabil.Params().FindParam(QStringLiteral("LISTAR_OBJETO_CUSTO"));
  const bool byCostObject = listing && listing->AsInteger() == 1;
  std::vector<DetailLine> lines;
  for (const LineKind& kind : LineKinds()) {
    const db::Query& query = queryOf(run, QLatin1String(kind.query));
    // Every kind's query must already be open; LinesOfRun never opens one itself.
    if (!query.Active()) throw std::logic_error("a consulta do demonstrativo não está aberta");
    if (kind.identity != LineIdentity::Single) {
      addRowLines(kind, query, byCostObject, lines);
      continue;
    }
    DetailLine line;
    line.kind = &kind;
    // A Single kind's key is just the kind's name, for example "juros-clientes".
    line.key = QLatin1String(kind.name);
    line.caption = QLatin1String(kind.caption);
    // Only row 0 is read. An empty query leaves the figure at 0, and the line is still added.
    if (!query.IsEmpty())
      query.ReadRow(0, [&] { line.figure = query.FieldByName(QLatin1String(kind.column)).AsFloat(); });
    lines.push_back(std::move(line));
  }
  return lines;
}

// A linear search that returns the first line with the key, or nullptr. The pointer points into
// `lines` and holds only while that vector is not changed.
const DetailLine* FindLine(const std::vector<DetailLine>& lines, const QString& key) {
  for (const DetailLine& line : lines)
    if (line.key == key) return &line;
  return nullptr;
}

}  // namespace income_statement::details
