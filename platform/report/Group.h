#pragma once
// A group breaks the rows of its report where a field's value changes, with a header band
// before and a footer band after each run of equal values.
#include "platform/report/Band.h"
#include "platform/report/Component.h"

#include <memory>

namespace report {

class TppDBPipeline;

class TppGroup : public TppComponent {
 public:
  TppGroup(TppReport& report, QString name);
  ~TppGroup() override;

  // A field the pipeline does not have never changes, so such a group never breaks.
  const QString& BreakName() const { return breakName_; }
  void SetBreakName(const QString& field) { breakName_ = field; }
  TppDBPipeline* DataPipeline() const { return pipeline_; }  // null: the report's pipeline
  void SetDataPipeline(TppDBPipeline* pipeline) { pipeline_ = pipeline; }

  // Moves the whole group to a new page when it does not fit in what is left of the page
  // (a group longer than a page starts on a fresh page and breaks normally).
  bool KeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool keep) { keepTogether_ = keep; }
  bool ReprintOnSubsequentPage() const { return reprint_; }
  void SetReprintOnSubsequentPage(bool reprint) { reprint_ = reprint; }
  bool NewPage() const { return newPage_; }
  void SetNewPage(bool newPage) { newPage_ = newPage; }

  TppBand& HeaderBand() const { return *header_; }
  TppBand& FooterBand() const { return *footer_; }

 private:
  QString breakName_;
  TppDBPipeline* pipeline_ = nullptr;
  bool keepTogether_ = false;
  bool reprint_ = true;
  bool newPage_ = false;
  std::unique_ptr<TppBand> header_;
  std::unique_ptr<TppBand> footer_;
};

}  // namespace report
