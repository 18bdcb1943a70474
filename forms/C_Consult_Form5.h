#pragma once
// TF_Consult_Form5: the base of consultation windows. Its tool bar adds search, details,
// print and chart buttons (only search has a handler here; the others are for derived
// windows) and it sorts a data grid's query by a clicked column title (CliqueTitulo).
#include "forms/C_Form5.h"
#include "platform/db/SqlLines.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

class TF_Consult_Form5 : public TF_Single_Form5 {
  Q_OBJECT
 public:
  // The marker lines of a query's text: where its own text ends and its sort starts.
  static constexpr char kWhereMarker[] = "/* Clausula WHERE */";
  static constexpr char kOrderByMarker[] = "/* Clausula ORDER BY */";

  TF_Consult_Form5();

  // Takes the focus from the focused control, so that a pending edit is finished and
  // its exit handler runs before a derived window's search.
  virtual void B_LocalizaClick(ui::TObject* Sender);
  // A title-click handler for a data grid over a query: sorts the query by the clicked
  // column. The query text keeps one WHERE marker line (added on the first click, where
  // the query's own text ends) and at most one sort block at its end, replaced on each
  // click. SQL-wait cursor meanwhile; the default cursor comes back also on an error.
  // A grid without a query -> EInvalidOperation. A description binds it by name to a
  // grid's OnTitleClick.
  virtual void CliqueTitulo(ui::TColumn& Column);
  // The sort block's rewrite, shared with the search dialogs: drops line `sortBlock`
  // and every line after it, then appends the ORDER BY marker line and
  // 'ORDER BY "field"' (a double quote inside the name doubled). The query reruns
  // when its owner opens it.
  static void SubstituiOrdenacao(db::SqlLines& sql, int sortBlock, const QString& fieldName);

  ui::TToolButton* ToolButton1 = nullptr;
  ui::TSpeedButton* B_Localiza = nullptr;
  ui::TSpeedButton* b_detalhe = nullptr;
  ui::TSpeedButton* b_imprime = nullptr;
  ui::TSpeedButton* b_grafico = nullptr;
  ui::TPrintDialog* PrintDialog1 = nullptr;
};
