#pragma once
// A region groups elements of a band: they show, hide and shift together. The children's
// positions are relative to the band, like every other element's.
#include "platform/report/Component.h"

namespace report {

class TppRegion : public TppPrintable, public ElementContainer {
 public:
  TppRegion(TppReport& report, QString name) : TppPrintable(report, name), ElementContainer(report, this) {}

  // Grows to hold children that stretch (a memo, a subreport).
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }
  // A page break does not cut through the region unless it is taller than a page.
  bool KeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool keep) { keepTogether_ = keep; }
  // When a subreport inside continues on another page, the region's part above the
  // subreport (its column headings) prints again at the top of that page.
  bool ReprintOnOverFlow() const { return reprintOnOverFlow_; }
  void SetReprintOnOverFlow(bool reprint) { reprintOnOverFlow_ = reprint; }

  double Render(LayoutServices&, const ElementFrame& frame, bool, Block&) const override {
    return frame.height;  // the children draw themselves
  }

 private:
  bool stretch_ = false;
  bool keepTogether_ = false;
  bool reprintOnOverFlow_ = false;
};

}  // namespace report
