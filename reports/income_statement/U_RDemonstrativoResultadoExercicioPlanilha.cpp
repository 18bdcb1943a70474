// The income statement window's own export: the statement as a workbook, with the same
// figures as the printed page, and month by month when the period spans several months.
#include "forms/SaveDialog.h"
#include "forms/WaitCursor.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ProgressDialog.h"
#include "reports/income_statement/BatchMessages.h"
#include "reports/income_statement/IncomeStatementReport.h"
#include "reports/income_statement/MonthlySheet.h"
#include "reports/income_statement/StatementMonths.h"
#include "reports/income_statement/StatementWorkbook.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"

#include <QDir>
#include <QStandardPaths>
#include <vector>

namespace {

// "Demonstrativo 01-01-2026 a 31-12-2026.xlsx": a name without the slashes of the dates.
QString nomeProposto(const QString& inicio, const QString& fim) {
  QString nome = QStringLiteral("Demonstrativo %1 a %2.xlsx").arg(inicio, fim);
  // The dates arrive as the edits show them, `dd/MM/yyyy`, and a slash would separate folders in a
  // path.
  nome.replace(QLatin1Char('/'), QLatin1Char('-'));
  return nome;
}

QDate dataMostrada(const ui::TDateEdit& edit) {
  // Text that does not match the pattern, such as an empty edit, gives an invalid `QDate`.
  return QDate::fromString(edit.Text(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

void TF_RDemonstrativoResultadoExercicio::GravaPlanilha(const QString& caminho,
                                                        const income_statement::MonthlyStatement* meses) {
  // `Commit` is reached only when the whole workbook was written. An output error becomes an
  // `EWorkbookError`, the only exception that `B_ExportarClick` reports as a file error.
  try {
    files::OutputFile arquivo(caminho);
    GravaPlanilha(arquivo, meses);
    arquivo.Commit();
  } catch (const files::EOutputError& error) {
    throw income_statement::EWorkbookError(QString::fromUtf8(error.what()));
  }
}

// Reads the figures from the six queries as they stand now, so it has to follow a run of those
// queries over the same period.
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
  // The three check boxes are read once; the layout takes two of them, the credit option first.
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

// Fills `meses` and returns true only when the shown period spans two or more calendar months. For
// example, 05/01/2026 to 28/01/2026 is one month and returns false, so a single-period workbook is
// written; 01/01/2026 to 31/03/2026 runs three months.
bool TF_RDemonstrativoResultadoExercicio::CalculaMeses(income_statement::MonthlyStatement& meses) {
  const QDate inicio = dataMostrada(*Edt_DataInicio);
  const QDate fim = dataMostrada(*Edt_DataFim);
  const int quantos = static_cast<int>(income_statement::MonthsOfPeriod(inicio, fim).size());
  if (quantos < 2) return false;

  const forms::WaitCursor espera(*this);
  ui::TProgressDialog progresso(*this, QStringLiteral("Exportar o Demonstrativo"), quantos);
  // Cancelling turns into the silent abort, so the loop stops wherever it is checked: before and
  // after each step text, and after each month is stored.
  const auto seCancelado = [&progresso] {
    if (progresso.Cancelled()) ui::Abort();
  };
  std::vector<ui::MessageRequest> recusa;
  {
    // The whole period's run has just shown its messages; the months repeat them.
    income_statement::BatchMessages mensagens;
    // While `mensagens` lives it replaces the message dialogs. The enclosing block ends before any
    // refusal is shown, so those messages reach the real dialogs.
    try {
      income_statement::RunStatementMonths(
          *this, mensagens, [this] { ExecutaConsultas(); },
          [&](const income_statement::StatementMonth& mes, int posicao, int total) {
            seCancelado();
            // The bar shows the months already finished: month 3 of 5 steps to 2 with the text
            // "Calculando mês 3 de 5: 03/2026".
            progresso.Step(posicao - 1, QStringLiteral("Calculando mês %1 de %2: %3")
                                            .arg(posicao)
                                            .arg(total)
                                            .arg(mes.from.toString(QStringLiteral("MM/yyyy"))));
            seCancelado();
          },
          [&](const income_statement::StatementMonth& mes, bool) {
            mensagens.Clear();  // a warning the whole period's run already gave
            // A month's figures have to be read right after its run, before the next month's run
            // replaces the queries' rows.
            meses.months.push_back(FigurasDaExecucao(mes.from, mes.to));
            progresso.Advance(static_cast<int>(meses.months.size()));
            seCancelado();
          });
      ExecutaConsultas();  // the queries back on the whole period, for the other sheets
    } catch (const ui::EAbort&) {
      // A user's cancel, and an abort that produced no message, propagate unchanged. Only an abort
      // caused by a check's messages is kept so it can be shown.
      if (progresso.Cancelled() || mensagens.Empty()) throw;
      recusa = mensagens.Shown();
    }
  }
  // Not expected once the whole period passed the checks, but a refusal is never hidden.
  if (!recusa.empty()) {
    for (const ui::MessageRequest& mensagem : recusa)
      ui::MessageDlg(mensagem.text, mensagem.type, mensagem.buttons);
    ui::Abort();
  }
  // Read after the queries were run again on the whole period, so these are the full-period
  // figures.
  meses.period = FigurasDaExecucao(inicio, fim);
  return true;
}

void TF_RDemonstrativoResultadoExercicio::B_ExportarClick(ui::TObject*) {
  // The whole period runs first, so its checks and messages come before the save dialog is
  // offered.
  ExecutaConsultas();

  TSaveDialog dialogo;
  dialogo.SetTitle(QStringLiteral("Exportar o Demonstrativo"));
  dialogo.SetFilter(QStringLiteral("Planilha (*.xlsx)|*.xlsx"));
  dialogo.SetDefaultExt(QStringLiteral("xlsx"));
  dialogo.SetInitialDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  dialogo.SetFileName(nomeProposto(Edt_DataInicio->Text(), Edt_DataFim->Text()));
  if (!dialogo.Execute()) return;
  const QString caminho = QDir::toNativeSeparators(dialogo.FileName());
  // Declining to replace an existing file ends the export without computing anything.
  if (!ConfirmaSubstituicao(caminho)) return;

  income_statement::MonthlyStatement meses;
  // This is outside the `try`: aborts and errors from the monthly runs leave the click handler
  // instead of being reported as file errors.
  const bool mensal = CalculaMeses(meses);
  try {
    const forms::WaitCursor espera(*this);
    // A null pointer asks for the workbook without the month-by-month sheet.
    GravaPlanilha(caminho, mensal ? &meses : nullptr);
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
