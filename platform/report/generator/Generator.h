#pragma once
// Runs a report: walks its pipelines, fires its print-time events and lays its bands onto
// pages through the composer. One Generator per run.
#include "platform/db/Value.h"
#include "platform/report/PageModel.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/generator/LayoutServices.h"
#include "platform/report/generator/PageComposer.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace report {

class BandLayout;
class TppBand;
class TppGroup;
class TppReport;

class Generator : private LayoutServices {
 public:
  explicit Generator(TppReport& root);
  ~Generator() override;
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  std::shared_ptr<PageModel> Run();

 private:
  // LayoutServices
  TextMeasurer& Measurer() const override { return measurer_; }
  ImageId Image(const QImage& picture) override;
  double CalcValue(const TppDBCalc& calc) const override;
  sys::TDateTime PrintDateTime() const override { return printDateTime_; }

  struct Totals {
    double sum = 0;
    qint64 count = 0;
  };
  // Something printed again at the top of each new page while it lasts.
  struct ReprintContext {
    const TppGroup* group = nullptr;  // a group header, laid out anew on each page
    double xOffset = 0;
    Block region;  // or a region's heading part, copied as it is
  };

  void collectCalcs(const TppReport& report);
  void collectCalcs(const TppReport& report, const std::vector<std::unique_ptr<TppPrintable>>& elements);
  void resetCalcs(const std::vector<const TppDBCalc*>& calcs);

  void runReport(TppReport& report, double xOffset);
  void runRows(TppReport& report, double xOffset);
  int placeRow(TppReport& report, double xOffset, int lastRow);
  void openGroups(TppReport& report, std::size_t from, double xOffset);
  // lastRow: the mark of the last row that printed, carried to a new page with a footer
  // that does not fit, so that no footer starts a page alone.
  void closeGroups(TppReport& report, std::size_t from, double xOffset, int lastRow);
  std::size_t changedGroup(const TppReport& report) const;
  db::Value breakValue(const TppReport& report, const TppGroup& group) const;

  void placeDetail(TppReport& report, double xOffset);
  // carry: a mark whose content goes to the next page with the band if it does not fit.
  void placeBand(TppBand& band, double xOffset, std::vector<Contribution> shares = {}, int carry = 0);
  void placeWithSubReport(TppBand& band, BandLayout& layout, double xOffset, std::vector<Contribution> shares,
                          int carry);
  void place(Block block);
  bool prepareBand(TppBand& band);  // BeforePrint; false when the band does not print

  // The visibility of the bands printed at a page's start and end, taken before a band's
  // events run, so that a band moving to the next page leaves the page break unaffected.
  using PageStartState = std::vector<std::pair<TppBand*, bool>>;
  PageStartState pageStartState() const;
  bool breakBefore(const Block& block, const PageStartState& before, int carry = 0);

  void startPage(int contextLimit);
  void finishPage();
  double footerHeight() const;

  TppReport& root_;
  std::shared_ptr<PageModel> model_;
  mutable TextMeasurer measurer_;
  PageComposer composer_;
  sys::TDateTime printDateTime_ = 0;
  qint64 records_ = 0;

  std::unordered_map<const TppDBCalc*, Totals> totals_;
  std::unordered_map<const TppDBPipeline*, std::vector<const TppDBCalc*>> calcsByPipeline_;
  std::unordered_map<const TppGroup*, std::vector<const TppDBCalc*>> calcsByGroup_;
  std::unordered_map<const TppReport*, std::vector<const TppDBCalc*>> calcsByReport_;
  std::unordered_map<qint64, ImageId> images_;

  std::vector<ReprintContext> contexts_;
  struct OpenGroup {
    db::Value value;
    int transaction = 0;
  };
  std::unordered_map<const TppReport*, std::vector<OpenGroup>> openGroups_;
  int keepWithNext_ = 0;      // transaction holding a subreport's heading with its first band
  qint64 placedVisible_ = 0;  // blocks placed that draw or take room
};

}  // namespace report
