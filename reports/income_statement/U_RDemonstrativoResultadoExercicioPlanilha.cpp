// The income statement window's own export: the statement as a workbook, with the same
// figures as the printed page.
#include "forms/SaveDialog.h"
#include "forms/WaitCursor.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Messages.h"
#include "reports/income_statement/IncomeStatementReport.h"
#include "reports/income_statement/MonthlySheet.h"
#include "reports/income_statement/StatementWorkbook.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// "Demonstrativo 01-01-2026 a 31-12-2026.xlsx": a name without the slashes of the dates.
QString nomeProposto(const QString& inicio, const QString& fim) {
  QString nome = QStringLiteral("Demonstrativo %1 a %2.xlsx").arg(inicio, fim);
  nome.replace(QLatin1Char('/'), QLatin1Char('-'));
  return nome;
}

}  // namespace

void TF_RDemonstrativoResultadoExercicio::GravaPlanilha(const QString& caminho) {
  try {
    files::OutputFile arquivo(caminho);
    GravaPlanilha(arquivo);
    arquivo.Commit();
  } catch (const files::EOutputError& error) {
    throw income_statement::EWorkbookError(QString::fromUtf8(error.what()));
  }
}

income_statement::StatementFigures TF_RDemonstrativoResultadoExercicio::FigurasDaExecucao(
    const QDate& inicio, const QDate& fim) const {
  return income_statement::ReadStatementFigures(
      income_statement::StatementQueries{Qr_Relatorio, Qr_Recebimentos, Qr_Pagamento, Qr_DespesaContabil,
                                         Qr_LucroBrutoAtualizado, Qr_LucroLiquido},
      income_statement::StatementLayout{ChkBxMovimentacaoBancariaCredito->Checked(),
                                        ChkBxQuebrarObjetoCusto->Checked()},
      inicio, fim);
}

void TF_RDemonstrativoResultadoExercicio::GravaPlanilha(files::OutputFile& arquivo,
                                                        const income_statement::MonthlyStatement* meses) {
  const income_statement::RunOptions options{ChkBxQuebrarObjetoCusto->Checked(),
                                             ChkBxMovimentacaoBancaria->Checked(),
                                             ChkBxMovimentacaoBancariaCredito->Checked()};
  income_statement::WriteStatementWorkbook(
      arquivo,
      income_statement::StatementQueries{Qr_Relatorio, Qr_Recebimentos, Qr_Pagamento, Qr_DespesaContabil,
                                         Qr_LucroBrutoAtualizado, Qr_LucroLiquido},
      income_statement::HeaderLabels(TextosCabecalho(), options),
      income_statement::StatementLayout{options.movimentacaoBancariaCredito, options.quebrarObjetoCusto},
      meses);
}

void TF_RDemonstrativoResultadoExercicio::B_ExportarClick(ui::TObject*) {
  ExecutaConsultas();

  TSaveDialog dialogo;
  dialogo.SetTitle(QStringLiteral("Exportar o Demonstrativo"));
  dialogo.SetFilter(QStringLiteral("Planilha (*.xlsx)|*.xlsx"));
  dialogo.SetDefaultExt(QStringLiteral("xlsx"));
  dialogo.SetInitialDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  dialogo.SetFileName(nomeProposto(Edt_DataInicio->Text(), Edt_DataFim->Text()));
  if (!dialogo.Execute()) return;
  const QString caminho = QDir::toNativeSeparators(dialogo.FileName());
  if (!ConfirmaSubstituicao(caminho)) return;

  try {
    const forms::WaitCursor espera(*this);
    GravaPlanilha(caminho);
  } catch (const income_statement::EWorkbookError& error) {
    ui::MessageDlg(QStringLiteral("Erro ao Gerar Arquivo!\r\n%1").arg(QString::fromUtf8(error.what())),
                   ui::mtError, ui::mbOK);
    return;
  }
  // Where the file went, in full: the save dialog may have added the extension or
  // followed a link.
  if (ui::MessageDlg(
          QStringLiteral(
              "Exportação concluída! \r\nPlanilha gravada em:\r\n%1\r\nDeseja visualizar a planilha?")
              .arg(caminho),
          ui::mtConfirmation, ui::mbYesNo) == ui::mrYes) {
    AbrePlanilha(caminho);
  }
}
