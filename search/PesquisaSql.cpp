/*
 * Builds and rewrites the search statement kept in SqlLines. MontaConsulta writes the wrapped
 * statement and the two marker lines. SubstituiWhere and SubstituiOrderBy find those markers with
 * LinhaDoMarcador and replace only their own section, so a search keeps the order and a title
 * click keeps the filter. LinhaWhere joins a quoted column expression to a Predicado literal.
 * After a search, ConfirmaLinhaUnica uses ContaLinhas to confirm, stay or abort, and
 * CampoNaPosicao reads a result field by its 1-based position.
 */
#include "search/PesquisaSql.h"

#include "forms/C_Consult_Form5.h"
#include "platform/sys/TextCase.h"
#include "platform/ui/Exceptions.h"

#include <stdexcept>

namespace pesquisa {

namespace {

const QLatin1String kWhereMarker(TF_Consult_Form5::kWhereMarker);
const QLatin1String kOrderByMarker(TF_Consult_Form5::kOrderByMarker);

// Inner double quotes are doubled, so a name like a"b becomes "a""b" and cannot close the
// identifier early.
QString quoted(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

// Changes of the lines reach the query once, at the end.
class UpdateBlock {
 public:
  // EndUpdate runs in the destructor, so the lines are released even when a step in between
  // throws.
  explicit UpdateBlock(db::SqlLines& sql) : sql_(sql) { sql_.BeginUpdate(); }
  ~UpdateBlock() { sql_.EndUpdate(); }
  UpdateBlock(const UpdateBlock&) = delete;
  UpdateBlock& operator=(const UpdateBlock&) = delete;

 private:
  db::SqlLines& sql_;
};

}  // namespace

Envoltorio EnvoltorioSimples() { return {QStringLiteral("SELECT * FROM ("), QStringLiteral(")")}; }

void MontaConsulta(db::SqlLines& sql, const QString& statement, const QString& orderField,
                   const Envoltorio& envoltorio) {
  const UpdateBlock block(sql);
  sql.Clear();
  sql.Add(envoltorio.abre);
  sql.Add(statement);
  sql.Add(envoltorio.fecha);
  sql.Add(kWhereMarker);
  sql.Add(kOrderByMarker);
  // The field is trimmed and put inside double quotes, but its own quotes are not doubled here.
  if (!orderField.isEmpty()) sql.Add(QStringLiteral("ORDER BY \"") + orderField.trimmed() + QLatin1Char('"'));
}

int LinhaDoMarcador(const db::SqlLines& sql, const QString& marker) {
  // Walks backwards, so the last matching line wins.
  for (int i = sql.Count() - 1; i >= 0; --i) {
    if (sql[i] == marker) return i;
  }
  return -1;
}

QString Predicado(const QString& operador, const QString& valor) {
  QString value = valor.trimmed();
  const bool like = operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
                    operador == QLatin1String("Finalizado");
  // A LIKE pattern would read % and _ as wildcards: escaped, they stand for themselves.
  const bool escaped = like && (value.contains(QLatin1Char('%')) || value.contains(QLatin1Char('_')));
  if (escaped) {
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    value.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  }
  // Quotes are doubled after the LIKE escapes: O'Neil becomes 'O''Neil', so the word stays one
  // literal.
  value.replace(QLatin1Char('\''), QStringLiteral("''"));
  const QString escape = escaped ? QStringLiteral("ESCAPE '\\' ") : QString();
  if (operador == QLatin1String("Contendo"))
    return QStringLiteral("LIKE '%") + value + QStringLiteral("%' ") + escape;
  if (operador == QLatin1String("Iniciado"))
    return QStringLiteral("LIKE '") + value + QStringLiteral("%' ") + escape;
  if (operador == QLatin1String("Finalizado"))
    return QStringLiteral("LIKE '%") + value + QStringLiteral("' ") + escape;
  // Any other operator item is written as it stands, e.g. "=" with 5 gives = '5'.
  return operador + QStringLiteral(" '") + value + QStringLiteral("' ");
}

QString LinhaWhere(const QString& coluna, const QString& operador, const QString& palavra, ModoCaixa modo) {
  QString valor;
  QString expressao;
  switch (modo) {
    case ModoCaixa::Maiusculas:
      valor = sys::UpperCase(palavra);
      expressao = QStringLiteral("Upper(") + quoted(coluna) + QLatin1Char(')');
      break;
    case ModoCaixa::Minusculas:
      valor = sys::LowerCase(palavra);
      expressao = QStringLiteral("Lower(") + quoted(coluna) + QLatin1Char(')');
      break;
    case ModoCaixa::Identico:
      valor = palavra;
      expressao = quoted(coluna);
      break;
  }
  // Example: NOME, "Contendo", "ana", Maiusculas gives WHERE Upper("NOME") LIKE '%ANA%'.
  return QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + Predicado(operador, valor);
}

void SubstituiWhere(db::SqlLines& sql, const QString& linhaWhere) {
  const int where = LinhaDoMarcador(sql, kWhereMarker);
  const int orderBy = LinhaDoMarcador(sql, kOrderByMarker);
  // Also covers a missing ORDER BY marker: -1 is below any found WHERE index.
  if (where < 0 || orderBy < where) {
    throw std::logic_error(
        "A consulta da pesquisa perdeu as linhas de marcação da cláusula WHERE e ORDER BY");
  }
  const UpdateBlock block(sql);
  // Deleting orderBy - where times at the same index removes the WHERE marker and the old WHERE
  // line. The ORDER BY marker slides down to where, and the two inserts go in front of it.
  // Example: W at 3, old line at 4, O at 5 gives two deletes, then W at 3, the new line at 4 and O
  // back at 5.
  for (int i = where; i < orderBy; ++i) sql.Delete(where);
  sql.Insert(where, kWhereMarker);
  sql.Insert(where + 1, linhaWhere);
}

void SubstituiOrderBy(db::SqlLines& sql, const QString& fieldName) {
  // Without the marker, the line count is passed, so the ORDER BY section is appended at the end.
  const UpdateBlock block(sql);
  const int orderBy = LinhaDoMarcador(sql, kOrderByMarker);
  TF_Consult_Form5::SubstituiOrdenacao(sql, orderBy < 0 ? sql.Count() : orderBy, fieldName);
}

void ConfirmaLinhaUnica(db::Query& query, const std::function<void()>& confirma) {
  switch (ContaLinhas(query)) {
    case Linhas::Nenhuma:
      break;
    case Linhas::Uma:
      confirma();
      break;
    case Linhas::Varias:
      // The silent abort leaves the rest of the calling handler unrun.
      ui::Abort();
  }
}

Linhas ContaLinhas(db::Query& query) {
  // An empty result returns without moving the query.
  if (query.IsEmpty()) return Linhas::Nenhuma;
  query.First();
  int rows = 0;
  while (!query.Eof()) {
    ++rows;
    // Stops at the second row, so a large result is not walked in full.
    if (rows == 2) {
      query.First();
      return Linhas::Varias;
    }
    query.Next();
  }
  return Linhas::Uma;
}

QStringList NomesDosCampos(const db::Query& query) { return query.Fields().FieldNames(); }

int PosicaoRowId(const QStringList& names) {
  for (int i = names.size() - 1; i >= 0; --i) {
    // Compared in upper case, so rowid or RowId match too.
    if (names[i].toUpper() == QLatin1String("ROWID")) return i;
  }
  return -1;
}

db::Field& CampoNaPosicao(const db::Query& query, int position) {
  // Position 0, or 4 on a three-field result, throws with both numbers in the message.
  if (position < 1 || position > query.FieldCount()) {
    throw ui::EInvalidOperation(
        QStringLiteral("A pesquisa não tem o campo de número %1 (a consulta tem %2 campos)")
            .arg(position)
            .arg(query.FieldCount()));
  }
  return query.Fields()[position - 1];
}

}  // namespace pesquisa
