/*
 * Lays out one band's elements into a Block of draw commands measured in millimetres. The
 * constructor flattens the element tree in design order and finds at most one shown subreport.
 * Without one, Whole lays the band out in one pass; with one, Pre places the elements whose top
 * does not follow the subreport and Post re-places the rest after it. Each Placement records
 * shown, top, bottom and a Done/InProgress state that detects ShiftRelativeTo cycles, while start,
 * topOf, bottomOf and resolve recurse through parents and anchors on demand. Elements that stretch
 * with their parent are drawn last, once the band height is known.
 */
#include "platform/report/generator/BandLayout.h"

#include "platform/report/Band.h"
#include "platform/report/Region.h"
#include "platform/report/SubReport.h"
#include "platform/report/generator/LayoutServices.h"

#include <algorithm>
#include <stdexcept>

namespace report {

namespace {

// Limit on the parent chain walked by topDependsOnSub; a longer chain is reported as circular.
constexpr int kMaxShiftChain = 256;

[[noreturn]] void circularShift(const TppPrintable& element) {
  throw std::runtime_error(QStringLiteral("Posicionamento circular (ShiftRelativeTo) no elemento '%1'")
                               .arg(element.UserName())
                               .toStdString());
}

bool isUnder(const TppPrintable& element, const TppRegion* region) {
  // Walks ancestors only, so an element is never under itself, and a null region never matches.
  for (const TppRegion* r = element.ParentRegion(); r; r = r->ParentRegion())
    if (r == region) return true;
  return false;
}

}  // namespace

BandLayout::BandLayout(LayoutServices& services, const TppBand& band, double xOffset, bool staticOnly)
    : services_(services),
      band_(band),
      xOffset_(xOffset),
      dynamic_(band.GetPrintHeight() == PrintHeight::Dynamic) {
  collect(band.Elements());
  for (const TppPrintable* element : order_) placements_.emplace(element, Placement{});
  // A static-only layout keeps sub_ null, so a subreport is laid out like any other element.
  if (staticOnly) return;
  for (const TppPrintable* element : order_) {
    const auto* sub = dynamic_cast<const TppSubReport*>(element);
    // A hidden subreport, or one inside a hidden region, does not count; a second shown one
    // throws.
    if (!sub || !sub->Visible() || !ancestorsShown(*sub)) continue;
    if (sub_)
      throw std::runtime_error(QStringLiteral("A banda '%1' tem mais de um sub-relatório visível")
                                   .arg(band.UserName())
                                   .toStdString());
    sub_ = sub;
  }
  if (!sub_) return;
  dynamic_ = true;  // the subreport's output always makes room for itself
  // The subreport's own top cannot follow its output, so that is reported as circular.
  if (topDependsOnSub(*sub_)) circularShift(*sub_);
  for (const TppRegion* r = sub_->ParentRegion(); r; r = r->ParentRegion())
    if (r->ReprintOnOverFlow() && r->Visible()) reprintRegion_ = r;
}

void BandLayout::collect(const std::vector<std::unique_ptr<TppPrintable>>& elements) {
  for (const auto& element : elements) {
    order_.push_back(element.get());
    if (const auto* region = dynamic_cast<const TppRegion*>(element.get())) collect(region->Elements());
  }
}

bool BandLayout::ancestorsShown(const TppPrintable& element) {
  for (const TppRegion* r = element.ParentRegion(); r; r = r->ParentRegion())
    if (!r->Visible()) return false;
  return true;
}

bool BandLayout::containsSub(const TppPrintable& element) const {
  // Only regions can contain it: for other elements the cast gives null and isUnder returns false.
  return sub_ && isUnder(*sub_, dynamic_cast<const TppRegion*>(&element));
}

bool BandLayout::topDependsOnSub(const TppPrintable& element) const {
  if (!sub_) return false;
  int guard = 0;
  // An element moves with its own anchor and with each ancestor's anchor, so the whole parent
  // chain is checked.
  for (const TppPrintable* e = &element; e; e = e->ParentRegion()) {
    if (++guard > kMaxShiftChain) circularShift(element);
    if (e->ShiftRelativeTo() && bottomDependsOnSub(*e->ShiftRelativeTo())) return true;
  }
  return false;
}

bool BandLayout::bottomDependsOnSub(const TppPrintable& element) const {
  // The bottom follows the subreport when the element is it, contains it, moves with it, or has a
  // child whose bottom does.
  if (&element == sub_ || containsSub(element) || topDependsOnSub(element)) return true;
  if (const auto* region = dynamic_cast<const TppRegion*>(&element))
    for (const auto& child : region->Elements())
      if (bottomDependsOnSub(*child)) return true;
  return false;
}

void BandLayout::start(const TppPrintable& element) {
  Placement& p = placements_[&element];
  if (p.started) return;
  p.started = true;
  bool shown = element.Visible();
  if (const TppRegion* parent = element.ParentRegion()) {
    start(*parent);
    // A child is shown only when its parent is, and the parent's OnPrint runs first.
    shown = shown && placements_[parent].shown;
  }
  if (shown && element.OnPrint) {
    // OnPrint may change Visible, so it is read again; started keeps it to one call per placement.
    element.OnPrint();
    shown = element.Visible();
  }
  p.shown = shown;
  p.top = topOf(element);
  // The first bottom is the design height; resolve and bottomOf raise it after rendering or when
  // children stretch.
  p.bottom = p.top + element.BoundsMm().height();
}

double BandLayout::topOf(const TppPrintable& element) {
  const QRectF& bounds = element.BoundsMm();
  const TppPrintable* anchor = element.ShiftRelativeTo();
  if (anchor && placements_.count(anchor))  // an anchor in another band does not move it
    return bottomOf(*anchor) + (bounds.top() - anchor->BoundsMm().bottom());
  if (const TppRegion* parent = element.ParentRegion()) {
    start(*parent);
    // A child moves by its region's shift: a region designed at 10 mm but placed at 25 mm puts a
    // child designed at 12 mm at 27 mm.
    return bounds.top() + (placements_[parent].top - parent->BoundsMm().top());
  }
  return bounds.top();
}

double BandLayout::bottomOf(const TppPrintable& element) {
  Placement& p = placements_[&element];
  if (p.state == State::Done) return p.bottom;
  if (p.state == State::InProgress) circularShift(element);
  const auto* region = dynamic_cast<const TppRegion*>(&element);
  if (!region) {
    resolve(element, *out_);  // an anchor met before its turn draws into the current block
    return placements_[&element].bottom;
  }
  p.state = State::InProgress;
  start(*region);
  double bottom = placements_[region].top + region->BoundsMm().height();
  // A region grows to its lowest shown child only when it stretches or holds the subreport;
  // otherwise it keeps its design height.
  if (placements_[region].shown && (region->Stretch() || containsSub(*region))) {
    for (const auto& child : region->Elements()) {
      const double childBottom = bottomOf(*child);
      if (placements_[child.get()].shown) bottom = std::max(bottom, childBottom);
    }
  }
  Placement& done = placements_[region];
  done.bottom = bottom;
  done.state = State::Done;
  return bottom;
}

void BandLayout::resolve(const TppPrintable& element, Block& out) {
  Placement& p = placements_[&element];
  if (p.state == State::Done) return;
  if (p.state == State::InProgress) circularShift(element);
  p.state = State::InProgress;
  start(element);
  Placement& placed = placements_[&element];
  if (placed.shown) {
    const QRectF& bounds = element.BoundsMm();
    const ElementFrame frame{xOffset_ + bounds.left(), placed.top, bounds.width(), bounds.height()};
    // Stretching elements wait for the band height, except in the pass before the subreport, where
    // they are drawn at their design height.
    if (element.StretchesWithParent() && !(sub_ && !postPhase_)) {
      deferred_.push_back({&element, &out, out.commands.size()});
    } else if (reprintRegion_ && !postPhase_ && isUnder(element, reprintRegion_)) {
      // Drawn into its own block and copied, so the same commands also go into reprint_ for the
      // region.
      Block drawn;
      placed.bottom = placed.top + element.Render(services_, frame, dynamic_, drawn);
      Block copy = drawn;
      reprint_.Append(std::move(copy), 0);
      out.Append(std::move(drawn), 0);
    } else {
      placed.bottom = placed.top + element.Render(services_, frame, dynamic_, out);
    }
  }
  placements_[&element].state = State::Done;
}

// Elements are handled in design order, so earlier elements draw underneath later ones;
// an anchor is resolved first when an element needs its bottom.
void BandLayout::layOut(bool post, Block& out) {
  out_ = &out;
  for (const TppPrintable* element : order_) {
    // Each pass takes only the elements on its side of the subreport; the subreport itself is
    // never rendered here.
    if (element == sub_ || topDependsOnSub(*element) != post) continue;
    if (dynamic_cast<const TppRegion*>(element)) {
      // Regions draw nothing themselves; start places them so their children can offset from them.
      start(*element);
      continue;
    }
    resolve(*element, out);
  }
  for (const TppPrintable* element : order_) {
    const auto* region = dynamic_cast<const TppRegion*>(element);
    if (!region || !region->KeepTogether() || containsSub(*region) || topDependsOnSub(*region) != post)
      continue;
    if (!placements_[region].shown) continue;
    // Records the top and final bottom of each shown KeepTogether region in the block's
    // keepRanges.
    out.keepRanges.emplace_back(placements_[region].top, bottomOf(*region));
  }
}

double BandLayout::bandHeight() const {
  double height = band_.HeightMm();
  // A fixed-height band keeps its design height even when elements reach past it.
  if (!dynamic_) return height;
  for (const auto& [element, placement] : placements_)
    if (placement.shown && placement.state == State::Done) height = std::max(height, placement.bottom);
  return height;
}

void BandLayout::renderDeferred(Block& out, double height) {
  // Inserted back at their design-order position, the last first so indices stay valid.
  std::sort(deferred_.begin(), deferred_.end(),
            [](const Deferred& a, const Deferred& b) { return a.index > b.index; });
  for (const Deferred& d : deferred_) {
    if (d.block != &out) continue;
    const QRectF& bounds = d.element->BoundsMm();
    const double top = placements_[d.element].top;
    const ElementFrame frame{xOffset_ + bounds.left(), top, bounds.width(),
                             std::max(bounds.height(), height - top)};
    Block drawn;
    d.element->Render(services_, frame, false, drawn);
    out.commands.insert(out.commands.begin() + static_cast<std::ptrdiff_t>(d.index),
                        std::make_move_iterator(drawn.commands.begin()),
                        std::make_move_iterator(drawn.commands.end()));
    placements_[d.element].bottom = top + frame.height;
  }
  // Only this block's entries are removed; others wait for their own block.
  std::erase_if(deferred_, [&out](const Deferred& d) { return d.block == &out; });
}

Block BandLayout::Whole() {
  Block out;
  out.commands.reserve(order_.size());
  layOut(false, out);
  for (const TppPrintable* element : order_)
    if (dynamic_cast<const TppRegion*>(element)) bottomOf(*element);
  out.height = bandHeight();
  renderDeferred(out, out.height);
  return out;
}

Block BandLayout::Pre() {
  Block out;
  layOut(false, out);
  start(*sub_);
  // The pre part ends where the subreport starts.
  out.height = std::max(0.0, placements_[sub_].top);
  if (reprintRegion_) {
    const double regionTop = placements_[reprintRegion_].top;
    // The reprint copy is shifted so the region's top is at 0, and cut off at the subreport's top.
    reprint_.Translate(0, -regionTop);
    reprint_.height = std::max(0.0, out.height - regionTop);
  }
  return out;
}

bool BandLayout::SubReportShown() const {
  auto it = placements_.find(sub_);
  return it != placements_.end() && it->second.shown;
}

Block BandLayout::Post() {
  postPhase_ = true;
  for (const TppPrintable* element : order_)
    if (topDependsOnSub(*element)) placements_[element] = Placement{};
  Placement& subPlacement = placements_[sub_];
  // The subreport is taken to end at its design bottom; the post output is shifted up by that
  // amount so it starts at 0.
  const double subEnd = subPlacement.top + sub_->BoundsMm().height();
  subPlacement.bottom = subEnd;
  subPlacement.state = State::Done;
  Block out;
  layOut(true, out);
  for (const TppPrintable* element : order_)
    if (dynamic_cast<const TppRegion*>(element)) bottomOf(*element);
  const double height = bandHeight();
  renderDeferred(out, height);
  out.Translate(0, -subEnd);
  // E.g. a band 60 mm high with the subreport ending at 45 mm gives a 15 mm post block.
  out.height = std::max(0.0, height - subEnd);
  return out;
}

}  // namespace report
