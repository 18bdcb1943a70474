/*
 * Base form for the search dialogs. Its constructor loads the shared description, binds the data
 * source, maps each event name to its handler and binds the component pointers by name. Menu
 * items, the grid's double-click and Enter in the word box only press B_OK, B_Cancela or the
 * derived dialog's search button, so each gesture follows the button's path. The query is a
 * reference to the derived dialog's member and is edited only through the pesquisa helpers.
 * AbreConsulta, PreparaPainel, Pesquisa and FocoPeloPainel are steps for the derived dialogs to
 * call once the query exists.
 */
#include "search/C_PesquisaBase.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"

// Registers the search resources so the description path below resolves.
void RegistraRecursosDaPesquisa() { Q_INIT_RESOURCE(erpmodule_search_resources); }

// consulta_ refers to a member of the derived dialog that is not built yet, so the constructor
// only stores the reference.
TF_PesquisaBase::TF_PesquisaBase(db::Query& consulta, db::DataSource& dados) : consulta_(consulta) {
  RegistraRecursosDaPesquisa();
  AddDescription(QStringLiteral(":/search/C_PesquisaBase.json"));
  RegisterDataSource(QStringLiteral("DataSource1"), &dados);
  RegisterHandler(QStringLiteral("B_OKClick"), &TF_PesquisaBase::B_OKClick);
  RegisterHandler(QStringLiteral("B_CancelaClick"), &TF_PesquisaBase::B_CancelaClick);
  RegisterHandler(QStringLiteral("DBGrid1DblClick"), &TF_PesquisaBase::DBGrid1DblClick);
  RegisterHandler(QStringLiteral("DBGrid1TitleClick"), &TF_PesquisaBase::DBGrid1TitleClick);
  RegisterHandler(QStringLiteral("Pesquisar1Click"), &TF_PesquisaBase::Pesquisar1Click);
  RegisterHandler(QStringLiteral("OK1Click"), &TF_PesquisaBase::OK1Click);
  RegisterHandler(QStringLiteral("Cancela1Click"), &TF_PesquisaBase::Cancela1Click);
  RegisterHandler(QStringLiteral("Localizar1Click"), &TF_PesquisaBase::Localizar1Click);
  RegisterHandler(QStringLiteral("Word_SearchKeyDown"), &TF_PesquisaBase::Word_SearchKeyDown);
  RegisterHandler(QStringLiteral("Word_SearchChange"), &TF_PesquisaBase::Word_SearchChange);
  // FormShow is pure virtual here; calling through the registered member pointer dispatches to the
  // derived dialog's override.
  RegisterHandler(QStringLiteral("FormShow"), &TF_PesquisaBase::FormShow);
  DeclareComponent(Panel_ToolBar, QStringLiteral("Panel_ToolBar"));
  DeclareComponent(ToolBar1, QStringLiteral("ToolBar1"));
  DeclareComponent(B_OK, QStringLiteral("B_OK"));
  DeclareComponent(B_Cancela, QStringLiteral("B_Cancela"));
  DeclareComponent(Panel1, QStringLiteral("Panel1"));
  DeclareComponent(ComboBox1, QStringLiteral("ComboBox1"));
  DeclareComponent(ComboBox2, QStringLiteral("ComboBox2"));
  DeclareComponent(Word_Search, QStringLiteral("Word_Search"));
  DeclareComponent(RadioMaiuscula, QStringLiteral("RadioMaiuscula"));
  DeclareComponent(RadioMinuscula, QStringLiteral("RadioMinuscula"));
  DeclareComponent(RadioIdentico, QStringLiteral("RadioIdentico"));
  DeclareComponent(DBGrid1, QStringLiteral("DBGrid1"));
  DeclareComponent(PopupMenu1, QStringLiteral("PopupMenu1"));
  DeclareComponent(Pesquisar1, QStringLiteral("Pesquisar1"));
  DeclareComponent(OK1, QStringLiteral("OK1"));
  DeclareComponent(Cancela1, QStringLiteral("Cancela1"));
  DeclareComponent(PopupMenu2, QStringLiteral("PopupMenu2"));
  DeclareComponent(Localizar1, QStringLiteral("Localizar1"));
}

QString TF_PesquisaBase::Predicado(const QString& operador, const QString& valor) const {
  return pesquisa::Predicado(operador, valor);
}

void TF_PesquisaBase::B_OKClick(ui::TObject*) { SetModalResult(ui::mrOk); }

void TF_PesquisaBase::B_CancelaClick(ui::TObject*) { SetModalResult(ui::mrCancel); }

// The grid's double-click presses B_OK, so it follows the same path as the button.
void TF_PesquisaBase::DBGrid1DblClick(ui::TObject*) { B_OK->Click(); }

void TF_PesquisaBase::OK1Click(ui::TObject*) { B_OK->Click(); }

void TF_PesquisaBase::Cancela1Click(ui::TObject*) { B_Cancela->Click(); }

void TF_PesquisaBase::Pesquisar1Click(ui::TObject*) { BotaoPesquisa().Click(); }

void TF_PesquisaBase::Localizar1Click(ui::TObject*) {
  BotaoPesquisa().Click();
  DBGrid1->SetFocus();
}

void TF_PesquisaBase::Word_SearchKeyDown(ui::TObject*, ui::Word& Key, ui::TShiftState) {
  if (Key == ui::VK_RETURN) BotaoPesquisa().Click();
}

void TF_PesquisaBase::Word_SearchChange(ui::TObject*) {
  // An empty word box disables the search button, so Enter and the menu items press a disabled
  // button.
  BotaoPesquisa().SetEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaBase::DBGrid1TitleClick(ui::TColumn& Column) {
  // The hourglass shows while the query reopens, and the guard puts back the default cursor when
  // it goes out of scope.
  const ui::CursorGuard cursor(ui::crHourGlass, ui::crDefault);
  // Only the ORDER BY is replaced, using the clicked column's field name, before the query opens
  // again.
  pesquisa::SubstituiOrderBy(consulta_.SQL(), Column.FieldName());
  consulta_.Open();
}

void TF_PesquisaBase::AbreConsulta(const QString& sql, const QString& orderField) {
  // The query is closed before its SQL is rewritten.
  consulta_.Close();
  pesquisa::MontaConsulta(consulta_.SQL(), sql, orderField);
  consulta_.Open();
}

void TF_PesquisaBase::PreparaPainel(bool comPainel, int defaultField, int defaultOperator, bool semRowId) {
  BotaoPesquisa().SetVisible(comPainel);
  Panel1->SetVisible(comPainel);
  Pesquisar1->SetEnabled(comPainel);
  if (!comPainel) return;
  QStringList names = pesquisa::NomesDosCampos(consulta_);
  // defaultField is one-based. With fields [A, ROWID, B, C], defaultField 3 selects "B" at index
  // 2. Removing ROWID at index 1 moves the selection to 1, which is still "B", and defaultField 2
  // selects nothing.
  int selected = defaultField >= 1 && defaultField <= names.size() ? defaultField - 1 : -1;
  const int rowId = semRowId ? pesquisa::PosicaoRowId(names) : -1;
  if (rowId >= 0) {
    names.removeAt(rowId);
    if (selected == rowId) {
      selected = -1;
    } else if (selected > rowId) {
      --selected;
    }
  }
  ComboBox1->SetItems(names);
  ComboBox1->SetItemIndex(selected);
  const int operators = ComboBox2->Items().size();
  // The operator position is also one-based and is checked against the combo's current items.
  ComboBox2->SetItemIndex(defaultOperator >= 1 && defaultOperator <= operators ? defaultOperator - 1 : -1);
}

void TF_PesquisaBase::Pesquisa() {
  // The WHERE section is rebuilt from the column, the operator, the word and the case mode the
  // panel shows.
  pesquisa::SubstituiWhere(consulta_.SQL(), pesquisa::LinhaWhere(ComboBox1->Text(), ComboBox2->Text(),
                                                                 Word_Search->Text(), ModoCaixa()));
  consulta_.Open();
}

void TF_PesquisaBase::FocoPeloPainel() {
  // Tag 1 means the search panel was asked for.
  if (Tag() == 1) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  } else {
    DBGrid1->SetFocus();
  }
}

pesquisa::ModoCaixa TF_PesquisaBase::ModoCaixa() const {
  if (RadioMinuscula->Checked()) return pesquisa::ModoCaixa::Minusculas;
  if (RadioIdentico->Checked()) return pesquisa::ModoCaixa::Identico;
  // Maiusculas is the fallback whenever neither of the other two buttons is checked.
  return pesquisa::ModoCaixa::Maiusculas;
}
