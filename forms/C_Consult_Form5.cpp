/*
 * Sorts the query behind a data grid by a clicked column title. It does this by rewriting a block
 * of marker lines at the end of the query's SQL text and then reopening the query. CliqueTitulo
 * finds or creates that block and SubstituiOrdenacao rewrites it, so repeated clicks replace the
 * sort instead of stacking ORDER BY clauses.
 */
#include "forms/C_Consult_Form5.h"

#include "platform/db/Query.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Screen.h"

TF_Consult_Form5::TF_Consult_Form5() {
  AddDescription(QStringLiteral(":/forms/C_Consult_Form5.json"));
  RegisterHandler(QStringLiteral("B_LocalizaClick"), &TF_Consult_Form5::B_LocalizaClick);
  RegisterHandler(QStringLiteral("CliqueTitulo"), &TF_Consult_Form5::CliqueTitulo);
  DeclareComponent(ToolButton1, QStringLiteral("ToolButton1"));
  DeclareComponent(B_Localiza, QStringLiteral("B_Localiza"));
  DeclareComponent(b_detalhe, QStringLiteral("b_detalhe"));
  DeclareComponent(b_imprime, QStringLiteral("b_imprime"));
  DeclareComponent(b_grafico, QStringLiteral("b_grafico"));
  DeclareComponent(PrintDialog1, QStringLiteral("PrintDialog1"));
}

void TF_Consult_Form5::B_LocalizaClick(ui::TObject*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(ui::TColumn& Column) {
  const ui::CursorGuard cursor(ui::crSQLWait, ui::crDefault);
  const QString fieldName = Column.FieldName();
  db::Query* query = Column.Grid().DataSet();
  if (!query) {
    throw ui::EInvalidOperation(
        QStringLiteral("A grade '%1' não está ligada a uma consulta").arg(Column.Grid().Name()));
  }
  db::SqlLines& sql = query->SQL();
  // The first line never counts as a marker: the query's own text starts there.
  int sortBlock = 0;
  for (int i = 0; i < sql.Count(); ++i) {
    if (sql[i].contains(QLatin1String(kOrderByMarker))) sortBlock = i;
  }
  if (sortBlock == 0) {
    sql.Add(QLatin1String(kWhereMarker));
    sortBlock = sql.Count();
  }
  SubstituiOrdenacao(sql, sortBlock, fieldName);
  // Changing the text has closed the query: it runs again in the new order.
  query->Open();
}

void TF_Consult_Form5::SubstituiOrdenacao(db::SqlLines& sql, int sortBlock, const QString& fieldName) {
  while (sql.Count() > sortBlock) sql.Delete(sql.Count() - 1);
  sql.Add(QLatin1String(kOrderByMarker));
  sql.Add(QStringLiteral("ORDER BY \"%1\"")
              .arg(QString(fieldName).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
}
