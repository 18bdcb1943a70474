#pragma once
// What the single-selection search dialogs TF_PesquisaGlobal5 and TF_PesquisaGlobal2
// and the multiple-selection dialog TF_PesquisaMultiplaSelecao5 have in common: the
// tool bar with OK and Cancela, the search panel (search column, operator, word, case
// mode), the grid over the dialog's query, the two popup menus, and the statement's
// wrapping, search and title-click ordering (PesquisaSql.h). Each dialog keeps its own
// query, search button, description and the points where it differs.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ChoiceCtrls.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "search/PesquisaSql.h"

// Makes the search dialogs' descriptions readable: the library creates its dialogs
// before the static initialisers of its resources may have run.
void RegistraRecursosDaPesquisa();

class TF_PesquisaBase : public ui::TForm {
  Q_OBJECT
 public:
  // The comparison part of a search's WHERE line (pesquisa::Predicado).
  QString Predicado(const QString& operador, const QString& valor) const;

  // OK and cancel: the modal result.
  virtual void B_OKClick(ui::TObject* Sender);
  virtual void B_CancelaClick(ui::TObject* Sender);
  // Press B_OK / B_Cancela.
  virtual void DBGrid1DblClick(ui::TObject* Sender);
  virtual void OK1Click(ui::TObject* Sender);
  virtual void Cancela1Click(ui::TObject* Sender);
  // Press the search button.
  virtual void Pesquisar1Click(ui::TObject* Sender);
  // Press the search button, then focus the grid (not reached when the search ended
  // with the silent abort).
  virtual void Localizar1Click(ui::TObject* Sender);
  // Enter presses the search button.
  virtual void Word_SearchKeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
  // The search button enabled only while the word box is not empty.
  virtual void Word_SearchChange(ui::TObject* Sender);
  // Orders the query by the clicked column; the WHERE section stays.
  virtual void DBGrid1TitleClick(ui::TColumn& Column);
  virtual void FormShow(ui::TObject* Sender) = 0;

  ui::TPanel* Panel_ToolBar = nullptr;
  ui::TToolBar* ToolBar1 = nullptr;
  ui::TSpeedButton* B_OK = nullptr;
  ui::TSpeedButton* B_Cancela = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TComboBox* ComboBox1 = nullptr;
  ui::TComboBox* ComboBox2 = nullptr;
  ui::TEdit* Word_Search = nullptr;
  ui::TRadioButton* RadioMaiuscula = nullptr;
  ui::TRadioButton* RadioMinuscula = nullptr;
  ui::TRadioButton* RadioIdentico = nullptr;
  ui::TDBGrid* DBGrid1 = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  ui::TMenuItem* Pesquisar1 = nullptr;
  ui::TMenuItem* OK1 = nullptr;
  ui::TMenuItem* Cancela1 = nullptr;
  ui::TPopupMenu* PopupMenu2 = nullptr;
  ui::TMenuItem* Localizar1 = nullptr;

  // Declared as on the older dialog; Open takes its settings as arguments and nothing
  // reads these.
  int ResultField = 0;
  bool WordSearch = false;
  ui::TForm* TableForm = nullptr;

 protected:
  // `consulta` is the derived dialog's query (a member constructed after this base:
  // only kept here). `dados` its data source, named "DataSource1" in the descriptions.
  TF_PesquisaBase(db::Query& consulta, db::DataSource& dados);

  // The button a search gesture presses: B_Localiza or B_Pesquisa.
  virtual ui::TSpeedButton& BotaoPesquisa() const = 0;

  // Steps of Open: the statement wrapped and opened (an error reaches the caller).
  void AbreConsulta(const QString& sql, const QString& orderField);
  // With `comPainel`: shows the search button and the panel, enables the search menu
  // item and fills the search column list from the result (the last ROWID entry removed
  // when asked) with entry `defaultField` selected (counted before the removal), and
  // the operator item `defaultOperator`; a position outside its list selects nothing.
  // Without: hides the two and disables the item.
  void PreparaPainel(bool comPainel, int defaultField, int defaultOperator, bool semRowId);
  // FormShow by the search-panel flag (Tag): 1 focuses the word box and selects its
  // text, otherwise the grid takes the focus.
  void FocoPeloPainel();
  // The search without its ending: the WHERE section rewritten from the panel and the
  // query opened. The caller holds the hourglass.
  void Pesquisa();
  // The case mode the radio buttons show.
  pesquisa::ModoCaixa ModoCaixa() const;

  db::Query& consulta_;
};
