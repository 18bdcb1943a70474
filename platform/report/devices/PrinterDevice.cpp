#include "platform/report/devices/PrinterDevice.h"

#include "platform/report/Units.h"
#include "platform/report/devices/PagePainter.h"
#include "platform/report/devices/PdfDevice.h"

#include <QPainter>
#include <QPrintDialog>
#include <algorithm>
#include <stdexcept>

namespace report {

TppPrinterDevice::TppPrinterDevice(const PaperSpec& paper, const QString& documentName)
    : printer_(QPrinter::HighResolution) {
  printer_.setPageLayout(PageLayoutOf(paper));
  printer_.setFullPage(true);
  printer_.setDocName(documentName);
}

bool TppPrinterDevice::Setup(bool allowPrintToFile, QWidget* parent) {
  QPrintDialog dialog(&printer_, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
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
