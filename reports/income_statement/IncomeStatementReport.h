#pragma once
// The income statement report `ppReport`, built from its layout file beside the window
// (U_RDemonstrativoResultadoExercicio.report.json), with its six pipelines bound to the
// window's data sources and its five print-time handlers bound by name. The window owns
// one and reaches every component by its name; the handlers change only the report's
// own components, so a run depends on nothing but the options set before it.
#include "platform/report/Report.h"
#include "reports/income_statement/StatementWorkbook.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class DataSource;
}

namespace income_statement {

// The data sources of the six queries, in the order the main query's chain opens them.
struct ReportDataSources {
  db::DataSource* relatorio = nullptr;             // DS_Relatorio -> ppBDEPipeline
  db::DataSource* recebimentos = nullptr;          // DS_Recebimentos
  db::DataSource* pagamento = nullptr;             // DS_Pagamento
  db::DataSource* despesaContabil = nullptr;       // DS_DespesaContabil
  db::DataSource* lucroBrutoAtualizado = nullptr;  // DS_LucroBrutoAtualizado
  db::DataSource* lucroLiquido = nullptr;          // DS_LucroLiquido
};

// What the page header shows, read from the window's controls when a run starts: texts
// as the controls display them, and the lists as the run driver joined them.
struct HeaderTexts {
  QString empresaLocal;  // the local-company list's display text
  QString empresa;       // the company list's display text
  QString dataInicio, dataFim, dataBase;
  QString relativoA;  // caption of the chosen "Período Relativo a" item
  QString contaContabil, nomeContaContabil;
  QString almoxarifado, categoriaCompra;
  QString tipoGrupo;  // caption of the chosen group kind
  QString familia, nomeFamilia;
  QString grupo, nomeGrupo;  // an empty group editor prints as "0"
  QString desconsiderarContas, desconsiderarGrupos;
  bool imprimeCredito = false;  // "Imprime Movimentação Bancária Crédito"
};

// The window's options that shape the layout of a run.
struct RunOptions {
  bool quebrarObjetoCusto = false;           // ChkBxQuebrarObjetoCusto
  bool movimentacaoBancaria = false;         // ChkBxMovimentacaoBancaria
  bool movimentacaoBancariaCredito = false;  // ChkBxMovimentacaoBancariaCredito
};

// The page header's value texts as the report prints them (the workbook of the statement
// shows the same): codes beside their names, the period's two dates, "0" for an empty
// group editor.
StatementHeader HeaderLabels(const HeaderTexts& texts, const RunOptions& options);

class IncomeStatementReport {
 public:
  // Account columns, left edges in inches: where they were designed (beside the
  // cost-object columns) and where they move without the cost-object breakdown.
  static constexpr double kCodigoContaComObjeto = 3.5158;
  static constexpr double kDescricaoContaComObjeto = 3.9446;
  static constexpr double kCodigoContaSemObjeto = 0.0937;
  static constexpr double kDescricaoContaSemObjeto = 0.5226;
  // Heights of a cost object's footer, in inches: with a subtotal, and the small gap
  // left after a cost object of a single line.
  static constexpr double kRodapeObjetoCusto = 0.1979;
  static constexpr double kRodapeObjetoCustoUmaLinha = 0.0659666;

  // Loads the layout and binds the pipelines; every data source must be given
  // (std::invalid_argument otherwise).
  explicit IncomeStatementReport(const ReportDataSources& sources);
  IncomeStatementReport(const IncomeStatementReport&) = delete;
  IncomeStatementReport& operator=(const IncomeStatementReport&) = delete;

  report::TppReport ppReport;

  // A component of the report or its child report by name (ignoring case);
  // std::invalid_argument when there is none of that type.
  template <class T>
  T& Component(const QString& name) const {
    return ppReport.Component<T>(name);
  }

  // Supplied by the window: the header texts of the run about to print. Without it the
  // value labels keep what they hold.
  std::function<HeaderTexts()> HeaderSource;
  // The current company's logo, null when there is none; must not raise. Defaults to
  // LogotipoEmpresa.
  std::function<std::unique_ptr<QImage>()> LogoSource;
  // The connected database user. Defaults to UsuarioBanco.
  std::function<QString()> UserSource;

  // The run driver's layout step: cost-object columns and footer, account columns,
  // credit column, the header's check boxes, and the stock table header shown again.
  void PrepareRun(const RunOptions& options);
  // After the expense query opens: the expense section prints exactly when it has rows.
  void ShowExpenseRegion(bool hasRows);

  // Print-time handlers, bound to the layout's events by name.
  void ppReportBeforePrint();
  void ppDetailBand2AfterPrint();
  void ppGroupFooterBand1BeforePrint();
  void ppRegion2Print();
  void ppDBTextDescricaoContaGetText(QString& text) const;

 private:
  void loadLogoOnce();
  void setVisible(const QString& name, bool visible);

  bool imprimeCredito_ = false;  // the credit option of the run being printed
};

}  // namespace income_statement
