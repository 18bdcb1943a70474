#pragma once
// The printer device: the print dialog, then the pages on the chosen printer. When the
// dialog's choice is a file, the pages go to that PDF file instead.
#include "platform/report/devices/Device.h"

#include <QPrinter>
#include <QString>

class QWidget;

namespace report {

class TppPrinterDevice : public TppDevice {
 public:
  explicit TppPrinterDevice(const PaperSpec& paper, const QString& documentName = {});

  QPrinter& Printer() { return printer_; }
  // Shows the print dialog; false when the user cancels. allowPrintToFile offers a file
  // as the destination.
  bool Setup(bool allowPrintToFile, QWidget* parent = nullptr);
  // Prints the pages chosen in the dialog (all by default). Throws when the printer
  // cannot be opened.
  void ReceivePages(std::shared_ptr<const PageModel> pages) override;

 private:
  QPrinter printer_;
};

}  // namespace report
