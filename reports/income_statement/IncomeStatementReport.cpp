/*
 * Builds the printed income statement from its layout resource and drives it through a run. The
 * constructor checks all six data sources, loads the layout, and binds the pipelines and handlers
 * by name. The window calls PrepareRun and ShowExpenseRegion before printing. While printing,
 * ppReportBeforePrint fills the logo and header labels. The stock header band is hidden after a
 * detail band prints and shown again when ppRegion2 prints. Each cost-object footer sizes itself
 * from the line count of its last row. HeaderLabels also feeds the workbook, so both show the same
 * header texts.
 */
#include "reports/income_statement/IncomeStatementReport.h"

#include "platform/db/Fields.h"
#include "platform/report/Band.h"
#include "platform/report/GraphicElements.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/TextElements.h"
#include "plugin/DBRoutines.h"

#include <stdexcept>

// The module may start before the static initialisers of its resources have run.
static void registerLayoutResource() { Q_INIT_RESOURCE(erpmodule_income_statement_layout); }

namespace income_statement {

namespace {

constexpr QLatin1String kLayout(":/income_statement/U_RDemonstrativoResultadoExercicio.report.json");
// This is the expense pipeline whose current row the cost-object footer reads.
const QString kExpensePipeline = QStringLiteral("ppBDEPipeline_DespesaContabil");

// "text - name", as the header shows a code beside its name.
QString codeAndName(const QString& code, const QString& name) { return code + QStringLiteral(" - ") + name; }

}  // namespace

// Texts pass through unchanged except for the joins. Dates are joined with " a ", and codes with "
// - " and their names: familia "12" with nomeFamilia "X" gives "12 - X".
StatementHeader HeaderLabels(const HeaderTexts& texts, const RunOptions& options) {
  StatementHeader labels;
  labels.empresaLocal = texts.empresaLocal;
  labels.empresa = texts.empresa;
  labels.periodo = texts.dataInicio + QStringLiteral(" a ") + texts.dataFim;
  labels.relativoA = texts.relativoA;
  labels.dataBase = texts.dataBase;
  labels.contaContabil = codeAndName(texts.contaContabil, texts.nomeContaContabil);
  labels.almoxarifados = texts.almoxarifado;
  labels.categoriasCompra = texts.categoriaCompra;
  labels.tipoGrupo = texts.tipoGrupo;
  labels.familia = codeAndName(texts.familia, texts.nomeFamilia);
  // An empty group code becomes "0", so the label reads "0 - " plus the name instead of starting
  // with " - ".
  labels.grupo = codeAndName(texts.grupo.isEmpty() ? QStringLiteral("0") : texts.grupo, texts.nomeGrupo);
  labels.desconsiderarContas = texts.desconsiderarContas;
  labels.desconsiderarGrupos = texts.desconsiderarGrupos;
  labels.imprimeMovimentacaoBancaria = options.movimentacaoBancaria;
  labels.quebrarObjetoCusto = options.quebrarObjetoCusto;
  return labels;
}

IncomeStatementReport::IncomeStatementReport(const ReportDataSources& sources)
    : LogoSource(&LogotipoEmpresa), UserSource(&UsuarioBanco) {
  const std::pair<const char*, db::DataSource*> bindings[] = {
      {"ppBDEPipeline", sources.relatorio},
      {"ppBDEPipeline_Recebimentos", sources.recebimentos},
      {"ppBDEPipeline_Pagamento", sources.pagamento},
      {"ppBDEPipeline_DespesaContabil", sources.despesaContabil},
      {"ppBDEPipeline_LucroBrutoAtualizado", sources.lucroBrutoAtualizado},
      {"ppBDEPipeline_LucroLiquido", sources.lucroLiquido}};
  // All six sources are checked before anything loads. A missing one throws with its pipeline's
  // name and no pipeline is bound.
  for (const auto& [pipeline, source] : bindings)
    if (!source)
      throw std::invalid_argument(QStringLiteral("Fonte de dados não informada para '%1'")
                                      .arg(QLatin1String(pipeline))
                                      .toStdString());

  // This must come before LoadLayout, which reads the layout from this resource.
  registerLayoutResource();
  report::LoadLayout(ppReport, kLayout);
  for (const auto& [pipeline, source] : bindings)
    ppReport.Pipeline(QLatin1String(pipeline)).SetDataSource(source);
  // Each handler captures this. Copying is deleted, so the pointer always refers to the object
  // that owns ppReport.
  ppReport.BindHandler(QStringLiteral("ppReportBeforePrint"), [this] { ppReportBeforePrint(); });
  ppReport.BindHandler(QStringLiteral("ppDetailBand2AfterPrint"), [this] { ppDetailBand2AfterPrint(); });
  ppReport.BindHandler(QStringLiteral("ppGroupFooterBand1BeforePrint"),
                       [this] { ppGroupFooterBand1BeforePrint(); });
  ppReport.BindHandler(QStringLiteral("ppRegion2Print"), [this] { ppRegion2Print(); });
  ppReport.BindHandler(QStringLiteral("ppDBTextDescricaoContaGetText"),
                       [this](QString& text) { ppDBTextDescricaoContaGetText(text); });
}

// Printable components and bands each have their own SetVisible, so the component is tried as each
// in turn. An unknown name or another type throws std::invalid_argument, so a renamed layout
// component fails on the first run.
void IncomeStatementReport::setVisible(const QString& name, bool visible) {
  report::TppComponent* component = ppReport.FindComponent(name);
  if (auto* printable = dynamic_cast<report::TppPrintable*>(component)) {
    printable->SetVisible(visible);
  } else if (auto* band = dynamic_cast<report::TppBand*>(component)) {
    band->SetVisible(visible);
  } else {
    throw std::invalid_argument(
        QStringLiteral("Componente '%1' não encontrado no relatório").arg(name).toStdString());
  }
}

// ppGroupHeaderBand2 is shown again at the end of this method because ppDetailBand2AfterPrint
// hides it during a run. Without that, a second run would start with the stock header hidden.
void IncomeStatementReport::PrepareRun(const RunOptions& options) {
  const bool porObjeto = options.quebrarObjetoCusto;
  setVisible(QStringLiteral("pplblCodigoObjetoCusto"), porObjeto);
  setVisible(QStringLiteral("pplblDescricaoObjetoCusto"), porObjeto);
  setVisible(QStringLiteral("ppGroupFooterBand1"), porObjeto);

  auto& codigoConta = Component<report::TppLabel>(QStringLiteral("ppLblCodigoConta"));
  auto& descricaoConta = Component<report::TppLabel>(QStringLiteral("ppLblDescricaoConta"));
  // Without the cost-object breakdown, the account columns move into the cost-object columns'
  // space. The code moves from 3.5158 to 0.0937 inches, and the description from 3.9446 to 0.5226
  // inches.
  codigoConta.SetLeft(porObjeto ? kCodigoContaComObjeto : kCodigoContaSemObjeto);
  descricaoConta.SetLeft(porObjeto ? kDescricaoContaComObjeto : kDescricaoContaSemObjeto);
  // The data fields take their label's new left edge, so the values stay under their headings.
  Component<report::TppDBText>(QStringLiteral("ppDBTextDescricaoConta")).SetLeft(descricaoConta.Left());
  Component<report::TppDBText>(QStringLiteral("ppDBTextCodigoConta")).SetLeft(codigoConta.Left());

  for (const char* name : {"ppDBTextCredito", "ppLineCredito", "ppDBCalcCreditoObjetoCusto",
                           "ppDBCalcTotalCredito", "ppLabelCredito"})
    setVisible(QLatin1String(name), options.movimentacaoBancariaCredito);
  Component<report::TppCheckBox>(QStringLiteral("myCheckBoxImprimeMovimentacaoBancaria"))
      .SetChecked(options.movimentacaoBancaria);
  Component<report::TppCheckBox>(QStringLiteral("myCheckBoxQuebrarObjetoCusto")).SetChecked(porObjeto);
  setVisible(QStringLiteral("ppGroupHeaderBand2"), true);
}

// An empty expense query hides ppRegion1, so no empty expense section prints.
void IncomeStatementReport::ShowExpenseRegion(bool hasRows) {
  setVisible(QStringLiteral("ppRegion1"), hasRows);
}

void IncomeStatementReport::loadLogoOnce() {
  auto& logo = Component<report::TppImage>(QStringLiteral("ppImage1"));
  // A tag of 0 means the logo is not loaded yet. A hidden logo is skipped and keeps tag 0, so it
  // loads on the first run in which it is visible.
  if (!logo.Visible() || logo.Tag() != 0) return;
  // Once per report: later runs keep this picture, even for another company.
  logo.SetTag(1);
  // A missing LogoSource counts as no logo. With no picture the image is cleared rather than left
  // as designed.
  const std::unique_ptr<QImage> picture = LogoSource ? LogoSource() : nullptr;
  if (picture)
    logo.SetPicture(*picture);
  else
    logo.Clear();
}

void IncomeStatementReport::ppReportBeforePrint() {
  loadLogoOnce();
  // Without HeaderSource, the labels and imprimeCredito_ keep the values of the last run that had
  // one.
  if (HeaderSource) {
    const HeaderTexts header = HeaderSource();
    const auto setCaption = [this](const char* name, const QString& caption) {
      Component<report::TppLabel>(QLatin1String(name)).SetCaption(caption);
    };
    // Default options are enough here, because only the caption fields of the result are used.
    const StatementHeader labels = HeaderLabels(header, {});
    setCaption("ppEmpresaLocal", labels.empresaLocal);
    setCaption("ppEmpresa", labels.empresa);
    setCaption("ppPeriodo", labels.periodo);
    setCaption("ppRelativo", labels.relativoA);
    setCaption("ppDataBase", labels.dataBase);
    setCaption("ppContaContabil", labels.contaContabil);
    setCaption("ppAlmoxarifado", labels.almoxarifados);
    setCaption("ppCategoriaCompra", labels.categoriasCompra);
    setCaption("ppTipoGrupo", labels.tipoGrupo);
    setCaption("ppFamilia", labels.familia);
    setCaption("ppGrupo", labels.grupo);
    setCaption("ppDesconsiderarContas", labels.desconsiderarContas);
    setCaption("ppDesconsiderarGrupos", labels.desconsiderarGrupos);
    // This is kept for the cost-object footers of this run, which read it as each one prints.
    imprimeCredito_ = header.imprimeCredito;
  }
  // The user name is set on every run, and is empty when there is no UserSource.
  Component<report::TppLabel>(QStringLiteral("ppNomeUsuario"))
      .SetCaption(UserSource ? UserSource() : QString());
}

void IncomeStatementReport::ppDetailBand2AfterPrint() {
  // Once a detail band prints, the stock header stays hidden until ppRegion2Print shows it again.
  setVisible(QStringLiteral("ppGroupHeaderBand2"), false);
}

void IncomeStatementReport::ppGroupFooterBand1BeforePrint() {
  // The footer sees the last row of its cost object, whose line number is the count.
  const db::Field* field =
      ppReport.Pipeline(kExpensePipeline).FindField(QStringLiteral("LINHA_OBJETO_CUSTO"));
  // A missing field counts as 0 lines. That means no subtotals and the full-height footer.
  const double linhas = field ? field->AsFloat() : 0;

  // A cost object with 3 lines shows its subtotals. One with a single line hides them, since they
  // would equal that line.
  const bool subtotal = linhas > 1;
  for (const char* name :
       {"ppDBCalcValorObjetoCusto", "ppLineValor", "ppDBCalcPercentualObjetoCusto", "ppLinePercentual",
        "ppDBCalcDebitoObjetoCusto", "ppLineDebito", "ppLineCredito", "ppDBCalcCreditoObjetoCusto"})
    setVisible(QLatin1String(name), subtotal);
  // The credit column follows the credit option alone, subtotal or not.
  for (const char* name : {"ppDBTextCredito", "ppLineCredito", "ppDBCalcCreditoObjetoCusto",
                           "ppDBCalcTotalCredito", "ppLabelCredito"})
    setVisible(QLatin1String(name), imprimeCredito_);

  // A single line shrinks the footer from 0.1979 to about 0.066 inches. Any other count, including
  // 0, keeps the full height.
  Component<report::TppBand>(QStringLiteral("ppGroupFooterBand1"))
      .SetHeight(linhas == 1 ? kRodapeObjetoCustoUmaLinha : kRodapeObjetoCusto);
}

void IncomeStatementReport::ppRegion2Print() { setVisible(QStringLiteral("ppGroupHeaderBand2"), true); }

// The expense line without an account reads as the workbook names it, not as a blank.
void IncomeStatementReport::ppDBTextDescricaoContaGetText(QString& text) const {
  // This is the same kSemContaContabil text that the monthly sheet gives a row without an account.
  if (text.isEmpty()) text = QString::fromUtf8(kSemContaContabil);
}

}  // namespace income_statement
