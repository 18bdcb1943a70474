// The export services of TF_Print_Form5: workbooks, PDF files and the export chooser.
#include "forms/C_Print_Form5.h"
#include "forms/DesktopOpener.h"
#include "forms/ReplacingFile.h"
#include "forms/RowExport.h"
#include "forms/U_RelatorioExportar.h"
#include "forms/WaitCursor.h"
#include "platform/report/Report.h"
#include "platform/report/devices/PdfDevice.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Messages.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString kOverwriteQuestion =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");

// The last line of every complete PDF file.
const QByteArray kPdfTrailer("%%EOF");

}  // namespace

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::TppReport* ppRelatorio,
                                        int NumeroTotalColunas) {
  ui::TApplication* application = Application();
  if (!application) {
    throw ui::EInvalidOperation(
        QStringLiteral("A janela '%1' não pertence à aplicação: não pode abrir a exportação").arg(Name()));
  }
  application->CreateForm(F_RelatorioExportar);
  // Released on every way out; F_RelatorioExportar must not point at a window on its
  // way out.
  struct ReleaseWhenDone {
    QPointer<TF_RelatorioExportar> window;
    ~ReleaseWhenDone() {
      if (F_RelatorioExportar == window.data()) F_RelatorioExportar = nullptr;
      if (window) window->Release();
    }
  } release{F_RelatorioExportar};
  F_RelatorioExportar->Q_Registro = Q_Registro;
  F_RelatorioExportar->ppRelatorio = ppRelatorio;
  F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
  F_RelatorioExportar->ShowModal();
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho) {
  try {
    XLS.Sheet(0).Clear();
    XLS.SetFileName(caminho);
    XLS.AddSheet();
    XLS.Sheet(0).SetName(QStringLiteral("Relatório"));
    forms::WriteTypedRows(Q_Registro, XLS.Sheet(0));
    XLS.Write(caminho);
    if (ui::MessageDlg(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                       ui::mtConfirmation, ui::mbYesNo) == ui::mrYes) {
      AbrePlanilha(XLS.FileName());
    }
  } catch (const ui::EAbort&) {
    throw;
  } catch (const std::exception& error) {
    // The error ends here: the user is told why and where.
    ui::MessageDlg(QStringLiteral("Erro ao Gerar Arquivo!\r\n%1").arg(QString::fromUtf8(error.what())),
                   ui::mtInformation, ui::mbOK);
  }
}

void TF_Print_Form5::exportar_pdf(report::TppReport& ppRelatorio, const QString& caminho) {
  if (!ConfirmaSubstituicao(caminho)) return;
  ppRelatorio.SetDeviceType(report::DeviceType::PDFFile);
  ppRelatorio.SetTextFileName(caminho);
  ppRelatorio.SetShowPrintDialog(false);
  forms::ReplacingFile file(caminho);
  // The pages first: an error of the report itself goes on as it is.
  const std::shared_ptr<const report::PageModel> pages = ppRelatorio.Generate();
  try {
    report::WritePdf(*pages, file.Output().Device());
  } catch (const forms::EExportError&) {
    throw;
  } catch (const std::exception&) {
    file.Output().Finish();  // a failed write (a full disk) is told with its cause
    forms::RaiseWriteError(caminho, QStringLiteral("o arquivo PDF não pôde ser gerado"));
  }
  file.Commit(kPdfTrailer);
  ui::MessageDlg(kExported, ui::mtInformation, ui::mbOK);
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas) {
  if (!ConfirmaSubstituicao(caminho)) return;
  // A new workbook of one sheet each time, as a freshly started spreadsheet program has.
  forms::XlsxWorkbook workbook;
  {
    const forms::WaitCursor cursor(*this);
    forms::WriteReadRows(Q_Registro, workbook.Sheet(0), NumeroTotalColunas);
  }
  workbook.Write(caminho);
  ui::MessageDlg(kExported, ui::mtInformation, ui::mbOK);
  AbrePlanilha(caminho);
}

bool TF_Print_Form5::ConfirmaSubstituicao(const QString& caminho) {
  if (!QFileInfo::exists(caminho)) return true;
  return ui::MessageDlg(kOverwriteQuestion, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

void TF_Print_Form5::AbrePlanilha(const QString& FileName) {
  forms::OpenWithDefaultProgram(FileName, *this, [] {
    ui::MessageDlg(
        QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se "
                       "algum destes softwares estão instalado!"),
        ui::mtWarning, ui::mbOK);
  });
}
