#pragma once
// The PDF file device: every page of the model into one file, fonts embedded (subsets).
#include "platform/report/devices/Device.h"

#include <QPageLayout>
#include <QString>

class QIODevice;

namespace report {

// The paper as Qt's page layout, without margins (the model's commands include them).
QPageLayout PageLayoutOf(const PaperSpec& paper);

// Pages firstPage..lastPage (1-based; 0 = through the last). Throws std::runtime_error
// when the file cannot be written.
void WritePdf(const PageModel& pages, const QString& fileName, int firstPage = 1, int lastPage = 0);
// The same into an open device, which checks its own writes.
void WritePdf(const PageModel& pages, QIODevice& device, int firstPage = 1, int lastPage = 0);

class TppPdfDevice : public TppDevice {
 public:
  explicit TppPdfDevice(QString fileName) : fileName_(std::move(fileName)) {}
  void ReceivePages(std::shared_ptr<const PageModel> pages) override { WritePdf(*pages, fileName_); }

 private:
  QString fileName_;
};

}  // namespace report
