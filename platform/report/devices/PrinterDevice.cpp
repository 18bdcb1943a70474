#include "platform/report/devices/PrinterDevice.h"

#include "platform/report/Units.h"
#include "platform/report/devices/PagePainter.h"
#include "platform/report/devices/PdfDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

namespace report {

TppPrinterDevice::TppPrinterDevice(const PaperSpec& paper, const QString& documentName)
    : printer_(QPrinter::HighResolution) {
  printer_.setPageLayout(PageLayoutOf(paper));
  printer_.setFullPage(true);
  printer_.setDocName(documentName);
}

namespace {

// The file the dialog offers when the user prints to a file: the document's name in the
// user's documents folder (the home folder when there is none), not in whatever folder
// the program was started from.
QString defaultFileName(const QString& documentName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString name = documentName.isEmpty() ? QStringLiteral("Relatorio") : documentName;
  return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

}  // namespace

bool TppPrinterDevice::Setup(bool allowPrintToFile, QWidget* parent) {
  QPrintDialog dialog(&printer_, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
  // The dialog proposes its own file name (set when it shows) only while the printer has
  // none; the printer itself must keep none, or the file would become the default
  // destination. So the proposal is replaced once the dialog is up.
  if (allowPrintToFile && printer_.outputFileName().isEmpty()) {
    const QString proposal = QDir::toNativeSeparators(defaultFileName(printer_.docName()));
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, proposal] {
          if (auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            fileName->setText(proposal);
        },
        Qt::QueuedConnection);
  }
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, 9999);
  return dialog.exec() == QDialog::Accepted;
}

void TppPrinterDevice::ReceivePages(std::shared_ptr<const PageModel> pages) {
  const int first = printer_.printRange() == QPrinter::PageRange ? std::max(1, printer_.fromPage()) : 1;
  const int last = printer_.printRange() == QPrinter::PageRange && printer_.toPage() > 0
                       ? std::min(pages->PageCount(), printer_.toPage())
                       : pages->PageCount();
  if (!printer_.outputFileName().isEmpty()) {
    // A file chosen in the dialog: written by the PDF device, so it matches it exactly.
    WritePdf(*pages, printer_.outputFileName(), first, last);
    return;
  }
  printer_.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer_))
    throw std::runtime_error(
        QStringLiteral("Não foi possível abrir a impressora '%1'").arg(printer_.printerName()).toStdString());
  PagePainter pagePainter(*pages);
  const double k = printer_.resolution() / kMmPerInch;
  for (int page = first; page <= last; ++page) {
    if (page > first) printer_.newPage();
    pagePainter.Paint(painter, page - 1, k);
  }
  painter.end();
}

}  // namespace report
