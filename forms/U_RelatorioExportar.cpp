/*
 * Runs the export chooser. The constructor loads the window description and binds its components,
 * and FormCreate has the application create the print form, keeping a guarded pointer to it.
 * Salvar checks the typed path and exports through that form in the chosen format, and FormDestroy
 * hands the form back for release. The browse button fills the path from a save dialog set up for
 * the chosen format.
 */
#include "forms/U_RelatorioExportar.h"

#include "forms/C_Print_Form5.h"
#include "forms/SaveDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStyle>

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

namespace {

constexpr QLatin1String kPdfSuffix(".pdf");

// The file name proposed when the path is still empty.
constexpr QLatin1String kProposedName("Relatorio");

// The user's documents folder, or the home folder when there is none.
QString documentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

TF_RelatorioExportar::TF_RelatorioExportar() {
  // The save dialog's component class is registered before the description that declares
  // SaveDialog1 is added.
  RegisterSaveDialog();
  AddDescription(QStringLiteral(":/forms/U_RelatorioExportar.json"));
  RegisterHandler(QStringLiteral("b_arquivoClick"), &TF_RelatorioExportar::b_arquivoClick);
  DeclareComponent(Label1, QStringLiteral("Label1"));
  DeclareComponent(cxComboFormaExportar, QStringLiteral("cxComboFormaExportar"));
  DeclareComponent(Label11, QStringLiteral("Label11"));
  DeclareComponent(caminho, QStringLiteral("caminho"));
  DeclareComponent(b_arquivo, QStringLiteral("b_arquivo"));
  DeclareComponent(SaveDialog1, QStringLiteral("SaveDialog1"));
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
  if (F_RelatorioExportar == this) F_RelatorioExportar = nullptr;
}

void TF_RelatorioExportar::CreateComponents() {
  TF_Consult_Form5::CreateComponents();
  // The folder glyph of the browse button.
  if (auto* button = qobject_cast<ui::TSpeedButton*>(FindComponent(QStringLiteral("b_arquivo")))) {
    button->setIcon(button->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

void TF_RelatorioExportar::FormCreate(ui::TObject* Sender) {
  TF_Consult_Form5::FormCreate(Sender);
  ui::TApplication* application = Application();
  // Without an application no print form is created and printForm_ stays null, which
  // B_LocalizaClick later reports.
  if (!application) {
    throw ui::EInvalidOperation(
        QStringLiteral("A janela '%1' não pertence à aplicação: não pode criar o formulário de exportação")
            .arg(Name()));
  }
  application->CreateForm(F_Print_Form5);
  // The global is read after CreateForm and kept in a QPointer, which turns null by itself when
  // that form is destroyed elsewhere.
  printForm_ = F_Print_Form5;
}

void TF_RelatorioExportar::FormShow(ui::TObject* Sender) {
  TF_Consult_Form5::FormShow(Sender);
  cxComboFormaExportar->SetItemIndex(fmExcel);
}

void TF_RelatorioExportar::FormDestroy(ui::TObject* Sender) {
  TF_Consult_Form5::FormDestroy(Sender);
  if (!printForm_) return;
  // The global is cleared only while it still points at this window's form.
  if (F_Print_Form5 == printForm_.data()) F_Print_Form5 = nullptr;
  printForm_->Release();
}

void TF_RelatorioExportar::B_LocalizaClick(ui::TObject* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  // An empty path only warns and moves the focus; nothing is exported.
  if (caminho->Text().isEmpty()) {
    ui::MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                   ui::mtInformation, ui::mbOK);
    caminho->SetFocus();
    return;
  }
  if (!printForm_) throw ui::EInvalidOperation(QStringLiteral("O formulário de exportação não existe mais"));
  // Any index other than fmExcel takes the PDF branch; the PDF name gets ".pdf" appended, so
  // "/tmp/rel" becomes "/tmp/rel.pdf", while the Excel path is passed as typed.
  if (cxComboFormaExportar->ItemIndex() != fmExcel) {
    if (!ppRelatorio) throw ui::EInvalidOperation(QStringLiteral("Não há relatório para exportar em PDF"));
    printForm_->exportar_pdf(*ppRelatorio, caminho->Text() + kPdfSuffix);
  } else {
    if (!Q_Registro) throw ui::EInvalidOperation(QStringLiteral("Não há dados para exportar para o Excel"));
    printForm_->exportar_excel2(*Q_Registro, caminho->Text());
  }
}

void TF_RelatorioExportar::b_arquivoClick(ui::TObject*) {
  // The dialog follows the chosen format; for "PDF" the extension that Salvar appends
  // is left out of the path it fills in.
  const bool pdf = cxComboFormaExportar->ItemIndex() == fmPDF;
  const QString extension = pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx");
  SaveDialog1->SetDefaultExt(extension);
  SaveDialog1->SetFilter(pdf ? QStringLiteral("Documento PDF (*.pdf)|*.pdf")
                             : QStringLiteral("Pasta de trabalho do Excel (*.xlsx)|*.xlsx"));
  SaveDialog1->SetInitialDir(documentsFolder());
  const QString typed = caminho->Text().trimmed();
  // The proposal is the typed path (with ".pdf" for PDF), or "Relatorio" when nothing is typed. A
  // name without '/' goes into the documents folder and gains the format's extension when it has
  // no suffix: an empty path with Excel proposes "<documents>/Relatorio.xlsx", and "vendas" with
  // PDF proposes "<documents>/vendas.pdf".
  const QString proposed = typed.isEmpty() ? QString(kProposedName) : (pdf ? typed + kPdfSuffix : typed);
  const QFileInfo info(proposed);
  SaveDialog1->SetFileName(proposed.contains(QLatin1Char('/'))
                               ? proposed
                               : QDir(documentsFolder())
                                     .filePath(info.completeSuffix().isEmpty()
                                                   ? proposed + QLatin1Char('.') + extension
                                                   : proposed));
  if (!SaveDialog1->Execute()) return;
  QString chosen = SaveDialog1->FileName();
  // The ".pdf" is taken off again because Salvar appends it: choosing "/tmp/rel.pdf" stores
  // "/tmp/rel", which Salvar writes as "/tmp/rel.pdf".
  if (pdf && chosen.endsWith(kPdfSuffix, Qt::CaseInsensitive)) chosen.chop(kPdfSuffix.size());
  caminho->SetText(chosen);
}
