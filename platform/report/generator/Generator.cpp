/*
 * Runs one report tree onto pages. Run first collects every calculation into per-pipeline,
 * per-group and per-report lists, then walks title, rows and summary, opening and closing groups
 * as break values change and recursing into subreports between the two parts of their band. Each
 * band fires its print events and is laid out by BandLayout into a Block that goes to the
 * PageComposer, which calls back here for footer height, page starts (header and reprinted
 * contexts), page ends and every placed calculation share. contexts_, keepWithNext_ and the
 * open-group transactions tie the walk to the composer's page breaks.
 */
#include "platform/report/generator/Generator.h"

#include "platform/db/Fields.h"
#include "platform/report/Band.h"
#include "platform/report/Group.h"
#include "platform/report/Region.h"
#include "platform/report/Report.h"
#include "platform/report/SubReport.h"
#include "platform/report/TextElements.h"
#include "platform/report/generator/BandLayout.h"

#include <stdexcept>

namespace report {

namespace {

std::runtime_error fieldMissing(const TppDBCalc& calc, const TppDBPipeline& pipeline) {
  return std::runtime_error(QStringLiteral("Campo '%1' não encontrado no pipeline '%2' (%3)")
                                .arg(calc.DataField(), pipeline.UserName(), calc.UserName())
                                .toStdString());
}

}  // namespace

// The composer reads the footer height at each page start, calls startPage with a context limit,
// finishPage at each page end, and reports each placed share.
Generator::Generator(TppReport& root)
    : root_(root),
      model_(std::make_shared<PageModel>()),
      composer_(*model_, measurer_,
                {[this] { return footerHeight(); }, [this](int limit) { startPage(limit); },
                 [this] { finishPage(); },
                 [this](const Contribution& share) {
                   // The first share after a reset creates a zeroed entry, so sums restart from 0.
                   Totals& totals = totals_[share.calc];
                   totals.sum += share.value;
                   ++totals.count;
                 }}) {}

Generator::~Generator() = default;

std::shared_ptr<PageModel> Generator::Run() {
  // A Clock hook supplies the time; it is taken once so every element sees the same value.
  printDateTime_ = root_.Clock ? root_.Clock() : sys::Now();
  root_.printDateTime_ = printDateTime_;
  if (root_.BeforePrint) root_.BeforePrint();
  model_->paper = root_.Paper();
  model_->documentName = root_.DocumentName();
  // Calculations are collected before any page starts, so the first band already knows which
  // shares and resets apply.
  collectCalcs(root_);

  composer_.Begin();
  runReport(root_, 0);
  composer_.End();
  model_->fonts = measurer_.Fonts();
  if (root_.AfterPrint) root_.AfterPrint();
  return model_;
}

ImageId Generator::Image(const QImage& picture) {
  // QImage copies share their data and cache key, so one picture is stored once.
  if (auto it = images_.find(picture.cacheKey()); it != images_.end()) return it->second;
  // The handle is the picture's index in model_->images.
  const auto id = static_cast<ImageId>(model_->images.size());
  model_->images.push_back(picture);
  images_.emplace(picture.cacheKey(), id);
  return id;
}

double Generator::CalcValue(const TppDBCalc& calc) const {
  // Page-reset calculations are summed afresh from the contributions placed on the current page,
  // not from totals_.
  if (calc.ResetOnPage()) {
    const auto [sum, count] = composer_.PageTotals(calc);
    return calc.GetCalcType() == CalcType::Count ? static_cast<double>(count) : sum;
  }
  auto it = totals_.find(&calc);
  // No entry means no share since the last reset: both sum and count read as 0.
  if (it == totals_.end()) return 0;
  return calc.GetCalcType() == CalcType::Count ? static_cast<double>(it->second.count) : it->second.sum;
}

void Generator::collectCalcs(const TppReport& report) {
  // Absent bands are null and skipped; subreports are reached through the element walk.
  for (TppBand* band :
       {report.Band(BandKind::Title), report.Band(BandKind::Header), report.Band(BandKind::Detail),
        report.Band(BandKind::Summary), report.Band(BandKind::Footer)})
    if (band) collectCalcs(report, band->Elements());
  for (const auto& group : report.Groups()) {
    collectCalcs(report, group->HeaderBand().Elements());
    collectCalcs(report, group->FooterBand().Elements());
  }
}

void Generator::collectCalcs(const TppReport& report,
                             const std::vector<std::unique_ptr<TppPrintable>>& elements) {
  for (const auto& element : elements) {
    if (const auto* calc = dynamic_cast<const TppDBCalc*>(element.get())) {
      // A calculation without an effective pipeline gets no shares; each one lands in exactly one
      // reset list, its group's or its report's.
      if (TppDBPipeline* pipeline = calc->EffectivePipeline()) calcsByPipeline_[pipeline].push_back(calc);
      if (calc->ResetGroup())
        calcsByGroup_[calc->ResetGroup()].push_back(calc);
      else
        calcsByReport_[&report].push_back(calc);
    } else if (const auto* region = dynamic_cast<const TppRegion*>(element.get())) {
      collectCalcs(report, region->Elements());
    } else if (const auto* sub = dynamic_cast<const TppSubReport*>(element.get())) {
      collectCalcs(sub->ChildReport());
    }
  }
}

void Generator::resetCalcs(const std::vector<const TppDBCalc*>& calcs) {
  // Erasing the entry is enough: CalcValue reads a missing entry as 0 and the next share recreates
  // it.
  for (const TppDBCalc* calc : calcs) totals_.erase(calc);
}

// ---- the walk ----

void Generator::runReport(TppReport& report, double xOffset) {
  // Report-level totals restart every time the report runs, so a subreport run once per parent row
  // starts from zero each time.
  if (auto it = calcsByReport_.find(&report); it != calcsByReport_.end()) resetCalcs(it->second);
  // Only child reports fire their events here; the root's run in Run.
  if (report.IsChild() && report.BeforePrint) report.BeforePrint();
  if (TppBand* title = report.Band(BandKind::Title)) placeBand(*title, xOffset);
  runRows(report, xOffset);
  if (TppBand* summary = report.Band(BandKind::Summary)) placeBand(*summary, xOffset);
  if (report.IsChild() && report.AfterPrint) report.AfterPrint();
}

void Generator::runRows(TppReport& report, double xOffset) {
  TppDBPipeline* pipeline = report.DataPipeline();
  std::vector<OpenGroup>& open = openGroups_[&report];
  // One fresh state per group, for every run of this report.
  open.assign(report.Groups().size(), {});
  if (!pipeline) {  // no data: the detail prints once
    openGroups(report, 0, xOffset);
    const int row = placeRow(report, xOffset, 0);
    closeGroups(report, 0, xOffset, row);
    composer_.EndTransaction(row);
    return;
  }
  // An empty pipeline prints no group headers, detail or footers; runReport still places title and
  // summary.
  if (pipeline->IsEmpty()) return;
  pipeline->First();
  openGroups(report, 0, xOffset);
  int lastRow = 0;
  for (;;) {
    lastRow = placeRow(report, xOffset, lastRow);
    if (!pipeline->Next()) break;
    // The outermost group whose break value changed; groups at that level and inside it are closed
    // and reopened, outer ones stay open.
    const std::size_t level = changedGroup(report);
    if (level < report.Groups().size()) {
      // Footers see the last row of their group.
      pipeline->Prior();
      closeGroups(report, level, xOffset, lastRow);
      // The mark of the last printed row ends only after the footers, which could carry it to a
      // new page.
      composer_.EndTransaction(lastRow);
      lastRow = 0;
      pipeline->Next();
      openGroups(report, level, xOffset);
    }
  }
  closeGroups(report, 0, xOffset, lastRow);
  composer_.EndTransaction(lastRow);
}

// Places the current row. In a grouped report it returns the mark of the last row that
// printed (this one, or lastRow when this one drew nothing), ending the other. The mark of
// the first row under a subreport's heading starts with the heading, which goes along.
int Generator::placeRow(TppReport& report, double xOffset, int lastRow) {
  // Ungrouped reports keep no row marks; 0 means no mark.
  if (report.Groups().empty()) {
    placeDetail(report, xOffset);
    return 0;
  }
  // The depth tells the composer which contexts to reprint if this row's content is moved.
  const int depth = static_cast<int>(contexts_.size());
  // After a subreport heading the mark begins where the heading began, so moving the row takes the
  // heading along.
  const int row = keepWithNext_ ? composer_.BeginMarkAt(keepWithNext_, depth) : composer_.BeginMark(depth);
  const qint64 placedBefore = placedVisible_;
  placeDetail(report, xOffset);
  const bool printed = placedVisible_ != placedBefore;
  // A printed row ends the previous mark and keeps its own; a row that drew nothing drops its own.
  // Rows with marks 5 and 6 both printing: placing the second ends 5 and returns 6.
  composer_.EndTransaction(printed ? lastRow : row);
  return printed ? row : lastRow;
}

db::Value Generator::breakValue(const TppReport& report, const TppGroup& group) const {
  // Without any pipeline every break value is a default Value, so groups never change.
  const TppDBPipeline* pipeline = group.DataPipeline() ? group.DataPipeline() : report.DataPipeline();
  return pipeline ? pipeline->FieldValue(group.BreakName()) : db::Value{};
}

std::size_t Generator::changedGroup(const TppReport& report) const {
  const auto& groups = report.Groups();
  const std::vector<OpenGroup>& open = openGroups_.at(&report);
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (!(breakValue(report, *groups[i]) == open[i].value)) return i;
  return groups.size();
}

void Generator::openGroups(TppReport& report, std::size_t from, double xOffset) {
  const auto& groups = report.Groups();
  for (std::size_t i = from; i < groups.size(); ++i) {
    TppGroup& group = *groups[i];
    if (auto it = calcsByGroup_.find(&group); it != calcsByGroup_.end()) resetCalcs(it->second);
    OpenGroup& state = openGroups_[&report][i];
    state.value = breakValue(report, group);
    // A new page only when the current one has content, so a group at a page top does not leave a
    // blank page.
    if (group.NewPage() && composer_.PageHasContent()) composer_.NewPage();
    state.transaction =
        group.KeepTogether() ? composer_.BeginTransaction(static_cast<int>(contexts_.size())) : 0;
    placeBand(group.HeaderBand(), xOffset);
    // Pushed after the header is placed; it stays until closeGroups pops it.
    contexts_.push_back({&group, xOffset, {}});
  }
}

void Generator::closeGroups(TppReport& report, std::size_t from, double xOffset, int lastRow) {
  const auto& groups = report.Groups();
  // Counts down from the innermost group to from inclusive.
  for (std::size_t i = groups.size(); i-- > from;) {
    TppGroup& group = *groups[i];
    placeBand(group.FooterBand(), xOffset, {}, lastRow);
    contexts_.pop_back();  // the group's own context: inner ones were closed before
    OpenGroup& state = openGroups_[&report][i];
    if (state.transaction) composer_.EndTransaction(state.transaction);
    state.transaction = 0;
  }
}

void Generator::placeDetail(TppReport& report, double xOffset) {
  std::vector<Contribution> shares;
  if (TppDBPipeline* pipeline = report.DataPipeline()) {
    if (auto it = calcsByPipeline_.find(pipeline); it != calcsByPipeline_.end()) {
      for (const TppDBCalc* calc : it->second) {
        const db::Field* field = pipeline->FindField(calc->DataField());
        // A missing field ends the run with an error naming the calculation, field and pipeline.
        if (!field) throw fieldMissing(*calc, *pipeline);
        // A null field adds nothing to a Sum; a Count adds 1 for every row, null or not.
        if (calc->GetCalcType() == CalcType::Sum && field->IsNull()) continue;
        shares.push_back({calc, calc->GetCalcType() == CalcType::Sum ? field->AsFloat() : 1.0});
      }
    }
  }
  ++records_;
  TppBand* detail = report.Band(BandKind::Detail);
  if (detail) {
    placeBand(*detail, xOffset, std::move(shares));
  } else if (!shares.empty()) {
    Block empty;
    empty.contributions = std::move(shares);
    place(std::move(empty));
  }
}

Generator::PageStartState Generator::pageStartState() const {
  PageStartState state;
  // The root header and footer plus the header of each open group; region contexts have no band.
  for (BandKind kind : {BandKind::Header, BandKind::Footer})
    if (TppBand* band = root_.Band(kind)) state.emplace_back(band, band->Visible());
  for (const ReprintContext& context : contexts_)
    if (context.group)
      state.emplace_back(&context.group->HeaderBand(), context.group->HeaderBand().Visible());
  return state;
}

bool Generator::breakBefore(const Block& block, const PageStartState& before, int carry) {
  if (!composer_.NeedsBreak(block)) return false;
  // The band's events ran for a page it will not print on: the page's end and the next
  // page's start see the bands as they were before; the band is then laid out again.
  for (const auto& [band, visible] : before) band->SetVisible(visible);
  composer_.Break(carry);
  return true;
}

bool Generator::prepareBand(TppBand& band) {
  // A band already hidden skips BeforePrint; the handler may itself hide it.
  if (!band.Visible()) return false;
  if (band.BeforePrint) band.BeforePrint();
  return band.Visible();
}

void Generator::placeBand(TppBand& band, double xOffset, std::vector<Contribution> shares, int carry) {
  // Taken before prepareBand runs BeforePrint.
  const PageStartState before = pageStartState();
  if (!prepareBand(band)) {
    // An empty block with zero height draws nothing, takes no room and leaves placedVisible_
    // unchanged.
    if (!shares.empty()) {  // a hidden row still counts
      Block empty;
      empty.contributions = std::move(shares);
      place(std::move(empty));
    }
    return;
  }
  BandLayout layout(*this, band, xOffset, false);
  if (layout.SubReport()) {
    placeWithSubReport(band, layout, xOffset, std::move(shares), carry);
    return;
  }
  Block block = layout.Whole();
  if (breakBefore(block, before, carry)) {
    // BeforePrint runs again and the band is laid out anew for the page it now starts on.
    placeBand(band, xOffset, std::move(shares), carry);  // anew, with its events, on the next page
    return;
  }
  block.contributions = std::move(shares);
  // commit runs AfterPrint once the block is on a page.
  block.onPlaced = band.AfterPrint;
  place(std::move(block));
}

void Generator::placeWithSubReport(TppBand& band, BandLayout& layout, double xOffset,
                                   std::vector<Contribution> shares, int carry) {
  const TppSubReport& sub = *layout.SubReport();
  Block pre = layout.Pre();
  // The part above the subreport goes to the next page as it is laid out (its events
  // stand), with the carried content.
  if (composer_.NeedsBreak(pre)) composer_.Break(carry);
  pre.contributions = std::move(shares);
  const std::size_t contextsBefore = contexts_.size();
  Block reprint = layout.OverflowReprint();
  if (!reprint.Empty()) {
    // Pushed only when pre is committed, so each page the child report spills onto repeats the
    // region heading as copied here.
    pre.onPlaced = [this, reprint, xOffset] { contexts_.push_back({nullptr, xOffset, reprint}); };
  }
  // The heading part stays with the first band of the child report.
  const int keep = composer_.BeginTransaction(static_cast<int>(contexts_.size()));
  place(std::move(pre));
  if (layout.SubReportShown()) {
    // The child's first visible block ends this transaction in place, or its first row's mark
    // starts at it.
    keepWithNext_ = keep;
    runReport(sub.ChildReport(), xOffset + sub.BoundsMm().left());
  }
  // A child that drew nothing leaves keep in keepWithNext_; clearing it stops it attaching to
  // later blocks.
  if (keepWithNext_ == keep) keepWithNext_ = 0;
  composer_.EndTransaction(keep);
  contexts_.resize(contextsBefore);
  const PageStartState before = pageStartState();
  Block post = layout.Post();
  // Post is laid out again because its handlers ran for the page it left.
  if (breakBefore(post, before)) post = layout.Post();
  post.onPlaced = band.AfterPrint;
  place(std::move(post));
}

void Generator::place(Block block) {
  const bool visible = !block.Empty() || block.height > 0;
  if (visible) ++placedVisible_;
  composer_.Place(std::move(block));
  // The first visible block after a subreport heading ends the keep, so heading and that block
  // move together.
  if (keepWithNext_ && visible) {
    composer_.EndTransaction(keepWithNext_);
    keepWithNext_ = 0;
  }
}

// ---- page start and end ----

double Generator::footerHeight() const {
  const TppBand* footer = root_.Band(BandKind::Footer);
  return footer && footer->Visible() ? footer->HeightMm() : 0;
}

void Generator::startPage(int contextLimit) {
  // Headers leave subreports out and go in through PlaceReprint, which moves the page's y without
  // fit checks.
  if (TppBand* header = root_.Band(BandKind::Header); header && prepareBand(*header)) {
    Block block = BandLayout(*this, *header, 0, true).Whole();
    block.onPlaced = header->AfterPrint;
    composer_.PlaceReprint(std::move(block));
  }
  // INT_MAX on a plain new page; a moved transaction passes its depth, so contexts opened inside
  // the moved content are not reprinted above it. Three contexts with depth 1 reprint only the
  // first.
  const auto limit = std::min(contexts_.size(), static_cast<std::size_t>(std::max(0, contextLimit)));
  for (std::size_t i = 0; i < limit; ++i) {
    const ReprintContext& context = contexts_[i];
    if (!context.group) {
      composer_.PlaceReprint(context.region);
      continue;
    }
    // Group headers are laid out anew, with BeforePrint, on each page they repeat on.
    if (!context.group->ReprintOnSubsequentPage()) continue;
    TppBand& header = context.group->HeaderBand();
    if (!prepareBand(header)) continue;
    Block block = BandLayout(*this, header, context.xOffset, true).Whole();
    block.onPlaced = header.AfterPrint;
    composer_.PlaceReprint(std::move(block));
  }
}

void Generator::finishPage() {
  if (TppBand* footer = root_.Band(BandKind::Footer); footer && prepareBand(*footer)) {
    Block block = BandLayout(*this, *footer, 0, true).Whole();
    block.onPlaced = footer->AfterPrint;
    composer_.PlaceFooter(std::move(block));
  }
  // Progress reports the page number and the rows placed so far.
  if (root_.OnProgress) root_.OnProgress({composer_.PageNumber(), records_});
}

}  // namespace report
