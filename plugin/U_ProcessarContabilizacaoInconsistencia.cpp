/*
 * Builds the accounting inconsistency list window and its printable report. The constructor
 * registers handlers, the data source and components, writes the query's SQL, and loads the report
 * layout with its pipeline bound to DS_Inconsistencia, the same source the grid reads.
 * CreateComponents opens the query once the base window's components exist. FormCreate then fills
 * the company and period strings, which RelatorioBeforePrint copies into the header labels at each
 * print run.
 */
#include "plugin/U_ProcessarContabilizacaoInconsistencia.h"

#include "platform/report/LayoutLoader.h"
#include "platform/report/TextElements.h"
#include "platform/sys/Format.h"
#include "platform/ui/CxGrid.h"
#include "plugin/DBRoutines.h"

#include <stdexcept>

// The library may start before the static initialisers of its resources have run.
static void registerModuleResources() { Q_INIT_RESOURCE(erpmodule_resources); }

namespace {

// The layout is read from a resource, so it can only load after the module's resources are
// registered in the constructor.
constexpr QLatin1String kLayout(":/plugin/U_ProcessarContabilizacaoInconsistencia.report.json");

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia() {
  // This must run before AddDescription and LoadLayout, since both read this module's resources.
  registerModuleResources();
  AddDescription(QStringLiteral(":/plugin/U_ProcessarContabilizacaoInconsistencia.json"));
  RegisterHandler(QStringLiteral("FormCreate"), &TF_ProcessarContabilizacaoInconsistencia::FormCreate);
  RegisterHandler(QStringLiteral("FormShow"), &TF_ProcessarContabilizacaoInconsistencia::FormShow);
  RegisterHandler(QStringLiteral("B_ImprimeClick"),
                  &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
  RegisterDataSource(QStringLiteral("DS_Inconsistencia"), &DS_Inconsistencia);
  DeclareComponent(ToolButton1, QStringLiteral("ToolButton1"));
  DeclareComponent(B_Imprime, QStringLiteral("B_Imprime"));
  DeclareComponent(cxGrid1, QStringLiteral("cxGrid1"));

  // The description is cut to its first 250 characters so the grid gets a bounded column. The rows
  // come ordered by data, then especie.
  Q_Inconsistencia.SQL().Add(QStringLiteral("select i.*,"));
  Q_Inconsistencia.SQL().Add(QStringLiteral("substr(i.descricao_erro, 1, 250) descricao"));
  Q_Inconsistencia.SQL().Add(QStringLiteral("from norva_fis.inconsistencia_contabilizacao i"));
  Q_Inconsistencia.SQL().Add(QStringLiteral("order by i.data,"));
  Q_Inconsistencia.SQL().Add(QStringLiteral("i.especie"));

  report::LoadLayout(Relatorio, kLayout);
  // The report and the grid share one data source, so a printout lists the same rows the window
  // shows.
  Relatorio.Pipeline(QStringLiteral("Q_Relatorio")).SetDataSource(&DS_Inconsistencia);
  Relatorio.BindHandler(QStringLiteral("RelatorioBeforePrint"), [this] { RelatorioBeforePrint(); });
}

void TF_ProcessarContabilizacaoInconsistencia::CreateComponents() {
  // The base window's components come first. The query then opens, so its rows are there before
  // FormCreate runs.
  TF_Single_Form5::CreateComponents();
  Q_Inconsistencia.Open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(ui::TObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
  // Two reads of the server clock, as the period's two ends.
  sPeriodoContabil = sys::DateToStr(DataServidor()) + QStringLiteral(" a ") + sys::DateToStr(DataServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(ui::TObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
  Relatorio.Component<report::TppLabel>(QStringLiteral("pplbEmpresa")).SetCaption(sEmpresaContabil);
  Relatorio.Component<report::TppLabel>(QStringLiteral("pplbPeriodo")).SetCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(ui::TObject*) {
  // The device is set on every click, so each print goes to the printer.
  Relatorio.SetDeviceType(report::DeviceType::Printer);
  Relatorio.Print();
}
