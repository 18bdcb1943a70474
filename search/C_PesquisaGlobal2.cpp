/*
 * Implements the earlier search dialog on top of TF_PesquisaBase, handing it this class's own
 * Query and DataSource1. Open builds and opens the statement, prepares the panel and shows the
 * form. The search button and the grid's Enter key add this variant's few behaviours.
 */
#include "search/C_PesquisaGlobal2.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Screen.h"

#include <QScopeGuard>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2() : TF_PesquisaBase(Query, DataSource1) {
  SetName(QStringLiteral("F_PesquisaGlobal2"));
  AddDescription(QStringLiteral(":/search/C_PesquisaGlobal2.json"));
  RegisterHandler(QStringLiteral("B_PesquisaClick"), &TF_PesquisaGlobal2::B_PesquisaClick);
  RegisterHandler(QStringLiteral("DBGrid1KeyDown"), &TF_PesquisaGlobal2::DBGrid1KeyDown);
  DeclareComponent(B_Pesquisa, QStringLiteral("B_Pesquisa"));
}

sys::Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style) {
  // Closes the query on every way out, including cancel and exceptions.
  const auto closeQuery = qScopeGuard([this] { Query.Close(); });
  // The empty order field leaves the statement with no initial ordering.
  AbreConsulta(SQL, QString());
  PreparaPainel(Style == pgWordSearch, DefaultField, DefaultOperator, false);
  if (ShowModal() != ui::mrOk) return sys::Variant::Null();
  return db::VariantOf(pesquisa::CampoNaPosicao(Query, ResultField));
}

void TF_PesquisaGlobal2::B_PesquisaClick(ui::TObject*) {
  const ui::CursorGuard cursor(ui::crHourGlass, ui::crDefault);
  Pesquisa();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(ui::TObject*, ui::Word& Key, ui::TShiftState) {
  if (Key == ui::VK_RETURN) B_OK->Click();
}

void TF_PesquisaGlobal2::FormShow(ui::TObject*) {
  // The CanFocus check skips the focus call when the word box cannot take it.
  if (Word_Search->CanFocus()) Word_Search->SetFocus();
}
