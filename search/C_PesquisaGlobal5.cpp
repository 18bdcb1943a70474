/*
 * Implements the main single-selection search dialog over TF_PesquisaBase, passing it this class's
 * Query and DataSource1. Open wraps and opens the caller's statement, prepares the panel and shows
 * the form. B_Localiza runs the search and then the single-row check. QueryAfterOpen runs after
 * every open, so the ROWID column stays hidden across searches.
 */
#include "search/C_PesquisaGlobal5.h"

#include "platform/ui/Exceptions.h"
#include "platform/ui/Screen.h"

#include <QScopeGuard>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5() : TF_PesquisaBase(Query, DataSource1) {
  SetName(QStringLiteral("F_PesquisaGlobal5"));
  AddDescription(QStringLiteral(":/search/C_PesquisaGlobal5.json"));
  RegisterHandler(QStringLiteral("B_LocalizaClick"), &TF_PesquisaGlobal5::B_LocalizaClick);
  DeclareComponent(ToolButton1, QStringLiteral("ToolButton1"));
  DeclareComponent(B_Localiza, QStringLiteral("B_Localiza"));
  // Hooked once here, so it runs on the first open in Open and again on each reopen after a
  // search.
  Query.AfterOpen = [this](db::Query& DataSet) { QueryAfterOpen(DataSet); };
}

sys::Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style, const QString& OrderField) {
  const auto closeQuery = qScopeGuard([this] { Query.Close(); });
  AbreConsulta(SQL, OrderField);
  PreparaPainel(Style == pgWordSearch, DefaultField, DefaultOperator, true);
  // Tag records the style: 1 with the search panel, 0 without.
  SetTag(Style == pgWordSearch ? 1 : 0);
  if (ShowModal() != ui::mrOk) return sys::Variant::Null();
  return db::VariantOf(pesquisa::CampoNaPosicao(Query, ResultField));
}

void TF_PesquisaGlobal5::B_LocalizaClick(ui::TObject*) {
  const ui::CursorGuard cursor(ui::crHourGlass, ui::crDefault);
  Pesquisa();
  pesquisa::ConfirmaLinhaUnica(Query, [this] { B_OK->Click(); });
}

void TF_PesquisaGlobal5::QueryAfterOpen(db::Query&) {
  for (int i = 0; i < DBGrid1->Columns().Count(); ++i) {
    ui::TColumn& column = DBGrid1->Columns()[i];
    // The comparison is upper-cased, so rowid and RowId columns are hidden too.
    if (column.FieldName().toUpper() == QLatin1String("ROWID")) column.SetVisible(false);
  }
}

void TF_PesquisaGlobal5::FormShow(ui::TObject*) { FocoPeloPainel(); }
