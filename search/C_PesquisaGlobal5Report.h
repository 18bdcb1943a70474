#pragma once
// TF_PesquisaGlobal5Report, the search dialog of report parameter forms. Like
// TF_PesquisaGlobal5 it wraps a caller's statement, searches it by a column and a word
// (PesquisaSql.h) and returns the key of the row chosen; besides, it can let the user
// mark several rows with check boxes and return all their keys, and filter the rows by
// a status column ("Ativos" / "Inativos"), painting inactive rows in red. The call's
// settings go into `parametrosPesquisa`, which is reset after every use, so a caller
// sets them again for each call. The module's one instance, F_PesquisaGlobal5Report,
// is created at library load and reused: the search word, the case mode and the states
// of the two status boxes carry over from one use to the next.
//
// The statement's layout: with marking the first column is the mark column "SEL" (0,
// or 1 for a row marked from the start); a status column (1 = active) is the last one.
// The grid has eleven columns: 0 the mark column, 1 to 9 data, 10 the hidden status
// column. Without marking the statement's columns go to grid columns 1 onwards, with
// marking to 0 onwards; a statement with more columns than the grid cannot be shown.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ChoiceCtrls.h"
#include "platform/ui/Containers.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/PesquisaSql.h"

#include <QStringList>
#include <memory>

// The settings of one call; the values given here are the reset values.
struct TParametrosPesquisa {
  // The caller's select statement.
  QString Sql;
  // The field whose value is returned: without marking 1-based over the statement's
  // columns; with marking counted from 0 over all of them (1 is the first column after
  // the mark column).
  int ResultField = 1;
  // 1-based entry of the search column list (the list without the status and mark
  // columns) and of the operator list (3 is "Contendo") selected at the start.
  int DefaultField = 2;
  int DefaultOperator = 3;
  // The status column's name, in upper case (1 = active); empty: "ATIVO" when the
  // statement mentions it anywhere, else no status filter.
  QString nomeCampoAtivo;
  // Not consulted: the search panel is always offered.
  pgStyle Style = pgWordSearch;
  // Marking of several rows with check boxes.
  bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public ui::TForm {
  Q_OBJECT
 public:
  TF_PesquisaGlobal5Report();

  // Shows the dialog over `parametrosPesquisa`. Confirmed: a new list, the caller's,
  // with the returned keys as text: without marking the current row's key; with
  // marking the marked rows' keys in result order, or the only row's key when the
  // result has exactly one row (empty when nothing is marked or there are no rows).
  // Not confirmed: null. A failure (a statement the server refuses, one wider than the
  // grid, a result field that does not exist) goes to the application's error handler
  // and gives null. The parameters are reset and the query closed on every way out.
  std::unique_ptr<QStringList> Open();

  // The comparison part of a search's WHERE line (pesquisa::Predicado).
  QString Predicado(const QString& operador, const QString& valor) const;

  // OK and cancel: the modal result. OK pressed while FormShow runs (its search found
  // one row) closes the window once it has shown (the form's modal loop sees to it).
  virtual void B_OKClick(ui::TObject* Sender);
  virtual void B_CancelaClick(ui::TObject* Sender);
  // The search. With the status panel shown and neither box checked it only says so.
  // Otherwise the statement is wrapped afresh (marks made are gone), the WHERE line
  // from the panel and the status line are added and the query opened; then one row
  // found confirms it (presses B_OK), two or more go back to the first and end with the
  // silent abort.
  virtual void B_LocalizaClick(ui::TObject* Sender);
  virtual void Pesquisar1Click(ui::TObject* Sender);
  virtual void OK1Click(ui::TObject* Sender);
  virtual void Cancela1Click(ui::TObject* Sender);
  // Search, then focus to the grid (not reached after the silent abort).
  virtual void Localizar1Click(ui::TObject* Sender);
  virtual void Word_SearchChange(ui::TObject* Sender);
  virtual void Word_SearchKeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
  virtual void FormCreate(ui::TObject* Sender);
  // Focus to the word box, "Inativos" unchecked then "Ativos" checked (each change
  // searches), then the first search.
  virtual void FormShow(ui::TObject* Sender);
  // Bound to the window's close: a close that is not an OK resets the parameters. It
  // never keeps the window open.
  virtual void FormCloseQuery(ui::TObject* Sender, ui::TCloseAction& Action);
  virtual void chkAtivosClick(ui::TObject* Sender);
  virtual void chkInativosClick(ui::TObject* Sender);
  // With rows: with marking the current row is marked; then OK.
  virtual void cxGrid1DBTableView1DblClick(ui::TObject* Sender);
  // Every row marked, none, or each the other way; the current row stays.
  virtual void b_SelecionarTodosClick(ui::TObject* Sender);
  virtual void b_DesmarcarTodosClick(ui::TObject* Sender);
  virtual void b_InverterSelecaoClick(ui::TObject* Sender);

  TParametrosPesquisa parametrosPesquisa;

  // Marks live only in memory: the query takes cached edits and writes nothing back.
  db::Query Query{QStringLiteral("Data_Base")};
  db::DataSource DataSource1{&Query};

  ui::TSpeedButton* B_OK = nullptr;
  ui::TSpeedButton* B_Cancela = nullptr;
  ui::TSpeedButton* B_Localiza = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TPanel* Panel3 = nullptr;
  ui::TPanel* Panel5 = nullptr;
  ui::TComboBox* ComboBox1 = nullptr;
  ui::TComboBox* ComboBox2 = nullptr;
  ui::TEdit* Word_Search = nullptr;
  ui::TRadioButton* RadioMaiuscula = nullptr;
  ui::TRadioButton* RadioMinuscula = nullptr;
  ui::TRadioButton* RadioIdentico = nullptr;
  ui::TPanel* pnlAtivo = nullptr;
  ui::TCheckBox* chkAtivos = nullptr;
  ui::TCheckBox* chkInativos = nullptr;
  ui::TcxGrid* cxGrid1 = nullptr;
  ui::TPanel* pnlMultiplasSelecao = nullptr;
  ui::TSpeedButton* b_SelecionarTodos = nullptr;
  ui::TSpeedButton* b_DesmarcarTodos = nullptr;
  ui::TSpeedButton* b_InverterSelecao = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  ui::TMenuItem* Pesquisar1 = nullptr;
  ui::TMenuItem* OK1 = nullptr;
  ui::TMenuItem* Cancela1 = nullptr;
  ui::TPopupMenu* PopupMenu2 = nullptr;
  ui::TMenuItem* Localizar1 = nullptr;

  // The grid's columns.
  static constexpr int kColunaMarca = 0;
  static constexpr int kColunaAtivo = 10;
  static constexpr int kColunas = 11;

 private:
  // The statement wrapped afresh (no WHERE line, no status line, no marks) and opened.
  void AbreConsultaBase();
  void LimpaParametros();
  // Binds the grid's columns to the result and fills the search column list.
  void PreparaGrade();
  std::unique_ptr<QStringList> ChavesEscolhidas();
  // Sets the mark of every row, in the grid's order: `marca` gives the new value from
  // the old one.
  void MarcaTodas(int (*marca)(int));
  pesquisa::ModoCaixa ModoCaixa() const;
  // The status panel is in use for this call.
  bool ComSituacao() const;
};

// The module's one instance (owned by the module's application object), or null.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
