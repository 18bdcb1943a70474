#pragma once
// The income statement window "Demonstrativo do Resultado do Exercício": the parameter
// controls (described in U_RDemonstrativoResultadoExercicio.json), the two company
// lists, the checks of the code fields, the six queries of the statement and the run
// behind "&Visualiza" and "&Imprime". Each call of the report export creates a new one.
//
// The code checks (Edt_ContaContabilExit, Edt_FamiliaExit, Edt_GrupoExit) are the
// fields' OnExit and are also called directly (by the run, and by the search buttons
// after writing a code). A check that rejects a code shows its message, gives the focus
// back to the field and, for the account and an inactive group, raises the silent
// abort: when the focus leaving the field ran the check, that ends only the check; when
// it was called directly, it ends the caller as well.
//
// Codes are always read as the fields' values, never their texts: an unfocused field
// shows its code with a thousands separator ("1.234").
#include "forms/C_Print_Form5.h"
#include "forms/RunProgress.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Variant.h"

namespace files {
class OutputFile;
}
namespace income_statement {
struct MonthlyStatement;
struct StatementFigures;
}  // namespace income_statement
class QDate;
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace income_statement {
class IncomeStatementReport;
struct HeaderTexts;
}  // namespace income_statement
namespace report {
class TppReport;
}

class TNumEdit;
namespace ui {
class TDateEdit;
class TDBLookupComboBox;
class TMemo;
class TRadioGroup;
}  // namespace ui

class TF_RDemonstrativoResultadoExercicio : public TF_Print_Form5 {
  Q_OBJECT
 public:
  // How far the server clock may be from the local one, either way, in days (3 hours).
  static constexpr double kClockTolerance = 0.125;

  TF_RDemonstrativoResultadoExercicio();
  ~TF_RDemonstrativoResultadoExercicio() override;

  // Shows the window. Modal: only when the server clock agrees with the local one (else
  // a warning and nothing shown); waits until it closes and then frees it, so the
  // window must not be used after the call. Non-modal: shows it and returns; it stays
  // (hidden once closed) until the module's application object goes.
  // Both clocks are read in both modes. Called by the report export.
  void ExibeFormulario(bool modal);

  // True when the clocks differ by at most kClockTolerance (inclusive on both sides).
  static bool ClocksAgree(sys::TDateTime server, sys::TDateTime local);

  // --- Handlers bound by the description
  // Dates today, the session's company, every local company, the warehouses of the
  // company; the group controls disabled, the credit box as the debit box.
  void FormShow(ui::TObject* Sender) override;
  // The run of both tool bar buttons (Sender tells them apart): period, code checks, the
  // four lists, the main query (which opens the other five), the no-data message, then
  // the report (ImprimeRelatorio).
  void B_VisualizaClick(ui::TObject* Sender) override;
  // The statement as a workbook: the run's checks and queries as for the report, then
  // the file asked for (replacing one only when the user agrees); for a period of more
  // than one calendar month, the months computed under a progress dialog (CalculaMeses);
  // then the file written and offered to open. A file that cannot be written is told
  // with its path and reason; cancelling the months writes nothing.
  void B_ExportarClick(ui::TObject* Sender);
  // Writes the statement of the last run (the six queries open) to `caminho` as a
  // workbook, with the sheet "Mensal" when `meses` is given;
  // income_statement::EWorkbookError when the file cannot be written.
  void GravaPlanilha(const QString& caminho, const income_statement::MonthlyStatement* meses = nullptr);
  // The same into an output that its owner publishes (with the other outputs of a run);
  // with `meses`, the period month by month follows as the sheet "Mensal".
  void GravaPlanilha(files::OutputFile& arquivo, const income_statement::MonthlyStatement* meses = nullptr);
  // The statement's lines as the last run left them (the six queries open), for the
  // sheet of the months; `inicio` and `fim` name the run's period.
  income_statement::StatementFigures FigurasDaExecucao(const QDate& inicio, const QDate& fim) const;
  // Both rebuild the warehouse list, whether or not the company changed.
  void cbxEmpresaCloseUp(ui::TObject* Sender);
  void cbxEmpresaExit(ui::TObject* Sender);
  // The credit box is enabled exactly while the debit box is checked, and unchecked
  // whenever it is disabled.
  void ChkBxMovimentacaoBancariaClick(ui::TObject* Sender);
  void Edt_ContaContabilExit(ui::TObject* Sender);
  void Edt_FamiliaExit(ui::TObject* Sender);
  void Edt_GrupoExit(ui::TObject* Sender);
  // F3 clicks the field's search button (the account's only while it is enabled); the
  // key goes on unchanged.
  void Edt_ContaContabilKeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
  void Edt_FamiliaKeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
  void Edt_GrupoKeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
  // The search buttons. The account, family and group searches write the code chosen
  // and run the field's check with the button as Sender; cancelling changes nothing.
  // The list searches first store the memo's codes in the list's keyed list (hidden
  // from the dialog), then append the codes chosen to the memo.
  void Btn_PesquisaEmpenhoClick(ui::TObject* Sender);
  void Btn_PesquisaAlmoxarifadoClick(ui::TObject* Sender);
  void Btn_CategoriaCompraClick(ui::TObject* Sender);
  void Btn_PesquisaFamiliaClick(ui::TObject* Sender);
  void Btn_PesquisaGrupoClick(ui::TObject* Sender);
  void Btn_PesquisaDesconsiderarContaClick(ui::TObject* Sender);
  void Btn_PesquisaDesconsiderarGrupoClick(ui::TObject* Sender);

  // --- Query events
  // Runs inside the open of Qr_Relatorio: sets the parameters of the five other queries
  // and opens them in order (receipts, payments, expenses, updated gross profit, net
  // profit), each taking values of the ones before; nulls are read as 0.
  void Qr_RelatorioAfterOpen(db::Query& DataSet);
  // Whether the report shows its expense section: only when there are expense rows.
  void Qr_DespesaContabilAfterOpen(db::Query& DataSet);

  // --- Components of the description
  ui::TLabel* Label10 = nullptr;
  ui::TDBLookupComboBox* cbxEmpresaLocal = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TDBLookupComboBox* cbxEmpresa = nullptr;
  ui::TLabel* Label4 = nullptr;
  ui::TDateEdit* Edt_DataInicio = nullptr;
  ui::TDateEdit* Edt_DataFim = nullptr;
  ui::TLabel* Label2 = nullptr;
  ui::TRadioGroup* cxRadioGroup1 = nullptr;
  ui::TLabel* Label3 = nullptr;
  ui::TLabel* Label7 = nullptr;
  ui::TDateEdit* Edt_DataBase = nullptr;
  ui::TLabel* Label5 = nullptr;
  TNumEdit* Edt_ContaContabil = nullptr;
  ui::TSpeedButton* Btn_PesquisaEmpenho = nullptr;
  ui::TLabel* lbNomeEmpenho = nullptr;
  ui::TLabel* Label12 = nullptr;
  ui::TMemo* MAlmoxarifado = nullptr;
  ui::TSpeedButton* Btn_PesquisaAlmoxarifado = nullptr;
  ui::TLabel* Label15 = nullptr;
  ui::TMemo* MCategoriaCompra = nullptr;
  ui::TSpeedButton* Btn_CategoriaCompra = nullptr;
  ui::TLabel* Label16 = nullptr;
  ui::TRadioGroup* RdG_GrupoTipo = nullptr;
  ui::TLabel* Label6 = nullptr;
  TNumEdit* Edt_Familia = nullptr;
  ui::TSpeedButton* Btn_PesquisaFamilia = nullptr;
  ui::TLabel* Label11 = nullptr;
  ui::TLabel* Label9 = nullptr;
  TNumEdit* Edt_Grupo = nullptr;
  ui::TSpeedButton* Btn_PesquisaGrupo = nullptr;
  ui::TLabel* Label8 = nullptr;
  ui::TLabel* Label14 = nullptr;
  ui::TMemo* MDesconsideraContas = nullptr;
  ui::TSpeedButton* Btn_PesquisaDesconsiderarConta = nullptr;
  ui::TLabel* Label13 = nullptr;
  ui::TMemo* MDesconsideraGrupo = nullptr;
  ui::TSpeedButton* Btn_PesquisaDesconsiderarGrupo = nullptr;
  ui::TCheckBox* ChkBxMovimentacaoBancaria = nullptr;
  ui::TCheckBox* ChkBxMovimentacaoBancariaCredito = nullptr;
  ui::TCheckBox* ChkBxQuebrarObjetoCusto = nullptr;

  // --- Company lists: code, "(nn) name" and the plain name, in code order; the local
  // list starts with the row 0 " <Todas>".
  db::Query Q_Empresa{QStringLiteral("Data_Base")};
  db::Query Q_EmpresaLocal{QStringLiteral("Data_Base")};
  db::DataSource DS_Empresa{&Q_Empresa};
  db::DataSource DS_EmpresaLocal{&Q_EmpresaLocal};

  // --- The six statements of the report (reports/income_statement/sql)
  db::Query Qr_Relatorio{QStringLiteral("Data_Base")};
  db::Query Qr_Recebimentos{QStringLiteral("Data_Base")};
  db::Query Qr_Pagamento{QStringLiteral("Data_Base")};
  db::Query Qr_DespesaContabil{QStringLiteral("Data_Base")};
  db::Query Qr_LucroBrutoAtualizado{QStringLiteral("Data_Base")};
  db::Query Qr_LucroLiquido{QStringLiteral("Data_Base")};
  db::DataSource DS_Relatorio{&Qr_Relatorio};
  db::DataSource DS_Recebimentos{&Qr_Recebimentos};
  db::DataSource DS_Pagamento{&Qr_Pagamento};
  db::DataSource DS_DespesaContabil{&Qr_DespesaContabil};
  db::DataSource DS_LucroBrutoAtualizado{&Qr_LucroBrutoAtualizado};
  db::DataSource DS_LucroLiquido{&Qr_LucroLiquido};

  // Told the step of a run as it starts ("Despesas por conta"); the batch run prints it.
  std::function<void(const QString&)> OnEtapa;

  // Set by Qr_DespesaContabilAfterOpen: the expense section of the report is shown.
  bool RegiaoDespesaVisivel() const { return regiaoDespesaVisivel_; }

  // --- The report (its layout beside the window) over the six queries
  income_statement::IncomeStatementReport& Relatorio() const { return *relatorio_; }
  report::TppReport& ppReport() const;
  // What the page header shows for the window as it stands: the controls' texts and the
  // lists of the last run.
  income_statement::HeaderTexts TextosCabecalho() const;

 protected:
  // The run up to the report: period, code checks, the four lists, the main query
  // (which opens the other five); the no-data message and an abort when it is empty.
  void ExecutaConsultas();
  // The report itself, once the run has its data: the layout adapted to the options
  // (AjustaRelatorio), then the printer for B_Imprime, else the preview window.
  virtual void ImprimeRelatorio(ui::TObject* Sender);
  // The layout by the options: cost-object columns, account columns, credit column, the
  // header's check boxes, the stock table header shown again.
  void AjustaRelatorio();
  // Draws the search buttons' magnifier; caption labels too narrow for their text in
  // the font at hand grow to the left.
  void CreateComponents() override;

 private:
  friend struct IncomeStatementWindowProbe;  // the tests read the list texts

  // Keys of the keyed lists (NORVA.CLAUSULA_IN) the window fills.
  static constexpr std::int32_t kChaveAlmoxarifado = 1;
  static constexpr std::int32_t kChaveDesconsideraContas = 2;
  static constexpr std::int32_t kChaveDesconsideraGrupo = 3;
  static constexpr std::int32_t kChaveCategoriaCompra = 4;

  // The code of the current row of the company list.
  std::int64_t EmpresaSelecionada() const;
  // One use of the shared single-selection dialog: the first column of the row chosen,
  // or Null.
  sys::Variant PesquisaCodigo(const QString& sql, int defaultField, const QString& orderField);
  // A list search: the memo's codes into keyed list `chave` (lines of blanks skipped
  // when `ignoraLinhasEmBranco`, else only empty ones; a line that is not a whole number
  // raises the conversion error), the focus to the memo, then the dialog over the
  // statement `montaSql` builds, its choices appended to the memo.
  void PesquisaLista(ui::TMemo& memo, std::int32_t chave, bool ignoraLinhasEmBranco, int defaultOperator,
                     const std::function<QString()>& montaSql);

  // Fills MAlmoxarifado and keyed list 1 with every active warehouse of the chosen
  // company that the user may see.
  void CarregaAlmoxarifados();
  // Copies a memo's non-empty lines into a keyed list and into `text` ("1,7"); a line
  // that is not a whole number raises the conversion error.
  void CopiaLista(const ui::TMemo& memo, std::int32_t chave, QString& text);
  // Shows a check's message, empties `label` unless it is null, gives the focus back to
  // the field and raises the silent abort when `abort` is set.
  void rejeita(const QString& message, ui::TMsgDlgType type, ui::TLabel* label, TNumEdit& field, bool abort);
  // The three dates as the edits show them are 01/01/1900 or later; otherwise says which
  // one, puts the focus on it and answers false. The edits hold any four-digit year, but
  // the day count of 30/12/1899 is their empty value, and earlier ones would pass for a
  // missing date.
  bool DatasAceitas();
  // Gives the three other group controls the enabled state of Edt_Grupo.
  void acompanhaGrupo();
  // When the company list is empty: tells the user, by name, that no company is granted
  // and how the administrator grants one, rather than leaving the box blank.
  void avisaSemEmpresas();
  // For a period of more than one calendar month: the run once per month under a
  // window-modal progress dialog, each month's lines into `meses`, then the whole period
  // again, so the queries end as the export found them, its lines as the total. False,
  // running nothing, for a single month. Cancelling raises the silent abort; a check that
  // refuses a month shows its messages and raises it too. The period's dates stay.
  bool CalculaMeses(income_statement::MonthlyStatement& meses);
  // The step of the run now starting: after the caption of a run that is taking long,
  // and to OnEtapa.
  void etapa(const QString& texto);

  // The four lists of the last run, for the report header.
  QString Almoxarifado;
  QString DesconsideraContas;
  QString DesconsideraGrupo;
  QString CategoriaCompra;

  bool regiaoDespesaVisivel_ = false;
  forms::RunProgress* progresso_ = nullptr;  // during a run of the queries
  std::unique_ptr<income_statement::IncomeStatementReport> relatorio_;
};

// The window the last call of the report export created.
extern TF_RDemonstrativoResultadoExercicio* F_RDemonstrativoResultadoExercicio;
