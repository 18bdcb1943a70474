#pragma once
// Something a report's pages go to: the screen viewer, a printer, a PDF file.
#include "platform/report/PageModel.h"

#include <memory>

namespace report {

class TppReport;

class TppDevice {
 public:
  virtual ~TppDevice() = default;
  virtual void ReceivePages(std::shared_ptr<const PageModel> pages) = 0;
  // The report the device is attached to is being destroyed.
  virtual void ReportDestroyed(TppReport&) {}
};

}  // namespace report
