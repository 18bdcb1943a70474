#pragma once
// TF_PesquisaMultiplaSelecao5, the multiple-selection search dialog: TF_PesquisaGlobal5
// with a grid that selects several rows, a button that selects every row, and a list of
// the selected rows' keys as its result. No instance exists beforehand: each use
// creates one, keeps it in F_PesquisaMultiplaSelecao5 while it runs and releases it
// (PesquisaMultiplaSelecao does all three).
#include "search/C_PesquisaBase.h"

#include <memory>

namespace ui {
class TApplication;
}

enum pgStyleMultiplaSelecao { pgSingleMultiplaSelecao = 0, pgWordSearchMultiplaSelecao = 1 };

class TF_PesquisaMultiplaSelecao5 : public TF_PesquisaBase {
  Q_OBJECT
 public:
  TF_PesquisaMultiplaSelecao5();

  // Wraps and opens `SQL` as TF_PesquisaGlobal5::Open does and shows the dialog.
  // Confirmed: a new list, the caller's, with the value of field `ResultField` (1-based)
  // as text for each selected row in result order (the current row's when exactly one
  // is selected; empty when none is); otherwise null. The query is closed on every way
  // out; an error opening the statement reaches the caller.
  std::unique_ptr<QStringList> Open(const QString& SQL, int ResultField, int DefaultField,
                                    int DefaultOperator, pgStyleMultiplaSelecao Style,
                                    const QString& OrderField);

  // The search and its single-row check. The one row found is selected before B_OK is
  // pressed, so that it is the row returned.
  virtual void B_LocalizaClick(ui::TObject* Sender);
  // Selects every row, from the first; the last row is current afterwards.
  virtual void B_SelecionarTudoClick(ui::TObject* Sender);
  void FormShow(ui::TObject* Sender) override;

  db::Query QueryConsulta{QStringLiteral("Data_Base")};
  db::DataSource DataSource1{&QueryConsulta};
  ui::TSpeedButton* B_SelecionarTudo = nullptr;
  ui::TToolButton* ToolButton1 = nullptr;
  ui::TSpeedButton* B_Localiza = nullptr;

 protected:
  ui::TSpeedButton& BotaoPesquisa() const override { return *B_Localiza; }
};

// The dialog of the call under way, or null.
extern TF_PesquisaMultiplaSelecao5* F_PesquisaMultiplaSelecao5;

// One use of the dialog: creates it in `application`, keeps it in
// F_PesquisaMultiplaSelecao5, calls Open and releases it on every way out (also when
// Open raises). The list is the caller's; null when the user did not confirm.
std::unique_ptr<QStringList> PesquisaMultiplaSelecao(ui::TApplication& application, const QString& SQL,
                                                     int ResultField, int DefaultField, int DefaultOperator,
                                                     pgStyleMultiplaSelecao Style, const QString& OrderField);
