/*
 * Runs the multiple-selection search dialog. PesquisaMultiplaSelecao creates the form, keeps it in
 * F_PesquisaMultiplaSelecao5 for the call and calls Open. Open wraps and opens the statement,
 * prepares the search panel, shows the window modally and, on OK, reads the keys through the
 * grid's bookmarks. B_LocalizaClick searches and, when exactly one row is found, selects it and
 * presses OK. The query is closed and the form released on every way out, including an exception.
 */
#include "search/C_PesquisaMultiplaSelecao5.h"

#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Screen.h"

#include <QPointer>
#include <QScopeGuard>

TF_PesquisaMultiplaSelecao5* F_PesquisaMultiplaSelecao5 = nullptr;

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5() : TF_PesquisaBase(QueryConsulta, DataSource1) {
  SetName(QStringLiteral("F_PesquisaMultiplaSelecao5"));
  AddDescription(QStringLiteral(":/search/C_PesquisaMultiplaSelecao5.json"));
  RegisterHandler(QStringLiteral("B_LocalizaClick"), &TF_PesquisaMultiplaSelecao5::B_LocalizaClick);
  RegisterHandler(QStringLiteral("B_SelecionarTudoClick"),
                  &TF_PesquisaMultiplaSelecao5::B_SelecionarTudoClick);
  DeclareComponent(B_SelecionarTudo, QStringLiteral("B_SelecionarTudo"));
  DeclareComponent(ToolButton1, QStringLiteral("ToolButton1"));
  DeclareComponent(B_Localiza, QStringLiteral("B_Localiza"));
}

std::unique_ptr<QStringList> TF_PesquisaMultiplaSelecao5::Open(const QString& SQL, int ResultField,
                                                               int DefaultField, int DefaultOperator,
                                                               pgStyleMultiplaSelecao Style,
                                                               const QString& OrderField) {
  // Declared first, so the query closes after the keys are read, also when AbreConsulta or a key
  // lookup throws.
  const auto closeQuery = qScopeGuard([this] { QueryConsulta.Close(); });
  AbreConsulta(SQL, OrderField);
  PreparaPainel(Style == pgWordSearchMultiplaSelecao, DefaultField, DefaultOperator, true);
  SetTag(Style == pgWordSearchMultiplaSelecao ? 1 : 0);
  if (ShowModal() != ui::mrOk) return nullptr;
  auto keys = std::make_unique<QStringList>();
  ui::TBookmarkList& selected = DBGrid1->SelectedRows();
  // With one selected row the current row is read without a bookmark jump; with none the loop
  // below does not run and the list stays empty.
  if (selected.Count() == 1) {
    // A ResultField outside the result throws EInvalidOperation from CampoNaPosicao; the guard
    // still closes the query.
    keys->append(pesquisa::CampoNaPosicao(QueryConsulta, ResultField).AsString());
  } else {
    for (int i = 0; i < selected.Count(); ++i) {
      // Each bookmark moves the query to its row before the key is read, so the keys follow the
      // bookmark list's order.
      QueryConsulta.GotoBookmark(selected[i]);
      keys->append(pesquisa::CampoNaPosicao(QueryConsulta, ResultField).AsString());
    }
  }
  return keys;
}

void TF_PesquisaMultiplaSelecao5::B_LocalizaClick(ui::TObject*) {
  // Hourglass while searching; the default cursor comes back on leaving, also after the abort of
  // several rows.
  const ui::CursorGuard cursor(ui::crHourGlass, ui::crDefault);
  Pesquisa();
  // The one row found is selected, so that it is the row returned.
  pesquisa::ConfirmaLinhaUnica(QueryConsulta, [this] {
    DBGrid1->SelectedRows().SetCurrentRowSelected(true);
    B_OK->Click();
  });
}

void TF_PesquisaMultiplaSelecao5::B_SelecionarTudoClick(ui::TObject*) {
  // From the first row, marking as it goes; the loop stops at Eof.
  QueryConsulta.First();
  while (!QueryConsulta.Eof()) {
    DBGrid1->SelectedRows().SetCurrentRowSelected(true);
    QueryConsulta.Next();
  }
}

void TF_PesquisaMultiplaSelecao5::FormShow(ui::TObject*) { FocoPeloPainel(); }

std::unique_ptr<QStringList> PesquisaMultiplaSelecao(ui::TApplication& application, const QString& SQL,
                                                     int ResultField, int DefaultField, int DefaultOperator,
                                                     pgStyleMultiplaSelecao Style,
                                                     const QString& OrderField) {
  application.CreateForm(F_PesquisaMultiplaSelecao5);
  // A QPointer turns null if the form is destroyed during the call, so the guard never releases a
  // deleted form.
  const QPointer<TF_PesquisaMultiplaSelecao5> dialog(F_PesquisaMultiplaSelecao5);
  const auto release = qScopeGuard([&dialog] {
    // Clears the global only while it still names this call's dialog.
    if (F_PesquisaMultiplaSelecao5 == dialog.data()) F_PesquisaMultiplaSelecao5 = nullptr;
    if (dialog) dialog->Release();
  });
  return dialog->Open(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}
