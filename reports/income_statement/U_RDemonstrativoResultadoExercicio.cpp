/*
 * Runs the income statement's parameter window: it declares its controls, data sources and event
 * handlers, builds the company lists and loads the six report statements from resources. On show
 * it fills today's dates, the company lists and the warehouse list. Exit handlers check account,
 * family and group codes against the database. A run first checks the parameters, then copies the
 * memo lists into the In-clause keys and into the text fields the header reads. It then opens
 * Qr_Relatorio, whose after-open handler opens the other five queries in dependency order, and
 * finally prints or previews the report.
 */
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"

#include "forms/NumEdit.h"
#include "platform/sys/Format.h"
#include "platform/sys/Variant.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Keys.h"
#include "platform/ui/RadioGroup.h"
#include "plugin/DBRoutines.h"
#include "reports/income_statement/IncomeStatementReport.h"
#include "reports/income_statement/Statements.h"

#include <QDate>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>

// The library may start before the static initialisers of its resources have run.
static void registerWindowResources() {
  // Both resource sets are registered before the constructor reads the window description and the
  // SQL files from them.
  Q_INIT_RESOURCE(erpmodule_income_statement);
  Q_INIT_RESOURCE(erpmodule_income_statement_sql);
}

// Cleared by ExibeFormulario only while it still points at the instance being freed.
TF_RDemonstrativoResultadoExercicio* F_RDemonstrativoResultadoExercicio = nullptr;

namespace {

// The magnifier of the search buttons.
QIcon searchGlyph() {
  // Starts from a transparent 16 by 16 pixmap, so only the drawn magnifier shows on the button.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  // The lens spans (2,2) to (10,10), and the handle starts at that lower-right corner and runs to
  // (14,14).
  painter.drawEllipse(QRectF(2, 2, 8, 8));
  painter.setPen(QPen(QColor(0, 0, 128), 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(10, 10), QPointF(14, 14));
  return QIcon(pixmap);
}

// Narrows the long double values of the numeric edits to the double that the query parameters and
// the zero checks use.
double asFloat(long double value) { return static_cast<double>(value); }

}  // namespace

TF_RDemonstrativoResultadoExercicio::TF_RDemonstrativoResultadoExercicio() {
  // Registration comes first because AddDescription and StatementLines both read from these
  // resources.
  registerWindowResources();
  RegisterNumEdit();
  AddDescription(QStringLiteral(":/income_statement/U_RDemonstrativoResultadoExercicio.json"));
  using F = TF_RDemonstrativoResultadoExercicio;
  RegisterHandler(QStringLiteral("FormShow"), &F::FormShow);
  RegisterHandler(QStringLiteral("B_VisualizaClick"), &F::B_VisualizaClick);
  RegisterHandler(QStringLiteral("B_ExportarClick"), &F::B_ExportarClick);
  RegisterHandler(QStringLiteral("cbxEmpresaCloseUp"), &F::cbxEmpresaCloseUp);
  RegisterHandler(QStringLiteral("cbxEmpresaExit"), &F::cbxEmpresaExit);
  RegisterHandler(QStringLiteral("ChkBxMovimentacaoBancariaClick"), &F::ChkBxMovimentacaoBancariaClick);
  RegisterHandler(QStringLiteral("Edt_ContaContabilExit"), &F::Edt_ContaContabilExit);
  RegisterHandler(QStringLiteral("Edt_FamiliaExit"), &F::Edt_FamiliaExit);
  RegisterHandler(QStringLiteral("Edt_GrupoExit"), &F::Edt_GrupoExit);
  RegisterHandler(QStringLiteral("Edt_ContaContabilKeyDown"), &F::Edt_ContaContabilKeyDown);
  RegisterHandler(QStringLiteral("Edt_FamiliaKeyDown"), &F::Edt_FamiliaKeyDown);
  RegisterHandler(QStringLiteral("Edt_GrupoKeyDown"), &F::Edt_GrupoKeyDown);
  RegisterHandler(QStringLiteral("Btn_PesquisaEmpenhoClick"), &F::Btn_PesquisaEmpenhoClick);
  RegisterHandler(QStringLiteral("Btn_PesquisaAlmoxarifadoClick"), &F::Btn_PesquisaAlmoxarifadoClick);
  RegisterHandler(QStringLiteral("Btn_CategoriaCompraClick"), &F::Btn_CategoriaCompraClick);
  RegisterHandler(QStringLiteral("Btn_PesquisaFamiliaClick"), &F::Btn_PesquisaFamiliaClick);
  RegisterHandler(QStringLiteral("Btn_PesquisaGrupoClick"), &F::Btn_PesquisaGrupoClick);
  RegisterHandler(QStringLiteral("Btn_PesquisaDesconsiderarContaClick"),
                  &F::Btn_PesquisaDesconsiderarContaClick);
  RegisterHandler(QStringLiteral("Btn_PesquisaDesconsiderarGrupoClick"),
                  &F::Btn_PesquisaDesconsiderarGrupoClick);

  RegisterDataSource(QStringLiteral("DS_Empresa"), &DS_Empresa);
  RegisterDataSource(QStringLiteral("DS_EmpresaLocal"), &DS_EmpresaLocal);
  RegisterDataSource(QStringLiteral("DS_Relatorio"), &DS_Relatorio);
  RegisterDataSource(QStringLiteral("DS_Recebimentos"), &DS_Recebimentos);
  RegisterDataSource(QStringLiteral("DS_Pagamento"), &DS_Pagamento);
  RegisterDataSource(QStringLiteral("DS_DespesaContabil"), &DS_DespesaContabil);
  RegisterDataSource(QStringLiteral("DS_LucroBrutoAtualizado"), &DS_LucroBrutoAtualizado);
  RegisterDataSource(QStringLiteral("DS_LucroLiquido"), &DS_LucroLiquido);

  DeclareComponent(Label10, QStringLiteral("Label10"));
  DeclareComponent(cbxEmpresaLocal, QStringLiteral("cbxEmpresaLocal"));
  DeclareComponent(Label1, QStringLiteral("Label1"));
  DeclareComponent(cbxEmpresa, QStringLiteral("cbxEmpresa"));
  DeclareComponent(Label4, QStringLiteral("Label4"));
  DeclareComponent(Edt_DataInicio, QStringLiteral("Edt_DataInicio"));
  DeclareComponent(Edt_DataFim, QStringLiteral("Edt_DataFim"));
  DeclareComponent(Label2, QStringLiteral("Label2"));
  DeclareComponent(cxRadioGroup1, QStringLiteral("cxRadioGroup1"));
  DeclareComponent(Label3, QStringLiteral("Label3"));
  DeclareComponent(Label7, QStringLiteral("Label7"));
  DeclareComponent(Edt_DataBase, QStringLiteral("Edt_DataBase"));
  DeclareComponent(Label5, QStringLiteral("Label5"));
  DeclareComponent(Edt_ContaContabil, QStringLiteral("Edt_ContaContabil"));
  DeclareComponent(Btn_PesquisaEmpenho, QStringLiteral("Btn_PesquisaEmpenho"));
  DeclareComponent(lbNomeEmpenho, QStringLiteral("lbNomeEmpenho"));
  DeclareComponent(Label12, QStringLiteral("Label12"));
  DeclareComponent(MAlmoxarifado, QStringLiteral("MAlmoxarifado"));
  DeclareComponent(Btn_PesquisaAlmoxarifado, QStringLiteral("Btn_PesquisaAlmoxarifado"));
  DeclareComponent(Label15, QStringLiteral("Label15"));
  DeclareComponent(MCategoriaCompra, QStringLiteral("MCategoriaCompra"));
  DeclareComponent(Btn_CategoriaCompra, QStringLiteral("Btn_CategoriaCompra"));
  DeclareComponent(Label16, QStringLiteral("Label16"));
  DeclareComponent(RdG_GrupoTipo, QStringLiteral("RdG_GrupoTipo"));
  DeclareComponent(Label6, QStringLiteral("Label6"));
  DeclareComponent(Edt_Familia, QStringLiteral("Edt_Familia"));
  DeclareComponent(Btn_PesquisaFamilia, QStringLiteral("Btn_PesquisaFamilia"));
  DeclareComponent(Label11, QStringLiteral("Label11"));
  DeclareComponent(Label9, QStringLiteral("Label9"));
  DeclareComponent(Edt_Grupo, QStringLiteral("Edt_Grupo"));
  DeclareComponent(Btn_PesquisaGrupo, QStringLiteral("Btn_PesquisaGrupo"));
  DeclareComponent(Label8, QStringLiteral("Label8"));
  DeclareComponent(Label14, QStringLiteral("Label14"));
  DeclareComponent(MDesconsideraContas, QStringLiteral("MDesconsideraContas"));
  DeclareComponent(Btn_PesquisaDesconsiderarConta, QStringLiteral("Btn_PesquisaDesconsiderarConta"));
  DeclareComponent(Label13, QStringLiteral("Label13"));
  DeclareComponent(MDesconsideraGrupo, QStringLiteral("MDesconsideraGrupo"));
  DeclareComponent(Btn_PesquisaDesconsiderarGrupo, QStringLiteral("Btn_PesquisaDesconsiderarGrupo"));
  DeclareComponent(ChkBxMovimentacaoBancaria, QStringLiteral("ChkBxMovimentacaoBancaria"));
  DeclareComponent(ChkBxMovimentacaoBancariaCredito, QStringLiteral("ChkBxMovimentacaoBancariaCredito"));
  DeclareComponent(ChkBxQuebrarObjetoCusto, QStringLiteral("ChkBxQuebrarObjetoCusto"));

  // The shared select list. Oracle's to_char keeps a sign position, so company 5 is shown as "(
  // 05) " followed by its name.
  const QString empresas = QStringLiteral(
      "select codigo_empresa, '('||to_char(codigo_empresa,'00')||') '||razao_social razao_social, "
      "razao_social descricao");
  // The union sits inside a derived table so that the order by sorts the whole result.
  Q_Empresa.SQL().Add(QStringLiteral("select tmp.* from ("));
  Q_Empresa.SQL().Add(empresas);
  Q_Empresa.SQL().Add(QStringLiteral("from norva_fis.empresa"));
  Q_Empresa.SQL().Add(QStringLiteral("where norva.permissao_empresa(empresa.codigo_empresa) = 1"));
  Q_Empresa.SQL().Add(QStringLiteral(") tmp"));
  Q_Empresa.SQL().Add(QStringLiteral("order by tmp.codigo_empresa"));

  Q_EmpresaLocal.SQL().Add(QStringLiteral("select tmp.* from ("));
  Q_EmpresaLocal.SQL().Add(empresas);
  Q_EmpresaLocal.SQL().Add(QStringLiteral("from norva_fis.empresa"));
  Q_EmpresaLocal.SQL().Add(QStringLiteral("where norva.permissao_empresa(empresa.codigo_empresa) = 1"));
  Q_EmpresaLocal.SQL().Add(QStringLiteral("union all"));
  // The extra row with code 0 sorts first, and FormShow selects it as the default local company.
  Q_EmpresaLocal.SQL().Add(QStringLiteral(
      "select 0 codigo_empresa, ' <Todas>' razao_social, ' <Todas>' descricao from norva.dual"));
  Q_EmpresaLocal.SQL().Add(QStringLiteral(") tmp"));
  Q_EmpresaLocal.SQL().Add(QStringLiteral("order by tmp.codigo_empresa"));

  // StatementLines throws for a missing resource, so a missing SQL file makes the constructor
  // fail.
  const auto statement = [](db::Query& query, const char* name) {
    query.SQL().Assign(income_statement::StatementLines(QString::fromLatin1(name)));
  };
  statement(Qr_Relatorio, "Qr_Relatorio");
  statement(Qr_Recebimentos, "Qr_Recebimentos");
  statement(Qr_Pagamento, "Qr_Pagamento");
  statement(Qr_DespesaContabil, "Qr_DespesaContabil");
  statement(Qr_LucroBrutoAtualizado, "Qr_LucroBrutoAtualizado");
  statement(Qr_LucroLiquido, "Qr_LucroLiquido");
  // Only these two queries have after-open handlers, so a run opens just Qr_Relatorio and the
  // chain opens the rest.
  Qr_Relatorio.AfterOpen = [this](db::Query& DataSet) { Qr_RelatorioAfterOpen(DataSet); };
  Qr_DespesaContabil.AfterOpen = [this](db::Query& DataSet) { Qr_DespesaContabilAfterOpen(DataSet); };

  // The report reads the six queries through their data sources, so it sees whatever rows the last
  // run left open.
  relatorio_ = std::make_unique<income_statement::IncomeStatementReport>(
      income_statement::ReportDataSources{&DS_Relatorio, &DS_Recebimentos, &DS_Pagamento, &DS_DespesaContabil,
                                          &DS_LucroBrutoAtualizado, &DS_LucroLiquido});
  // The header texts are collected from the window each time the report asks, not captured once
  // here.
  relatorio_->HeaderSource = [this] { return TextosCabecalho(); };
  // This pointer aims into relatorio_ and stays valid as long as that object lives.
  ppRelatorio = &relatorio_->ppReport;
  MainTable = &Qr_Relatorio;
}

// Defaulted here, where IncomeStatementReport's full definition is included, which destroying
// relatorio_ needs.
TF_RDemonstrativoResultadoExercicio::~TF_RDemonstrativoResultadoExercicio() = default;

report::TppReport& TF_RDemonstrativoResultadoExercicio::ppReport() const { return relatorio_->ppReport; }

income_statement::HeaderTexts TF_RDemonstrativoResultadoExercicio::TextosCabecalho() const {
  income_statement::HeaderTexts h;
  // The company names come from the current rows of the two company queries, and are empty when a
  // query is closed.
  h.empresaLocal = Q_EmpresaLocal.Active()
                       ? Q_EmpresaLocal.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString()
                       : QString();
  h.empresa =
      Q_Empresa.Active() ? Q_Empresa.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString() : QString();
  h.dataInicio = Edt_DataInicio->Text();
  h.dataFim = Edt_DataFim->Text();
  h.dataBase = Edt_DataBase->Text();
  const int relativo = cxRadioGroup1->ItemIndex();
  // An item index of -1, meaning nothing chosen, gives an empty text instead of an out-of-range
  // lookup.
  h.relativoA = relativo >= 0 ? cxRadioGroup1->Items().value(relativo) : QString();
  h.contaContabil = Edt_ContaContabil->Text();
  h.nomeContaContabil = lbNomeEmpenho->Caption();
  // These four texts are the lists built by the last ExecutaConsultas, not the memos' present
  // contents.
  h.almoxarifado = Almoxarifado;
  h.categoriaCompra = CategoriaCompra;
  const int tipo = RdG_GrupoTipo->ItemIndex();
  h.tipoGrupo = tipo >= 0 ? RdG_GrupoTipo->Items().value(tipo) : QString();
  h.familia = Edt_Familia->Text();
  h.nomeFamilia = Label11->Caption();
  h.grupo = Edt_Grupo->Text();
  h.nomeGrupo = Label8->Caption();
  h.desconsiderarContas = DesconsideraContas;
  h.desconsiderarGrupos = DesconsideraGrupo;
  h.imprimeCredito = ChkBxMovimentacaoBancariaCredito->Checked();
  return h;
}

void TF_RDemonstrativoResultadoExercicio::CreateComponents() {
  TF_Print_Form5::CreateComponents();
  // The caption labels end where the controls begin; a caption wider than its label in
  // the font at hand grows to the left, and one wider than the room left of the controls
  // takes two lines rather than being cut.
  for (const char* name : {"Label10", "Label1", "Label4", "Label2", "Label7", "Label5", "Label12", "Label15",
                           "Label16", "Label6", "Label9", "Label14", "Label13"}) {
    auto* label = qobject_cast<ui::TLabel*>(FindComponent(QLatin1String(name)));
    if (!label) continue;
    // The right edge stays fixed. Only the left edge, and with a wrap the height, change.
    const int right = label->Left() + label->Width();
    const int needed = label->fontMetrics().horizontalAdvance(label->Caption()) + 2;
    if (needed <= label->Width()) continue;
    // Example: Left 100 and Width 60 give right 160. A caption needing 80 moves the label to Left
    // 80 with Width 80. One needing 200 wraps from x 0 across 160.
    if (needed <= right) {
      label->SetBounds(right - needed, label->Top(), needed, label->Height());
    } else {
      const int lineHeight = label->fontMetrics().height();
      label->setWordWrap(true);
      // The label moves up half a line and becomes two lines tall, so it stays centred where the
      // single line was.
      label->SetBounds(0, label->Top() - lineHeight / 2, right, 2 * lineHeight);
    }
  }
  const QIcon glyph = searchGlyph();
  for (const char* name :
       {"Btn_PesquisaEmpenho", "Btn_PesquisaAlmoxarifado", "Btn_CategoriaCompra", "Btn_PesquisaFamilia",
        "Btn_PesquisaGrupo", "Btn_PesquisaDesconsiderarConta", "Btn_PesquisaDesconsiderarGrupo"}) {
    // Only components found as TSpeedButton get the glyph; a missing name is skipped.
    if (auto* button = qobject_cast<ui::TSpeedButton*>(FindComponent(QLatin1String(name)))) {
      button->setIcon(glyph);
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
  }
}

bool TF_RDemonstrativoResultadoExercicio::ClocksAgree(sys::TDateTime server, sys::TDateTime local) {
  // True when the two times differ by at most kClockTolerance, so a difference of exactly the
  // tolerance still agrees.
  return !(server - kClockTolerance > local || server + kClockTolerance < local);
}

void TF_RDemonstrativoResultadoExercicio::ExibeFormulario(bool modal) {
  ui::TApplication* application = Application();
  // A modal window is freed on every path; a non-modal one only when it never showed.
  const auto freeThis = [this, application] {
    if (F_RDemonstrativoResultadoExercicio == this) F_RDemonstrativoResultadoExercicio = nullptr;
    if (application) application->FreeForm(this);
  };
  try {
    // The server time is read before the branch, so a failing server call also lands in the catch
    // and frees the window.
    const sys::TDateTime server = DataServidor();
    const sys::TDateTime local = sys::Now();
    if (!modal) {
      Show();
      return;
    }
    // Only the modal path compares the clocks. On a mismatch the window is freed without being
    // shown.
    if (!ClocksAgree(server, local)) {
      ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                     ui::mtWarning, ui::mbOK);
    } else {
      ShowModal();
    }
  } catch (...) {
    freeThis();
    throw;
  }
  // Nothing of this object may be touched from here on.
  freeThis();
}

// --- Showing the window and the company lists

void TF_RDemonstrativoResultadoExercicio::FormShow(ui::TObject* Sender) {
  // The base class handler runs first; the rest fills the controls in an order where each step
  // needs the one before.
  TF_Print_Form5::FormShow(Sender);
  const sys::TDateTime hoje = sys::Date();
  Edt_DataInicio->SetDate(hoje);
  Edt_DataFim->SetDate(hoje);
  Edt_DataBase->SetDate(hoje);
  // The company query must be open before the combo's key can select a row in it.
  Q_Empresa.Open();
  // An empty company list only warns; the window still opens.
  if (Q_Empresa.IsEmpty()) avisaSemEmpresas();
  cbxEmpresa->SetKeyValue(EmpresaAtual());
  // The group field stays disabled until a valid family is entered in Edt_FamiliaExit.
  Edt_Grupo->SetEnabled(false);
  acompanhaGrupo();
  // Closing before opening makes the local company list read the server again each time the window
  // shows.
  Q_EmpresaLocal.Close();
  Q_EmpresaLocal.Open();
  cbxEmpresaLocal->SetKeyValue(sys::Variant::fromInteger(0));
  // This comes after the company key is set, because the warehouse list is filtered by
  // cbxEmpresa's KeyValue.
  CarregaAlmoxarifados();
  ChkBxMovimentacaoBancariaCredito->SetEnabled(ChkBxMovimentacaoBancaria->Checked());
}

void TF_RDemonstrativoResultadoExercicio::CarregaAlmoxarifados() {
  // The In-clause key and the memo are both emptied, so they hold only the list for the current
  // company.
  LimpaClausulaIn(kChaveAlmoxarifado);
  MAlmoxarifado->Lines().Clear();
  db::Query query(QStringLiteral("data_base"));
  query.SQL().Add(QStringLiteral("select a.codigo_almoxarifado, a.nome"));
  query.SQL().Add(QStringLiteral("from norva_mat.almoxarifado a"));
  query.SQL().Add(QStringLiteral("where norva.permissao_empresa(a.codigo_empresa) = 1"));
  // With a company code of null or 0, decode compares a.codigo_empresa with itself, so every
  // permitted company's warehouses are listed.
  query.SQL().Add(QStringLiteral(
      "and a.codigo_empresa = decode(nvl(:codigo_empresa,0),0,a.codigo_empresa,:codigo_empresa)"));
  query.SQL().Add(QStringLiteral("and a.ativo = 1"));
  query.SQL().Add(QStringLiteral("order by a.codigo_almoxarifado"));
  query.ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(cbxEmpresa->KeyValue().toDouble());
  query.Open();
  // The field reference is taken once and read on each row as the loop advances.
  const db::Field& codigo = query.FieldByName(QStringLiteral("codigo_almoxarifado"));
  for (; !query.Eof(); query.Next()) {
    MAlmoxarifado->Lines().Add(codigo.AsString());
    InsereClausulaIn(kChaveAlmoxarifado, sys::Variant::fromDouble(codigo.AsFloat()));
  }
}

// Picking a company replaces the warehouse memo, so any manual edits to it are lost.
void TF_RDemonstrativoResultadoExercicio::cbxEmpresaCloseUp(ui::TObject*) { CarregaAlmoxarifados(); }

void TF_RDemonstrativoResultadoExercicio::cbxEmpresaExit(ui::TObject*) { CarregaAlmoxarifados(); }

void TF_RDemonstrativoResultadoExercicio::ChkBxMovimentacaoBancariaClick(ui::TObject*) {
  // After a click the credit box is never left checked while disabled, so its flag is 0 whenever
  // bank movement is off.
  ChkBxMovimentacaoBancariaCredito->SetEnabled(ChkBxMovimentacaoBancaria->Checked());
  if (!ChkBxMovimentacaoBancariaCredito->Enabled()) ChkBxMovimentacaoBancariaCredito->SetChecked(false);
}

void TF_RDemonstrativoResultadoExercicio::avisaSemEmpresas() {
  const QString usuario = UsuarioBanco();
  ui::MessageDlg(
      QStringLiteral("O usuário %1 não tem acesso a nenhuma empresa; por isso a lista Empresa está "
                     "vazia e o relatório não pode ser emitido. Peça ao administrador do sistema "
                     "que conceda o acesso com \"erpdb grant <arquivo> %1 <empresa>\".")
          .arg(usuario),
      ui::mtWarning, ui::mbOK);
}

// The group search button and the group exclusion list follow the group field's enabled state.
void TF_RDemonstrativoResultadoExercicio::acompanhaGrupo() {
  const bool enabled = Edt_Grupo->Enabled();
  Btn_PesquisaGrupo->SetEnabled(enabled);
  MDesconsideraGrupo->SetEnabled(enabled);
  Btn_PesquisaDesconsiderarGrupo->SetEnabled(enabled);
}

// --- The code checks

void TF_RDemonstrativoResultadoExercicio::rejeita(const QString& message, ui::TMsgDlgType type,
                                                  ui::TLabel* label, TNumEdit& field, bool abort) {
  // Shows the message, clears the given label if any, and returns focus to the field.
  ui::MessageDlg(message, type, ui::mbOK);
  if (label) label->SetCaption(QString());
  field.SetFocus();
  // With abort set, ui::Abort stops this handler and whatever called it, including a run that is
  // in ExecutaConsultas.
  if (abort) ui::Abort();
}

void TF_RDemonstrativoResultadoExercicio::Edt_ContaContabilExit(ui::TObject*) {
  const double conta = asFloat(Edt_ContaContabil->Value());
  // Account 0 means all accounts, so there is nothing to look up.
  if (conta == 0) {
    lbNomeEmpenho->SetCaption(QStringLiteral("<Todas>"));
    return;
  }
  db::Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(QStringLiteral("select conta, classificacao, descricao, ativa,"));
  query.SQL().Add(
      QStringLiteral("norva_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil)possui_filhos"));
  query.SQL().Add(QStringLiteral("from norva_fis.conta_contabil c"));
  // The account is accepted if it belongs to the chosen company or to any company whose filial row
  // names the chosen company.
  query.SQL().Add(QStringLiteral("where ((c.codigo_empresa = :codigo_empresa)or"));
  query.SQL().Add(QStringLiteral("( c.codigo_empresa in ( select codigo_empresa"));
  query.SQL().Add(QStringLiteral("from norva_fis.filial"));
  query.SQL().Add(QStringLiteral("where codigo_empresa_filial = :codigo_empresa"));
  query.SQL().Add(QStringLiteral(")))"));
  query.SQL().Add(QStringLiteral("and c.conta = :conta"));
  // The company code comes from Q_Empresa's current row.
  query.ParamByName(QStringLiteral("codigo_empresa"))
      .SetAsFloat(Q_Empresa.FieldByName(QStringLiteral("codigo_empresa")).AsFloat());
  query.ParamByName(QStringLiteral("conta")).SetAsFloat(conta);
  query.Open();
  // Each failed check aborts, so the later checks only run on a row that was found.
  if (query.IsEmpty())
    rejeita(QStringLiteral("Conta Contábil inexistente!"), ui::mtWarning, lbNomeEmpenho, *Edt_ContaContabil,
            true);
  if (query.FieldByName(QStringLiteral("ativa")).AsInteger() == 0)
    rejeita(QStringLiteral("Conta Contábil Inativa!"), ui::mtWarning, lbNomeEmpenho, *Edt_ContaContabil,
            true);
  // An account with child accounts is refused; only leaf accounts pass.
  if (query.FieldByName(QStringLiteral("possui_filhos")).AsInteger() == 1) {
    rejeita(QStringLiteral("Conta Contábil não é do tipo analítica!"), ui::mtWarning, lbNomeEmpenho,
            *Edt_ContaContabil, true);
  }
  const QString descricao = query.FieldByName(QStringLiteral("descricao")).AsString();
  // Accounts left out under another account do not carry over.
  if (lbNomeEmpenho->Caption() != descricao) {
    LimpaClausulaIn(kChaveDesconsideraContas);
    MDesconsideraContas->Lines().Clear();
  }
  lbNomeEmpenho->SetCaption(descricao);
}

void TF_RDemonstrativoResultadoExercicio::Edt_FamiliaExit(ui::TObject* Sender) {
  const double familia = asFloat(Edt_Familia->Value());
  // Family 0 resets the group to all, clears the group exclusions and disables the group controls.
  if (familia == 0) {
    Label11->SetCaption(QStringLiteral("<Todas>"));
    Edt_Grupo->SetText(QString());
    Edt_GrupoExit(Sender);
    MDesconsideraGrupo->Clear();
    Edt_Grupo->SetEnabled(false);
    acompanhaGrupo();
    return;
  }
  db::Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(QStringLiteral("select f.codigo_familia, f.nome"));
  query.SQL().Add(QStringLiteral("from norva_mat.familia f"));
  query.SQL().Add(QStringLiteral("where f.codigo_familia = :codigo_familia"));
  query.ParamByName(QStringLiteral("codigo_familia")).SetAsFloat(familia);
  query.Open();
  // An unknown family clears its label and leaves the group disabled, but does not abort.
  if (query.IsEmpty()) {
    // The action that moved the focus (a run, say) goes on.
    rejeita(QStringLiteral("Família inválida ou não cadastrada!"), ui::mtWarning, Label11, *Edt_Familia,
            false);
    return;
  }
  Edt_Grupo->SetEnabled(true);
  acompanhaGrupo();
  const QString nome = query.FieldByName(QStringLiteral("NOME")).AsString();
  // A new family resets the group and moves focus there, because the old group may not belong to
  // it.
  if (Label11->Caption() != nome) {
    Edt_Grupo->SetText(QString());
    Edt_GrupoExit(Sender);
    Edt_Grupo->SetFocus();
  }
  Label11->SetCaption(nome);
}

void TF_RDemonstrativoResultadoExercicio::Edt_GrupoExit(ui::TObject*) {
  const double grupo = asFloat(Edt_Grupo->Value());
  if (grupo == 0) {
    Label8->SetCaption(QStringLiteral("<Todos>"));
    return;
  }
  db::Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(QStringLiteral("select g.codigo_grupo, g.nome, g.codigo_familia, g.ativo"));
  query.SQL().Add(QStringLiteral("from norva_mat.grupo g"));
  query.SQL().Add(QStringLiteral(
      "where g.codigo_familia = decode(nvl(:codigo_familia,0),0,g.codigo_familia,:codigo_familia)"));
  query.SQL().Add(QStringLiteral("and g.codigo_grupo   = :codigo_grupo"));
  query.ParamByName(QStringLiteral("codigo_familia")).SetAsFloat(asFloat(Edt_Familia->Value()));
  query.ParamByName(QStringLiteral("codigo_grupo")).SetAsFloat(grupo);
  query.Open();
  // An unknown group does not abort, so a run goes on with the entered code.
  if (query.IsEmpty()) {
    // The label keeps the name it had, and the action goes on.
    rejeita(QStringLiteral("Grupo inválido ou não cadastrado!"), ui::mtWarning, nullptr, *Edt_Grupo, false);
    return;
  }
  // An inactive group aborts, and this dialog is an error rather than a warning.
  if (query.FieldByName(QStringLiteral("ativo")).AsFloat() != 1) {
    rejeita(QStringLiteral("Atenção! Grupo Informado não está ativo!"), ui::mtError, Label8, *Edt_Grupo,
            true);
  }
  const QString nome = query.FieldByName(QStringLiteral("NOME")).AsString();
  // A changed group name clears the group exclusions, like the account case above.
  if (Label8->Caption() != nome) {
    LimpaClausulaIn(kChaveDesconsideraGrupo);
    MDesconsideraGrupo->Lines().Clear();
  }
  Label8->SetCaption(nome);
}

// --- F3 (the search buttons are in U_RDemonstrativoResultadoExercicioPesquisa.cpp)

void TF_RDemonstrativoResultadoExercicio::Edt_ContaContabilKeyDown(ui::TObject*, ui::Word& Key,
                                                                   ui::TShiftState) {
  // For the account, F3 works only while its search button is enabled.
  if (Key == ui::VK_F3 && Btn_PesquisaEmpenho->Enabled()) Btn_PesquisaEmpenho->Click();
}

void TF_RDemonstrativoResultadoExercicio::Edt_FamiliaKeyDown(ui::TObject*, ui::Word& Key, ui::TShiftState) {
  if (Key == ui::VK_F3) Btn_PesquisaFamilia->Click();
}

void TF_RDemonstrativoResultadoExercicio::Edt_GrupoKeyDown(ui::TObject*, ui::Word& Key, ui::TShiftState) {
  if (Key == ui::VK_F3) Btn_PesquisaGrupo->Click();
}

// --- The run

void TF_RDemonstrativoResultadoExercicio::CopiaLista(const ui::TMemo& memo, std::int32_t chave,
                                                     QString& text) {
  // The key is rebuilt from scratch, while text is appended to, so the caller must clear text
  // first.
  LimpaClausulaIn(chave);
  const QStringList lines = memo.Lines().ToStringList();
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    // A line of blanks is not empty: its conversion fails, as any other non-number.
    InsereClausulaIn(chave, sys::Variant::fromInteger(sys::StrToInt(line)));
    // Lines "3", "" and "7" give "3,7,". The caller removes the trailing comma.
    text += line + QLatin1Char(',');
  }
}

void TF_RDemonstrativoResultadoExercicio::B_VisualizaClick(ui::TObject* Sender) {
  // The base class handler runs before any of this window's checks.
  TF_Print_Form5::B_VisualizaClick(Sender);
  {
    forms::RunProgress progresso(*this);
    // The rollback resets progresso_ when the scope ends, also when ui::Abort unwinds, so etapa
    // never uses the destroyed progress object.
    const QScopedValueRollback<forms::RunProgress*> emAndamento(progresso_, &progresso);
    ExecutaConsultas();
  }
  // ---- The report: layout by the options, then the preview window or the printer.
  ImprimeRelatorio(Sender);
}

bool TF_RDemonstrativoResultadoExercicio::DatasAceitas() {
  const QDate primeira(1900, 1, 1);
  const std::pair<ui::TDateEdit*, const char*> datas[] = {
      {Edt_DataInicio, "inicial"}, {Edt_DataFim, "final"}, {Edt_DataBase, "base"}};
  for (const auto& [edit, nome] : datas) {
    // The displayed text is parsed, not Date(). Text that does not parse as a date passes here and
    // is left to the later checks.
    const QDate mostrada = QDate::fromString(edit->displayText(), QStringLiteral("dd/MM/yyyy"));
    // Example: "31/12/1899" is valid and earlier than 01/01/1900, so it is refused. Only the first
    // refused date is reported.
    if (!mostrada.isValid() || mostrada >= primeira) continue;
    ui::MessageDlg(QStringLiteral("ATENÇÃO: A data %1 deve ser igual ou posterior a %2.")
                       .arg(QLatin1String(nome), primeira.toString(QStringLiteral("dd/MM/yyyy"))),
                   ui::mtWarning, ui::mbOK);
    edit->SetFocus();
    return false;
  }
  return true;
}

void TF_RDemonstrativoResultadoExercicio::ExecutaConsultas() {
  if (!DatasAceitas()) ui::Abort();
  // ValidaPeriodo checks the start and end dates together; a false result ends the run.
  if (!ValidaPeriodo(Edt_DataInicio, Edt_DataFim, Edt_DataInicio->Date(), Edt_DataFim->Date())) ui::Abort();

  // Through the fields' exit events: an account or inactive group rejected ends the run.
  for (TNumEdit* field : {Edt_ContaContabil, Edt_Familia, Edt_Grupo}) {
    // The handlers are called directly so that codes typed but never left are still checked; a
    // field without a handler is skipped.
    if (field->OnExit) {
      const ui::TNotifyEvent check = field->OnExit;
      check(this);
    }
  }

  // Cleared because CopiaLista appends to them.
  Almoxarifado.clear();
  DesconsideraContas.clear();
  DesconsideraGrupo.clear();
  CategoriaCompra.clear();

  CopiaLista(*MAlmoxarifado, kChaveAlmoxarifado, Almoxarifado);
  // A memo with no lines, or only empty ones, leaves the text empty and ends the run here.
  if (Almoxarifado.trimmed().isEmpty()) {
    ui::MessageDlg(QStringLiteral("Atenção! O Almoxarifado deve ser informado!."), ui::mtWarning, ui::mbOK);
    MAlmoxarifado->SetFocus();
    ui::Abort();
  }
  // Safe without a guard, since the check above ensures there is a trailing comma. Example: "3,7,"
  // becomes "3,7".
  Almoxarifado.chop(1);
  const auto dropTrailingComma = [](QString& text) {
    // The optional lists may be empty, so the comma is dropped only when there is text.
    if (!text.trimmed().isEmpty()) text.chop(1);
  };
  CopiaLista(*MDesconsideraContas, kChaveDesconsideraContas, DesconsideraContas);
  dropTrailingComma(DesconsideraContas);
  CopiaLista(*MDesconsideraGrupo, kChaveDesconsideraGrupo, DesconsideraGrupo);
  dropTrailingComma(DesconsideraGrupo);
  CopiaLista(*MCategoriaCompra, kChaveCategoriaCompra, CategoriaCompra);
  dropTrailingComma(CategoriaCompra);

  // Closed first so the parameters are set on a closed query before the new open.
  Qr_Relatorio.Close();
  Qr_Relatorio.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(cbxEmpresa->KeyValue().toDouble());
  Qr_Relatorio.ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDateTime(Edt_DataInicio->Date());
  Qr_Relatorio.ParamByName(QStringLiteral("DATA_FINAL")).SetAsDateTime(Edt_DataFim->Date());
  Qr_Relatorio.ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetAsFloat(asFloat(Edt_Familia->Value()));
  Qr_Relatorio.ParamByName(QStringLiteral("CODIGO_GRUPO")).SetAsFloat(asFloat(Edt_Grupo->Value()));
  Qr_Relatorio.ParamByName(QStringLiteral("TIPO")).SetAsString(RdG_GrupoTipo->Value());
  // The after-open chain opens the five other queries before this returns.
  etapa(QStringLiteral("Estoque, compras e vendas por grupo"));
  Qr_Relatorio.Open();

  // By now the chain has already opened the other five queries; only an empty main result ends the
  // run.
  if (Qr_Relatorio.IsEmpty()) {
    ui::MessageDlg(
        QStringLiteral("Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!."),
        ui::mtInformation, ui::mbOK);
    ui::Abort();
  }
}

void TF_RDemonstrativoResultadoExercicio::AjustaRelatorio() {
  // The three check boxes go in brace order (break by cost object, bank movement, credit), so they
  // must match the order of PrepareRun's argument.
  relatorio_->PrepareRun({ChkBxQuebrarObjetoCusto->Checked(), ChkBxMovimentacaoBancaria->Checked(),
                          ChkBxMovimentacaoBancariaCredito->Checked()});
}

void TF_RDemonstrativoResultadoExercicio::ImprimeRelatorio(ui::TObject* Sender) {
  AjustaRelatorio();
  report::TppReport& report = relatorio_->ppReport;
  // Only the print button goes to the printer, with printing to a file allowed; every other sender
  // previews on screen.
  if (Sender == B_Imprime) {
    report.SetAllowPrintToFile(true);
    report.SetDeviceType(report::DeviceType::Printer);
    report.Print();
    return;
  }
  report.SetDeviceType(report::DeviceType::Screen);
  Preview(Sender, report);
}

// --- The after-open chain

void TF_RDemonstrativoResultadoExercicio::Qr_RelatorioAfterOpen(db::Query&) {
  // Company and period are copied from Qr_Relatorio's parameters, so every query uses the same
  // values as the main query. The base date and local company are read from the controls.
  const auto periodoEEmpresa = [this](db::Query& query) {
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetAsFloat(Qr_Relatorio.ParamByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
    query.ParamByName(QStringLiteral("DATA_INICIAL"))
        .SetAsDateTime(Qr_Relatorio.ParamByName(QStringLiteral("DATA_INICIAL")).AsDateTime());
    query.ParamByName(QStringLiteral("DATA_FINAL"))
        .SetAsDateTime(Qr_Relatorio.ParamByName(QStringLiteral("DATA_FINAL")).AsDateTime());
    query.ParamByName(QStringLiteral("DATA_BASE")).SetAsDateTime(Edt_DataBase->Date());
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"))
        .SetAsFloat(cbxEmpresaLocal->KeyValue().toDouble());
  };
  // Null reads as 0 (Field::AsFloat), also on an empty result.
  const auto valor = [](const db::Query& query, const char* field) {
    return query.FieldByName(QLatin1String(field)).AsFloat();
  };

  // Receipts and payments open first, because the updated gross profit below takes their discounts
  // and interest.
  etapa(QStringLiteral("Recebimentos"));
  Qr_Recebimentos.Close();
  periodoEEmpresa(Qr_Recebimentos);
  Qr_Recebimentos.Open();

  etapa(QStringLiteral("Pagamentos"));
  Qr_Pagamento.Close();
  periodoEEmpresa(Qr_Pagamento);
  Qr_Pagamento.Open();

  etapa(QStringLiteral("Despesas por conta"));
  Qr_DespesaContabil.Close();
  periodoEEmpresa(Qr_DespesaContabil);
  Qr_DespesaContabil.ParamByName(QStringLiteral("CODIGO_EMPENHO"))
      .SetAsFloat(asFloat(Edt_ContaContabil->Value()));
  Qr_DespesaContabil.ParamByName(QStringLiteral("TIPO_DATA")).SetAsString(cxRadioGroup1->Value());
  const auto flag = [](const ui::TCheckBox& box) { return box.Checked() ? 1 : 0; };
  Qr_DespesaContabil.ParamByName(QStringLiteral("listar_movimento_bancario"))
      .SetAsInteger(flag(*ChkBxMovimentacaoBancaria));
  Qr_DespesaContabil.ParamByName(QStringLiteral("listar_objeto_custo"))
      .SetAsInteger(flag(*ChkBxQuebrarObjetoCusto));
  Qr_DespesaContabil.ParamByName(QStringLiteral("listar_credito"))
      .SetAsInteger(flag(*ChkBxMovimentacaoBancariaCredito));
  // Opening this runs Qr_DespesaContabilAfterOpen, which shows or hides the expense region before
  // the profit queries open.
  Qr_DespesaContabil.Open();

  etapa(QStringLiteral("Lucro bruto atualizado e lucro líquido"));
  Qr_LucroBrutoAtualizado.Close();
  // Takes its inputs from the first row of the main query and from the receipt and payment totals
  // opened above.
  Qr_LucroBrutoAtualizado.ParamByName(QStringLiteral("LUCRO_BRUTO"))
      .SetAsFloat(valor(Qr_Relatorio, "LUCRO_BRUTO"));
  Qr_LucroBrutoAtualizado.ParamByName(QStringLiteral("DESCONTO_CLIENTE"))
      .SetAsFloat(valor(Qr_Recebimentos, "DESCONTO"));
  Qr_LucroBrutoAtualizado.ParamByName(QStringLiteral("JUROS_CLIENTE"))
      .SetAsFloat(valor(Qr_Recebimentos, "ACRESCIMO"));
  Qr_LucroBrutoAtualizado.ParamByName(QStringLiteral("DESCONTO_FORNECEDOR"))
      .SetAsFloat(valor(Qr_Pagamento, "PAGAMENTO_DESCONTO"));
  Qr_LucroBrutoAtualizado.ParamByName(QStringLiteral("JUROS_FORNECEDOR"))
      .SetAsFloat(valor(Qr_Pagamento, "PAGAMENTO_ACRESCIMO"));
  Qr_LucroBrutoAtualizado.Open();

  // Net profit depends on the updated gross profit, the expense total and the sales value, so it
  // must open last.
  Qr_LucroLiquido.Close();
  Qr_LucroLiquido.ParamByName(QStringLiteral("LUCRO_BRUTO"))
      .SetAsFloat(valor(Qr_LucroBrutoAtualizado, "LUCRO_BRUTO_ATUALIZADO"));
  Qr_LucroLiquido.ParamByName(QStringLiteral("TOTAL_DESPESAS"))
      .SetAsFloat(valor(Qr_DespesaContabil, "VALOR_TOTAL"));
  Qr_LucroLiquido.ParamByName(QStringLiteral("VALOR_VENDA"))
      .SetAsFloat(valor(Qr_Relatorio, "VALOR_TOTAL_VENDA"));
  Qr_LucroLiquido.Open();
}

void TF_RDemonstrativoResultadoExercicio::etapa(const QString& texto) {
  // The progress display exists only during a run, and OnEtapa may be unset, so each is checked on
  // its own.
  if (progresso_) progresso_->Step(texto);
  if (OnEtapa) OnEtapa(texto);
}

void TF_RDemonstrativoResultadoExercicio::Qr_DespesaContabilAfterOpen(db::Query& DataSet) {
  // The expense region shows only when the expense query returned rows; the flag keeps that result
  // for later use.
  regiaoDespesaVisivel_ = !DataSet.IsEmpty();
  // Guarded for a call made before relatorio_ has been created.
  if (relatorio_) relatorio_->ShowExpenseRegion(regiaoDespesaVisivel_);
}
