#pragma once
// A child report printed inside a band, over its own pipeline, in the same job: its bands
// flow on the parent's pages (under the parent's page header and footer), starting at the
// subreport's top and crossing pages as needed.
#include "platform/report/Component.h"

#include <memory>

namespace report {

class TppSubReport : public TppPrintable {
 public:
  TppSubReport(TppReport& report, QString name);
  ~TppSubReport() override;

  TppReport& ChildReport() const { return *child_; }
  // Kept for the module's settings; the child always runs over its whole pipeline.
  bool TraverseAllData() const { return traverseAllData_; }
  void SetTraverseAllData(bool traverse) { traverseAllData_ = traverse; }

  double Render(LayoutServices&, const ElementFrame& frame, bool, Block&) const override {
    return frame.height;  // the generator flows the child report
  }

 private:
  std::unique_ptr<TppReport> child_;
  bool traverseAllData_ = false;
};

}  // namespace report
