#pragma once
// TF_PesquisaGlobal, the oldest single-selection search dialog, with its own contract:
// the caller puts the statement into the dialog's Query itself (with a string parameter
// WordSearch as the pattern of a LIKE when the search panel is wanted), sets
// ResultField and WordSearch and calls Open; GetResults then gives any field of the row
// confirmed. A title click toggles the order by that column between ascending and
// descending (OrdenaGrid). The module's one instance, F_PesquisaGlobal, is created at
// library load and reused.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/sys/Variant.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ChoiceCtrls.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <vector>

class TF_PesquisaGlobal : public ui::TForm {
  Q_OBJECT
 public:
  TF_PesquisaGlobal();

  // Shows the dialog. Confirmed: the value of field ResultField (1-based) of the current
  // row, and every field of that row kept for GetResults; otherwise Null, and
  // GetResults keeps the row of the last confirmed use. The query is closed afterwards.
  sys::Variant Open();
  // Field `index` (1-based) of the row last confirmed.
  sys::Variant GetResults(int index) const;

  // Enables the search menu item by WordSearch, clears the word box, shows the search
  // panel and gives WordSearch the empty word's pattern (or hides the panel), then
  // reopens the query.
  virtual void FormShow(ui::TObject* Sender);
  // The pattern of the word box (upper-cased, trimmed) by the search mode into the
  // parameter WordSearch, and the query reopened.
  virtual void B_PesquisaClick(ui::TObject* Sender);
  virtual void B_OKClick(ui::TObject* Sender);
  virtual void B_CancelaClick(ui::TObject* Sender);
  virtual void DBGrid1DblClick(ui::TObject* Sender);
  virtual void DBGrid1TitleClick(ui::TColumn& Column);
  // Press B_Pesquisa; Pesquisar2Click then focuses the grid.
  virtual void Pesquisar1Click(ui::TObject* Sender);
  virtual void Pesquisar2Click(ui::TObject* Sender);
  virtual void OK1Click(ui::TObject* Sender);
  virtual void Cancela1Click(ui::TObject* Sender);

  int ResultField = 0;
  bool WordSearch = false;
  ui::TForm* TableForm = nullptr;

  db::Query Query{QStringLiteral("Data_Base")};
  db::DataSource DataSource1{&Query};
  ui::TSpeedButton* B_OK = nullptr;
  ui::TSpeedButton* B_Cancela = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TRadioButton* RadioButton1 = nullptr;  // "Conteúdo"
  ui::TRadioButton* RadioButton2 = nullptr;  // "Iniciado por"
  ui::TRadioButton* RadioButton3 = nullptr;  // "Finalizado por"
  ui::TEdit* Word_Search = nullptr;
  ui::TSpeedButton* B_Pesquisa = nullptr;
  ui::TDBGrid* DBGrid1 = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  ui::TMenuItem* Pesquisar1 = nullptr;
  ui::TPopupMenu* PopupMenu2 = nullptr;

 private:
  void atribuiPadrao();

  std::vector<sys::Variant> Results;
};

// Re-sorts the query behind `Grid` by `Column`, rewriting its whole text: the first
// click on a column orders ascending, the next descending, and so on; a click on
// another column starts at ascending. The query's parameters survive. A text the
// server refuses shows "Erro no filtro!", puts the previous text back, reopens it and
// ends with the silent abort. A grid without a query: nothing happens.
void OrdenaGrid(ui::TDBGrid& Grid, ui::TColumn& Column);

// The module's one instance (owned by the module's application object), or null.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
