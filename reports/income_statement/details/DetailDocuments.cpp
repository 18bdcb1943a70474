/*
 * Reads the documents behind the run's lines. For each line kind, the kind's detail statement is
 * opened as a row stream, its parameters are copied from the run query the kind names, and the
 * rows are walked in step with the kind's lines in their order. The result is handed to a
 * DocumentSink as BeginLine, Document and EndLine calls. PrepareLineQuery binds the same statement
 * and parameters on a closed query for a grid instead of streaming it.
 */
#include "reports/income_statement/details/DetailDocuments.h"

#include "platform/db/Query.h"
#include "platform/db/RowStream.h"
#include "reports/income_statement/StatementWorkbook.h"

#include <QStringList>
#include <stdexcept>

namespace income_statement::details {

namespace {

// Parameters the detail statements add to their statement's: every line of the kind or
// one, the figure's column where a row has several, and the line's key columns.
const QLatin1String kAllLines("TODAS_LINHAS");
const QLatin1String kColumn("COLUNA");
const QLatin1String kLinePrefix("LINHA_");

// Finds the run query whose name is kind.query among the four listed. Any other name throws
// logic_error, so only these queries can have details.
const db::Query& statementQuery(const StatementQueries& run, const LineKind& kind) {
  const std::pair<const char*, const db::Query*> queries[] = {
      {"Qr_Relatorio", &run.relatorio},
      {"Qr_Recebimentos", &run.recebimentos},
      {"Qr_Pagamento", &run.pagamento},
      {"Qr_DespesaContabil", &run.despesaContabil},
  };
  for (const auto& [name, query] : queries)
    if (qstrcmp(kind.query, name) == 0) return *query;
  throw std::logic_error(std::string("consulta sem detalhe: ") + kind.query);
}

// The statement's own parameters by name, as the run left them; the detail's own ones
// for `line`, or for every line of the kind when it is null.
void bindParameters(const StatementQueries& run, const LineKind& kind, const DetailLine* line,
                    db::Params& params) {
  const db::Params& statement = statementQuery(run, kind).Params();
  for (int i = 0; i < params.Count(); ++i) {
    db::Param& param = params[i];
    const QString name = param.Name().toUpper();
    // TODAS_LINHAS is 1 when no line is given (every line of the kind) and 0 for a single line.
    if (name == kAllLines) {
      param.SetAsInteger(line ? 0 : 1);
    } else if (name == kColumn) {
      param.SetAsString(QLatin1String(kind.column));
    } else if (name.startsWith(kLinePrefix)) {
      // Each LINHA_ parameter is first set to a null Float, so it stays null without a line or
      // when the line's match has no column of that name. For example, LINHA_CONTA takes the value
      // matched to column "CONTA". Names are upper-cased before comparing, so match columns must
      // be upper case to bind.
      param.SetTypedValue(db::FieldType::Float, std::monostate());
      if (!line) continue;
      const QString column = name.mid(kLinePrefix.size());
      for (const auto& [matched, value] : line->match)
        if (matched == column) param.SetTypedValue(db::FieldType::Float, value);
    } else if (const db::Param* same = statement.FindParam(name)) {
      param.SetTypedValue(same->DataType(), same->Value());
    } else {
      throw std::logic_error(QStringLiteral("o parâmetro :%1 do detalhe %2 não é de %3")
                                 .arg(param.Name(), QLatin1String(kind.statement), QLatin1String(kind.query))
                                 .toStdString());
    }
  }
}

bool sameKey(const db::Value& a, const db::Value& b) {
  // Two nulls match each other. Otherwise both values must hold doubles of the same value.
  if (db::isNull(a) || db::isNull(b)) return db::isNull(a) && db::isNull(b);
  const double* x = std::get_if<double>(&a);
  const double* y = std::get_if<double>(&b);
  return x && y && *x == *y;
}

// Builds the error text for a stray row. match[k] names the column whose value sits at
// keyColumns[k]; for example, CONTA with 311.0 gives "CONTA 311", and a non-number gives "nulo".
QString keyText(const std::vector<std::pair<QString, db::Value>>& match, const std::vector<db::Value>& row,
                const std::vector<int>& keyColumns) {
  QStringList parts;
  for (size_t k = 0; k < match.size(); ++k) {
    const db::Value& value = row[keyColumns[k]];
    const double* number = std::get_if<double>(&value);
    parts << QStringLiteral("%1 %2").arg(match[k].first,
                                         number ? QString::number(*number, 'f', 0) : QStringLiteral("nulo"));
  }
  return parts.join(QStringLiteral(", "));
}

// Reads the detail statement of `kind` for `lines` (all the run's lines of the kind, or one
// with `single`) and hands each document to its line.
void writeKind(const StatementQueries& run, const LineKind& kind, const std::vector<const DetailLine*>& lines,
               bool single, DocumentSink& sink) {
  const QString sql = DetailStatementText(QLatin1String(kind.statement));
  db::Params params;
  // Every parameter the SQL names is created, then bound; binding throws on a name it cannot
  // place.
  for (const QString& name : db::ParseSqlParamNames(sql)) params.CreateParam(name);
  bindParameters(run, kind, single ? lines.front() : nullptr, params);
  // Opened on the statement query's own database, so it sees the lists the run left on that
  // connection.
  db::RowStream rows(statementQuery(run, kind).DatabaseName(), sql, params);

  // A column the kind expects but the statement lacks throws logic_error before any row is read.
  const auto columnOf = [&](const QString& name) {
    const int index = rows.ColumnIndex(name);
    if (index < 0)
      throw std::logic_error(QStringLiteral("o detalhe %1 não tem a coluna %2")
                                 .arg(QLatin1String(kind.statement), name)
                                 .toStdString());
    return index;
  };
  std::vector<int> fieldColumns;
  for (const DocumentField& field : kind.fields)
    fieldColumns.push_back(columnOf(QLatin1String(field.column)));
  const int amountColumn = columnOf(QLatin1String(kAmountColumn));
  std::vector<int> keyColumns;
  // The key columns come from the first line. Every line of the kind must carry the same match
  // columns in the same order, because belongs compares line.match[k] with keyColumns[k].
  if (!lines.empty())
    for (const auto& [column, value] : lines.front()->match) keyColumns.push_back(columnOf(column));

  const auto belongs = [&](const DetailLine& line) {
    for (size_t k = 0; k < keyColumns.size(); ++k)
      if (!sameKey(rows.Row()[keyColumns[k]], line.match[k].second)) return false;
    return true;
  };

  size_t current = 0;
  double total = 0;
  qint64 count = 0;
  // Closes the current line even when it had no documents (total 0, count 0), resets the sums,
  // then opens the next line if there is one.
  const auto endLine = [&] {
    sink.EndLine(total, count);
    total = 0;
    count = 0;
    if (++current < lines.size()) sink.BeginLine(*lines[current]);
  };
  if (!lines.empty()) sink.BeginLine(*lines.front());
  std::vector<db::Value> fields(fieldColumns.size());
  while (rows.Next()) {
    while (current < lines.size() && !belongs(*lines[current])) endLine();
    // Also reached at the first row when the kind has no lines, so a kind without lines must
    // return no rows.
    if (current == lines.size()) {
      throw std::runtime_error(
          QStringLiteral("O detalhe %1 trouxe um documento (%2) que não pertence a nenhuma linha de %3.")
              .arg(QLatin1String(kind.statement),
                   lines.empty() ? QStringLiteral("sem linha")
                                 : keyText(lines.front()->match, rows.Row(), keyColumns),
                   QLatin1String(kind.query))
              .toStdString());
    }
    for (size_t f = 0; f < fieldColumns.size(); ++f) fields[f] = rows.Row()[fieldColumns[f]];
    // An amount that is null or not a double counts as 0 in the document and in the total.
    const double* amount = std::get_if<double>(&rows.Row()[amountColumn]);
    const double value = amount ? *amount : 0;
    sink.Document(fields, value);
    total += value;
    ++count;
  }
  while (current < lines.size()) endLine();
}

}  // namespace

void WriteAllDocuments(const StatementQueries& run, const std::vector<DetailLine>& lines,
                       DocumentSink& sink) {
  for (const LineKind& kind : LineKinds()) {
    std::vector<const DetailLine*> ofKind;
    for (const DetailLine& line : lines)
      if (line.kind == &kind) ofKind.push_back(&line);
    // A kind with one figure: its statement answers for that line alone.
    const bool single = kind.identity == LineIdentity::Single;
    // A Single kind needs exactly one line, whose key narrows its statement. Other kinds run even
    // with no lines.
    if (single && ofKind.size() != 1) throw std::logic_error("linha única ausente ou repetida");
    writeKind(run, kind, ofKind, single, sink);
  }
}

void WriteLineDocuments(const StatementQueries& run, const DetailLine& line, DocumentSink& sink) {
  // Always run as single, so the statement is bound to this line's key alone, whatever the kind's
  // identity.
  writeKind(run, *line.kind, {&line}, true, sink);
}

void PrepareLineQuery(const StatementQueries& run, const DetailLine& line, db::Query& query) {
  // Closed first so the database, SQL and parameters can change; the query is left unopened.
  query.Close();
  query.SetDatabaseName(statementQuery(run, *line.kind).DatabaseName());
  query.SQL().SetText(DetailStatementText(QLatin1String(line.kind->statement)));
  bindParameters(run, *line.kind, &line, query.Params());
}

}  // namespace income_statement::details
