#pragma once
// TF_PesquisaGlobal5, the single-selection search dialog: shows the result of a
// caller's statement, lets the user narrow it by a column and a word and reorder it by
// a column title, and returns a field of the row confirmed. The module's one instance,
// F_PesquisaGlobal5, is created at library load and reused, so the search word and the
// case mode carry over from one use to the next.
#include "search/C_PesquisaBase.h"

// Browse and pick only, or offer the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TF_PesquisaGlobal5 : public TF_PesquisaBase {
  Q_OBJECT
 public:
  TF_PesquisaGlobal5();

  // Wraps `SQL` (SELECT * FROM ( SQL ) and the two marker lines, then 'ORDER BY
  // "OrderField"' when given), opens it, sets up the search panel by `Style` and shows
  // the dialog. Confirmed: the value of field `ResultField` (1-based) of the current row,
  // of the field's type (Null for null); otherwise Null. The query is closed on every
  // way out; an error opening the statement reaches the caller and nothing is shown.
  sys::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                    const QString& OrderField);

  // The search: the WHERE section from the panel, the query reopened, then the
  // single-row check: one row confirms it (presses B_OK); two rows or more go back to the
  // first and end with the silent abort.
  virtual void B_LocalizaClick(ui::TObject* Sender);
  // Hides the grid's ROWID columns.
  virtual void QueryAfterOpen(db::Query& DataSet);
  // With the search panel: focus to the word box, its text selected; else to the grid.
  void FormShow(ui::TObject* Sender) override;

  db::Query Query{QStringLiteral("Data_Base")};
  db::DataSource DataSource1{&Query};
  ui::TToolButton* ToolButton1 = nullptr;
  ui::TSpeedButton* B_Localiza = nullptr;

 protected:
  ui::TSpeedButton& BotaoPesquisa() const override { return *B_Localiza; }
};

// The module's one instance (owned by the module's application object), or null.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
