/*
 * Implements the report search dialog, which returns the keys of the rows picked. The caller fills
 * parametrosPesquisa and calls Open, which resolves the status field, opens the wrapped statement,
 * lays out the grid through PreparaGrade and shows the form. Each search through B_LocalizaClick
 * rebuilds the statement from the caller's text, then adds the panel's WHERE line and the status
 * filter. With multiple selection, rows are marked through the SEL field; on OK, ChavesEscolhidas
 * reads the keys. parametrosPesquisa is reset on every way out of Open, so each use must fill it
 * again.
 */
#include "search/C_PesquisaGlobal5Report.h"

#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "search/C_PesquisaBase.h"

#include <QScopeGuard>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// The lines around the caller's statement: the outer query names it T.
const pesquisa::Envoltorio& Envoltorio() {
  static const pesquisa::Envoltorio envoltorio{QStringLiteral("SELECT T.*  FROM ("), QStringLiteral(") T ")};
  return envoltorio;
}

// The marking field, read and written by name in the statement's result.
const QString kCampoMarca = QStringLiteral("SEL");
// The status field name assumed when the caller gives none but the statement text mentions it.
const QString kCampoAtivo = QStringLiteral("ATIVO");

// Mark functions for MarcaTodas, each given the row's current mark: set, clear, or flip, where any
// nonzero mark becomes 0 and 0 becomes 1.
int marcada(int) { return 1; }
int desmarcada(int) { return 0; }
int invertida(int marca) { return marca != 0 ? 0 : 1; }

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report() {
  RegistraRecursosDaPesquisa();
  SetName(QStringLiteral("F_PesquisaGlobal5Report"));
  AddDescription(QStringLiteral(":/search/C_PesquisaGlobal5Report.json"));
  RegisterDataSource(QStringLiteral("DataSource1"), &DataSource1);
  RegisterHandler(QStringLiteral("B_OKClick"), &TF_PesquisaGlobal5Report::B_OKClick);
  RegisterHandler(QStringLiteral("B_CancelaClick"), &TF_PesquisaGlobal5Report::B_CancelaClick);
  RegisterHandler(QStringLiteral("B_LocalizaClick"), &TF_PesquisaGlobal5Report::B_LocalizaClick);
  RegisterHandler(QStringLiteral("Pesquisar1Click"), &TF_PesquisaGlobal5Report::Pesquisar1Click);
  RegisterHandler(QStringLiteral("OK1Click"), &TF_PesquisaGlobal5Report::OK1Click);
  RegisterHandler(QStringLiteral("Cancela1Click"), &TF_PesquisaGlobal5Report::Cancela1Click);
  RegisterHandler(QStringLiteral("Localizar1Click"), &TF_PesquisaGlobal5Report::Localizar1Click);
  RegisterHandler(QStringLiteral("Word_SearchChange"), &TF_PesquisaGlobal5Report::Word_SearchChange);
  RegisterHandler(QStringLiteral("Word_SearchKeyDown"), &TF_PesquisaGlobal5Report::Word_SearchKeyDown);
  RegisterHandler(QStringLiteral("FormCreate"), &TF_PesquisaGlobal5Report::FormCreate);
  RegisterHandler(QStringLiteral("FormShow"), &TF_PesquisaGlobal5Report::FormShow);
  RegisterHandler(QStringLiteral("FormCloseQuery"), &TF_PesquisaGlobal5Report::FormCloseQuery);
  RegisterHandler(QStringLiteral("chkAtivosClick"), &TF_PesquisaGlobal5Report::chkAtivosClick);
  RegisterHandler(QStringLiteral("chkInativosClick"), &TF_PesquisaGlobal5Report::chkInativosClick);
  RegisterHandler(QStringLiteral("cxGrid1DBTableView1DblClick"),
                  &TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick);
  RegisterHandler(QStringLiteral("b_SelecionarTodosClick"),
                  &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
  RegisterHandler(QStringLiteral("b_DesmarcarTodosClick"), &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
  RegisterHandler(QStringLiteral("b_InverterSelecaoClick"),
                  &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);
  DeclareComponent(B_OK, QStringLiteral("B_OK"));
  DeclareComponent(B_Cancela, QStringLiteral("B_Cancela"));
  DeclareComponent(B_Localiza, QStringLiteral("B_Localiza"));
  DeclareComponent(Panel1, QStringLiteral("Panel1"));
  DeclareComponent(Panel3, QStringLiteral("Panel3"));
  DeclareComponent(Panel5, QStringLiteral("Panel5"));
  DeclareComponent(ComboBox1, QStringLiteral("ComboBox1"));
  DeclareComponent(ComboBox2, QStringLiteral("ComboBox2"));
  DeclareComponent(Word_Search, QStringLiteral("Word_Search"));
  DeclareComponent(RadioMaiuscula, QStringLiteral("RadioMaiuscula"));
  DeclareComponent(RadioMinuscula, QStringLiteral("RadioMinuscula"));
  DeclareComponent(RadioIdentico, QStringLiteral("RadioIdentico"));
  DeclareComponent(pnlAtivo, QStringLiteral("pnlAtivo"));
  DeclareComponent(chkAtivos, QStringLiteral("chkAtivos"));
  DeclareComponent(chkInativos, QStringLiteral("chkInativos"));
  DeclareComponent(cxGrid1, QStringLiteral("cxGrid1"));
  DeclareComponent(pnlMultiplasSelecao, QStringLiteral("pnlMultiplasSelecao"));
  DeclareComponent(b_SelecionarTodos, QStringLiteral("b_SelecionarTodos"));
  DeclareComponent(b_DesmarcarTodos, QStringLiteral("b_DesmarcarTodos"));
  DeclareComponent(b_InverterSelecao, QStringLiteral("b_InverterSelecao"));
  DeclareComponent(PopupMenu1, QStringLiteral("PopupMenu1"));
  DeclareComponent(Pesquisar1, QStringLiteral("Pesquisar1"));
  DeclareComponent(OK1, QStringLiteral("OK1"));
  DeclareComponent(Cancela1, QStringLiteral("Cancela1"));
  DeclareComponent(PopupMenu2, QStringLiteral("PopupMenu2"));
  DeclareComponent(Localizar1, QStringLiteral("Localizar1"));
  Query.SetCachedUpdates(true);
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open() {
  // Closes the query on every way out, including the returns from the catch.
  const auto closeQuery = qScopeGuard([this] { Query.Close(); });
  try {
    const bool marcacao = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->SetVisible(marcacao);
    cxGrid1->SetColumnVisible(kColunaMarca, marcacao);

    QString& campoAtivo = parametrosPesquisa.nomeCampoAtivo;
    // The check is a plain substring test on the upper-cased statement, so any mention of ATIVO,
    // INATIVO included, turns the status filter on. The name is written back into
    // parametrosPesquisa, where PreparaGrade and B_LocalizaClick read it.
    if (campoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(kCampoAtivo))
      campoAtivo = kCampoAtivo;
    // The status boxes and the grid's status painting appear only with a status field, and its
    // column is bound to that field by name.
    pnlAtivo->SetVisible(!campoAtivo.isEmpty());
    cxGrid1->SetPaintStatus(!campoAtivo.isEmpty());
    if (!campoAtivo.isEmpty()) cxGrid1->SetColumnFieldName(kColunaAtivo, campoAtivo);

    // Opens the unfiltered statement so that PreparaGrade can read its field names.
    AbreConsultaBase();
    // The search panel is offered whatever Style says.
    B_Localiza->SetVisible(true);
    Panel1->SetVisible(true);
    Pesquisar1->SetEnabled(true);
    PreparaGrade();
    SetTag(1);

    // On every return the parameters are cleared, but on OK only after ChavesEscolhidas, which
    // still reads them.
    if (ShowModal() != ui::mrOk) {
      LimpaParametros();
      return nullptr;
    }
    std::unique_ptr<QStringList> keys = ChavesEscolhidas();
    LimpaParametros();
    return keys;
  } catch (const std::exception& error) {
    LimpaParametros();
    // The caller learns only that there is no list; the user is told why.
    if (ui::TApplication* application = Application()) {
      application->HandleException(error);
    } else if (!dynamic_cast<const ui::EAbort*>(&error)) {
      ui::TApplication::ShowException(error);
    }
    return nullptr;
  }
}

void TF_PesquisaGlobal5Report::AbreConsultaBase() {
  // Each search starts from the caller's bare statement, so the WHERE and status lines of an
  // earlier search never pile up.
  Query.Close();
  pesquisa::MontaConsulta(Query.SQL(), parametrosPesquisa.Sql, QString(), Envoltorio());
  Query.Open();
}

void TF_PesquisaGlobal5Report::PreparaGrade() {
  const bool marcacao = parametrosPesquisa.utilizaMultiplasSelecao;
  const QString& campoAtivo = parametrosPesquisa.nomeCampoAtivo;
  QStringList nomes = pesquisa::NomesDosCampos(Query);
  // Without marking the statement's first column goes to the grid's column 1.
  const int primeira = marcacao ? kColunaMarca : kColunaMarca + 1;
  // A statement with more fields than the grid has columns from primeira on is refused before any
  // column is bound.
  if (primeira + nomes.size() > kColunas) {
    throw ui::EInvalidOperation(
        QStringLiteral("A consulta da pesquisa tem %1 colunas, mais do que as %2 que a grade mostra %3")
            .arg(nomes.size())
            .arg(kColunas - primeira)
            .arg(marcacao ? QStringLiteral("com a coluna de marcação")
                          : QStringLiteral("sem a coluna de marcação")));
  }
  int posicaoAtivo = -1;
  int posicaoMarca = -1;
  // Every field, status and SEL included, is bound to grid column primeira + i, so with marking
  // field 0 lands on the mark column itself. Names are compared upper-cased against campoAtivo as
  // it is spelled.
  for (int i = 0; i < nomes.size(); ++i) {
    const QString nome = nomes[i].toUpper();
    if (!campoAtivo.isEmpty() && nome == campoAtivo) posicaoAtivo = i;
    if (marcacao && nome == kCampoMarca) posicaoMarca = i;
    cxGrid1->SetColumnFieldName(primeira + i, nomes[i]);
  }
  // The status field leaves the list used for column visibility and for the search combo.
  if (posicaoAtivo >= 0) nomes.removeAt(posicaoAtivo);
  // The columns that carry the listed fields are shown, the others up to 9 hidden: the
  // status column, being the last field, lands among the hidden ones.
  const int n = nomes.size();
  // Example with marking and fields SEL, COD, NOME, ATIVO: n is 3 after the removal, so the
  // columns holding COD and NOME are shown and the one holding ATIVO is hidden.
  for (int coluna = kColunaMarca + 1; coluna < kColunaAtivo; ++coluna)
    cxGrid1->SetColumnVisible(coluna, coluna < primeira + n);
  if (marcacao) cxGrid1->SetColumnCaption(kColunaMarca, QString());
  // Counts SEL when present: with more than three listed fields the widths are fitted to the
  // content, otherwise column auto width is on.
  if (n > 3) {
    cxGrid1->SetColumnAutoWidth(false);
    cxGrid1->ApplyBestFit();
  } else {
    cxGrid1->SetColumnAutoWidth(true);
  }
  // SEL leaves the searchable names, shifted by one if the status field came before it: COD,
  // ATIVO, SEL becomes COD, SEL, so index 1 is removed, not 2. The inequality test keeps a single
  // field from being removed twice.
  if (posicaoMarca >= 0 && posicaoMarca != posicaoAtivo)
    nomes.removeAt(posicaoAtivo >= 0 && posicaoMarca > posicaoAtivo ? posicaoMarca - 1 : posicaoMarca);
  ComboBox1->SetItems(nomes);
  const int field = parametrosPesquisa.DefaultField;
  // DefaultField is 1-based into this reduced list: with COD and NOME, 2 selects NOME, while 0 or
  // 3 selects nothing.
  ComboBox1->SetItemIndex(field >= 1 && field <= nomes.size() ? field - 1 : -1);
  const int operador = parametrosPesquisa.DefaultOperator;
  // DefaultOperator is likewise 1-based, into the operator combo's own items.
  ComboBox2->SetItemIndex(operador >= 1 && operador <= ComboBox2->Items().size() ? operador - 1 : -1);
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::ChavesEscolhidas() {
  auto keys = std::make_unique<QStringList>();
  const int resultField = parametrosPesquisa.ResultField;
  // An empty result gives an empty list, not null.
  if (Query.IsEmpty()) return keys;  // no row, no key
  if (!parametrosPesquisa.utilizaMultiplasSelecao) {
    keys->append(pesquisa::CampoNaPosicao(Query, resultField).AsString());
    return keys;
  }
  // In the marking branch, ResultField indexes Fields() directly.
  if (resultField < 0 || resultField >= Query.FieldCount()) {
    throw ui::EInvalidOperation(
        QStringLiteral("A pesquisa não tem o campo de posição %1 (contada de 0; a consulta tem %2 campos)")
            .arg(resultField)
            .arg(Query.FieldCount()));
  }
  // The field is read again at each row as the loop moves the cursor.
  const db::Field& key = Query.Fields()[resultField];
  Query.First();
  // A single row gives its key whether or not it was marked.
  if (Query.RecordCount() == 1) {
    keys->append(key.AsString());
    return keys;
  }
  const db::Field& marca = Query.FieldByName(kCampoMarca);
  // Scans from the first row and keeps, in row order, the key of each row whose SEL is 1; the
  // cursor is left at the end.
  for (; !Query.Eof(); Query.Next()) {
    if (marca.AsInteger() == 1) keys->append(key.AsString());
  }
  return keys;
}

void TF_PesquisaGlobal5Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor) const {
  return pesquisa::Predicado(operador, valor);
}

void TF_PesquisaGlobal5Report::B_OKClick(ui::TObject*) { SetModalResult(ui::mrOk); }

void TF_PesquisaGlobal5Report::B_CancelaClick(ui::TObject*) { SetModalResult(ui::mrCancel); }

// The status panel is visible exactly when Open found a status field, so its visibility serves as
// the flag.
bool TF_PesquisaGlobal5Report::ComSituacao() const { return pnlAtivo->Visible(); }

void TF_PesquisaGlobal5Report::B_LocalizaClick(ui::TObject*) {
  // With a status field, a search needs at least one of the two boxes checked; otherwise the user
  // is told and nothing is searched.
  if (ComSituacao() && !chkAtivos->Checked() && !chkInativos->Checked()) {
    ui::MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), ui::mtInformation,
                   ui::mbOK);
    return;
  }
  AbreConsultaBase();
  const ui::CursorGuard cursor(ui::crHourGlass, ui::crDefault);
  // The WHERE line is built from the chosen field, operator, word and case mode, and replaces the
  // statement's WHERE section.
  pesquisa::SubstituiWhere(Query.SQL(), pesquisa::LinhaWhere(ComboBox1->Text(), ComboBox2->Text(),
                                                             Word_Search->Text(), ModoCaixa()));
  if (ComSituacao()) {
    // After the ORDER BY marker: the dialog writes no ordering, so this line goes on
    // with the WHERE condition.
    const QString& campo = parametrosPesquisa.nomeCampoAtivo;
    QString situacao;
    // Only one box checked adds its condition, for example " AND ATIVO = 1 " for Ativos alone;
    // with both checked the added line is empty, so both situations are listed.
    if (chkAtivos->Checked() && !chkInativos->Checked()) situacao = QStringLiteral(" AND ") + campo + " = 1 ";
    if (chkInativos->Checked() && !chkAtivos->Checked()) situacao = QStringLiteral(" AND ") + campo + " = 0 ";
    Query.SQL().Add(situacao);
  }
  Query.Close();
  Query.Open();
  // With exactly one row, the search confirms it by pressing B_OK.
  pesquisa::ConfirmaLinhaUnica(Query, [this] { B_OK->Click(); });
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(ui::TObject*) { B_Localiza->Click(); }

void TF_PesquisaGlobal5Report::OK1Click(ui::TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal5Report::Cancela1Click(ui::TObject*) { B_Cancela->Click(); }

void TF_PesquisaGlobal5Report::Localizar1Click(ui::TObject*) {
  B_Localiza->Click();
  cxGrid1->SetFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(ui::TObject*) {
  // The search button is enabled only while the word box holds text.
  B_Localiza->SetEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(ui::TObject*, ui::Word& Key, ui::TShiftState) {
  if (Key == ui::VK_RETURN) B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::FormCreate(ui::TObject*) { LimpaParametros(); }

void TF_PesquisaGlobal5Report::FormShow(ui::TObject*) {
  // Open always sets Tag to 1, so the word box gets the focus with its text selected.
  if (Tag() == 1) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  } else {
    cxGrid1->SetFocus();
  }
  // Each change of a box searches, as a click would.
  chkInativos->SetChecked(false);
  chkAtivos->SetChecked(true);
  // Every show resets the boxes to Ativos only and ends with a search, which with exactly one row
  // sets mrOk at once.
  B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::FormCloseQuery(ui::TObject*, ui::TCloseAction&) {
  // Closing any way but OK clears the parameters; after OK they are kept for ChavesEscolhidas.
  if (ModalResult() != ui::mrOk) LimpaParametros();
}

// A click on either status box reruns the whole search, the box check included.
void TF_PesquisaGlobal5Report::chkAtivosClick(ui::TObject* Sender) { B_LocalizaClick(Sender); }

void TF_PesquisaGlobal5Report::chkInativosClick(ui::TObject* Sender) { B_LocalizaClick(Sender); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(ui::TObject*) {
  // On an empty grid a double click does nothing. With marking, the current row is marked before
  // OK so that ChavesEscolhidas includes it.
  if (Query.IsEmpty()) return;
  if (parametrosPesquisa.utilizaMultiplasSelecao) {
    Query.Edit();
    Query.FieldByName(kCampoMarca).SetAsInteger(1);
    Query.Post();
  }
  B_OK->Click();
}

void TF_PesquisaGlobal5Report::MarcaTodas(int (*marca)(int)) {
  if (Query.IsEmpty()) return;
  // The current row is remembered and restored at the end, so marking all rows does not move the
  // position.
  const db::Bookmark atual = Query.GetBookmark();
  Query.First();
  // Each row is edited, given marca of its current SEL value and posted. The loop stops at the row
  // whose RecNo reaches RecordCount rather than stepping past it. Example: inverting marks 1, 0, 1
  // gives 0, 1, 0.
  for (;;) {
    Query.Edit();
    db::Field& campo = Query.FieldByName(kCampoMarca);
    campo.SetAsInteger(marca(static_cast<int>(campo.AsInteger())));
    Query.Post();
    if (Query.RecNo() >= Query.RecordCount()) break;
    Query.Next();
  }
  Query.GotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(ui::TObject*) { MarcaTodas(marcada); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(ui::TObject*) { MarcaTodas(desmarcada); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(ui::TObject*) { MarcaTodas(invertida); }

pesquisa::ModoCaixa TF_PesquisaGlobal5Report::ModoCaixa() const {
  // Lower-case or identical mode by its box; upper case when neither of those is checked.
  if (RadioMinuscula->Checked()) return pesquisa::ModoCaixa::Minusculas;
  if (RadioIdentico->Checked()) return pesquisa::ModoCaixa::Identico;
  return pesquisa::ModoCaixa::Maiusculas;
}
