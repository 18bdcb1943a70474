#pragma once
// TF_PesquisaGlobal2, the earlier single-selection search dialog. It works as
// TF_PesquisaGlobal5 except where this class says otherwise: no initial order; the
// ROWID column shown and offered for searching; "Contendo" first among the operators;
// the search button B_Pesquisa in the search panel, always enabled; no single-row
// check; Enter in any control of the search panel searches; FormShow focuses the word
// box whenever it can. The module's one instance, F_PesquisaGlobal2, is created at
// library load and reused.
#include "search/C_PesquisaBase.h"

class TF_PesquisaGlobal2 : public TF_PesquisaBase {
  Q_OBJECT
 public:
  // Declared apart from TF_PesquisaGlobal5's, with the same values.
  enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

  TF_PesquisaGlobal2();

  // As TF_PesquisaGlobal5::Open, without an initial order and without the search-panel
  // flag.
  sys::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                    pgStyle Style);

  // The search: the WHERE section from the panel and the query reopened, nothing more.
  virtual void B_PesquisaClick(ui::TObject* Sender);
  // Enter in the grid presses B_OK (the grid's menu shortcut gets there first).
  virtual void DBGrid1KeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
  void FormShow(ui::TObject* Sender) override;

  db::Query Query{QStringLiteral("Data_Base")};
  db::DataSource DataSource1{&Query};
  ui::TSpeedButton* B_Pesquisa = nullptr;

 protected:
  ui::TSpeedButton& BotaoPesquisa() const override { return *B_Pesquisa; }
};

// The module's one instance (owned by the module's application object), or null.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
