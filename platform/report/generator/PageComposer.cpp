/*
 * Lays blocks onto the model's pages, keeping a running y between the body top (below header and
 * reprints) and the body bottom (above the footer). Page starts and ends call the generator's
 * hooks. A block that does not fit either moves an open transaction, with everything placed since
 * it began, to the next page, or starts a new one; a block taller than an empty page is split at a
 * cut that avoids text, pictures and keep ranges. Page numbers wait with their page index and are
 * drawn in End, once the page count is known.
 */
#include "platform/report/generator/PageComposer.h"

#include "platform/report/TextMeasurer.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <stdexcept>

namespace report {

namespace {
// Tolerance so rounding does not push content past the body bottom or onto a new page.
constexpr double kEps = 1e-6;

template <class T>
bool isAny(const DrawCommand& command) {
  return std::holds_alternative<T>(command);
}
}  // namespace

PageComposer::PageComposer(PageModel& model, const TextMeasurer& measurer, Hooks hooks)
    : model_(model), measurer_(measurer), hooks_(std::move(hooks)) {}

void PageComposer::Begin() { startPage(INT_MAX); }

void PageComposer::End() {
  // The last page is finished first, so PageNumber is the final count.
  finishPage();
  layOutPageNumbers();
}

void PageComposer::startPage(int contextLimit) {
  // Reserve as many commands as the previous page held.
  const std::size_t expected = model_.pages.empty() ? 0 : model_.pages.back().commands.size();
  model_.pages.emplace_back();
  model_.pages.back().commands.reserve(expected);  // pages of a report are much alike
  pageContributions_.clear();
  const PaperSpec& paper = model_.paper;
  y_ = paper.marginTop;
  // The footer height is asked at each page start; the body ends above it.
  const double footer = hooks_.footerHeight ? hooks_.footerHeight() : 0;
  bodyBottom_ = paper.SizeMm().height() - paper.marginBottom - footer;
  hasContent_ = false;
  inPageStart_ = true;
  if (hooks_.startPage) hooks_.startPage(contextLimit);
  inPageStart_ = false;
  // Set after the header and reprints; transactions begun at this y are never moved, since a new
  // page would give them no more room.
  bodyTop_ = y_;
}

void PageComposer::finishPage() {
  if (hooks_.finishPage) hooks_.finishPage();
  fitPageStorage();
}

// A finished page keeps only the room it uses, plus its page numbers still to come: a
// vector grown by doubling holds up to twice its commands, and a long report keeps every
// page in memory until it is printed.
void PageComposer::fitPageStorage() {
  std::vector<DrawCommand>& commands = model_.pages.back().commands;
  // Zero-based page index, as stored in pending_.
  const int page = PageNumber() - 1;
  const auto numbers = static_cast<std::size_t>(std::count_if(
      pending_.begin(), pending_.end(), [page](const PlacedPending& p) { return p.page == page; }));
  const std::size_t needed = commands.size() + numbers;
  if (commands.capacity() == needed) return;
  std::vector<DrawCommand> fitted;
  fitted.reserve(needed);
  // Moving into an exactly reserved vector and swapping drops the oversized buffer when fitted
  // goes out of scope.
  std::move(commands.begin(), commands.end(), std::back_inserter(fitted));
  commands.swap(fitted);
}

void PageComposer::NewPage() {
  finishPage();
  startPage(INT_MAX);
}

void PageComposer::commit(Block& block, double y) {
  const double dx = model_.paper.marginLeft;
  Page& page = model_.pages.back();
  for (DrawCommand& command : block.commands) {
    // Block coordinates are relative to its top left: dx is the left margin, y the current
    // position.
    Translate(command, dx, y);
    if (auto* run = std::get_if<TextRun>(&command)) texts_.Share(run->text);
    page.commands.push_back(std::move(command));
  }
  for (PendingText text : block.pending) {
    text.left += dx;
    text.top += y;
    // The page index is recorded now; moveTransaction rewrites it if the content moves.
    pending_.push_back({text, PageNumber() - 1});
  }
  for (const Contribution& share : block.contributions) {
    pageContributions_.push_back(share);
    if (hooks_.contributionPlaced) hooks_.contributionPlaced(share);
  }
  // onPlaced runs after the block's content and shares are on the page.
  if (block.onPlaced) block.onPlaced();
}

void PageComposer::PlaceReprint(Block block) {
  commit(block, y_);
  y_ += block.height;
}

// Footers go at the body bottom and do not move y.
void PageComposer::PlaceFooter(Block block) { commit(block, bodyBottom_); }

void PageComposer::Place(Block block) {
  for (;;) {
    const double extent = block.Extent();
    // Zero-extent blocks always fit. At y 250 with bodyBottom 270, extent 25 ends at 275 and does
    // not fit.
    if (extent <= kEps || y_ + extent <= bodyBottom_ + kEps) {
      commit(block, y_);
      y_ += block.height;
      if (!block.Empty() || block.height > kEps) hasContent_ = true;
      return;
    }
    if (hasContent_) {
      // After a move or new page the loop tries the same block again.
      if (!moveTransaction()) NewPage();
      continue;
    }
    // Taller than an empty page: what fits stays here, the rest goes on.
    const double available = bodyBottom_ - y_;
    // An empty page with no room left cannot take any part of the block.
    if (available <= kEps)
      throw std::runtime_error(
          "O relatório não cabe na página: cabeçalho e rodapé ocupam toda a área de impressão");
    auto [first, rest] = split(block, chooseCut(block, available));
    commit(first, y_);
    y_ += first.height;
    hasContent_ = true;
    // An empty rest is still committed, without a new page, so its onPlaced runs.
    if (rest.Empty() && rest.height <= kEps) {  // nothing left to draw: no page for it
      commit(rest, y_);
      return;
    }
    NewPage();
    block = std::move(rest);
  }
}

bool PageComposer::NeedsBreak(const Block& block) const {
  const double extent = block.Extent();
  // Never true on an empty page: Place splits a block that does not fit there.
  return hasContent_ && extent > kEps && y_ + extent > bodyBottom_ + kEps;
}

void PageComposer::Break(int carry) {
  // A transaction around the carried content (a group kept together) moves it as well.
  if (moveTransaction()) return;
  if (carry && moveTransaction(carry)) return;
  NewPage();
}

double PageComposer::chooseCut(const Block& block, double available) const {
  // Repeats until stable, since raising the cut can make another item straddle it. Available 100
  // with text at 95–105 gives 95; a keep range at 90–98 then gives 90.
  double cut = available;
  bool changed = true;
  while (changed) {
    changed = false;
    for (const DrawCommand& command : block.commands) {
      const auto [top, bottom] = VerticalExtent(command);
      const bool straddles = top < cut - kEps && bottom > cut + kEps;
      // Items starting at the block's top cannot move lower by cutting above them; rectangles and
      // lines can be split.
      if (straddles && top > kEps && !isAny<RectCmd>(command) && !isAny<LineCmd>(command)) {
        cut = top;  // text lines, pictures and check boxes are never cut
        changed = true;
      }
    }
    for (const auto& [top, bottom] : block.keepRanges) {
      if (top < cut - kEps && bottom > cut + kEps && top > kEps) {
        cut = top;
        changed = true;
      }
    }
  }
  // A cut driven to the top falls back to available, forcing straddling items through split.
  return cut > kEps ? cut : available;
}

std::pair<Block, Block> PageComposer::split(Block& block, double cut) {
  Block first, rest;
  for (DrawCommand& command : block.commands) {
    const auto [top, bottom] = VerticalExtent(command);
    // Wholly above the cut stays; wholly below moves up by the cut into the rest's coordinates.
    if (bottom <= cut + kEps) {
      first.commands.push_back(std::move(command));
    } else if (top >= cut - kEps) {
      Translate(command, 0, -cut);
      rest.commands.push_back(std::move(command));
    } else if (auto* rect = std::get_if<RectCmd>(&command)) {
      RectCmd upper = *rect;
      // The upper piece ends at the cut; the lower starts at 0 with the remaining height.
      upper.rect.setBottom(cut);
      RectCmd lower = *rect;
      lower.rect.setTop(0);
      lower.rect.setHeight(bottom - cut);
      first.commands.emplace_back(upper);
      rest.commands.emplace_back(lower);
    } else if (auto* line = std::get_if<LineCmd>(&command)) {
      LineCmd upper = *line, lower = *line;
      upper.y1 = top, upper.y2 = cut;
      lower.y1 = 0, lower.y2 = bottom - cut;
      first.commands.emplace_back(upper);
      rest.commands.emplace_back(lower);
    } else {
      // Reached only when chooseCut fell back: the item stays whole on the first page, below the
      // cut.
      first.commands.push_back(std::move(command));  // forced: nothing better fits
    }
  }
  for (PendingText text : block.pending) {
    if (text.top < cut - kEps) {
      first.pending.push_back(text);
    } else {
      text.top -= cut;
      rest.pending.push_back(text);
    }
  }
  for (auto [top, bottom] : block.keepRanges)
    if (bottom > cut + kEps) rest.keepRanges.emplace_back(std::max(0.0, top - cut), bottom - cut);
  first.height = cut;
  // Shares count with the first piece; onPlaced goes with the rest, the last piece.
  first.contributions = std::move(block.contributions);
  // Empty space left over from a band taller than a page is not carried to more pages.
  rest.height = rest.Empty() ? 0.0 : std::max(0.0, block.height - cut);
  rest.onPlaced = std::move(block.onPlaced);
  return {std::move(first), std::move(rest)};
}

int PageComposer::BeginTransaction(int contextDepth) {
  const Page& page = model_.pages.back();
  // Snapshot of page, y and the sizes of commands, pending texts and shares, so everything placed
  // since can be cut off.
  transactions_.push_back({nextTransaction_, contextDepth, PageNumber() - 1, y_, page.commands.size(),
                           pending_.size(), pageContributions_.size()});
  return nextTransaction_++;
}

int PageComposer::BeginMark(int contextDepth) {
  const int id = BeginTransaction(contextDepth);
  // Marks are skipped by the default search in moveTransaction and move only when named.
  transactions_.back().mark = true;
  return id;
}

int PageComposer::BeginMarkAt(int transaction, int contextDepth) {
  auto it = std::find_if(transactions_.begin(), transactions_.end(),
                         [transaction](const Transaction& t) { return t.id == transaction; });
  if (it == transactions_.end()) return BeginMark(contextDepth);
  // The mark copies the earlier transaction's snapshot, so its content starts where that one
  // began.
  Transaction mark = *it;
  mark.id = nextTransaction_++;
  mark.mark = true;
  transactions_.push_back(mark);
  return mark.id;
}

void PageComposer::EndTransaction(int id) {
  std::erase_if(transactions_, [id](const Transaction& t) { return t.id == id; });
}

bool PageComposer::moveTransaction(int id) {
  const int current = PageNumber() - 1;
  auto it = std::find_if(transactions_.begin(), transactions_.end(), [&](const Transaction& t) {
    // On the current page, not moved before, and begun below the body top.
    return (id ? t.id == id : !t.mark) && t.page == current && !t.moved && t.y > bodyTop_ + kEps;
  });
  if (it == transactions_.end()) return false;
  const Transaction start = *it;

  // Take everything placed since the transaction began off this page.
  std::vector<DrawCommand>& commands = model_.pages.back().commands;
  // Everything from the start index on, including content of transactions begun later.
  std::vector<DrawCommand> movedCommands(std::make_move_iterator(commands.begin() + start.commandIndex),
                                         std::make_move_iterator(commands.end()));
  commands.erase(commands.begin() + start.commandIndex, commands.end());
  std::vector<PlacedPending> movedPending(pending_.begin() + start.pendingIndex, pending_.end());
  pending_.erase(pending_.begin() + start.pendingIndex, pending_.end());
  std::vector<Contribution> movedShares(pageContributions_.begin() + start.contributionIndex,
                                        pageContributions_.end());
  pageContributions_.erase(pageContributions_.begin() + start.contributionIndex, pageContributions_.end());
  const double movedHeight = y_ - start.y;

  finishPage();
  startPage(start.contextDepth);

  // Start y 180 with a new body top of 30 gives dy −150.
  const double dy = y_ - start.y;
  Page& page = model_.pages.back();
  const std::size_t commandBase = page.commands.size();
  const std::size_t pendingBase = pending_.size();
  const std::size_t shareBase = pageContributions_.size();
  for (DrawCommand& command : movedCommands) {
    Translate(command, 0, dy);
    page.commands.push_back(std::move(command));
  }
  for (PlacedPending& placed : movedPending) {
    placed.text.top += dy;
    placed.page = PageNumber() - 1;
    pending_.push_back(placed);
  }
  pageContributions_.insert(pageContributions_.end(), movedShares.begin(), movedShares.end());
  for (Transaction& t : transactions_) {
    // Transactions begun at or below the moved start follow it with rebased indexes; earlier ones
    // stay.
    if (t.page != current || t.y < start.y - kEps) continue;
    t.page = PageNumber() - 1;
    t.moved = true;  // each piece of content moves at most once
    t.y += dy;
    t.commandIndex = commandBase + (t.commandIndex - start.commandIndex);
    t.pendingIndex = pendingBase + (t.pendingIndex - start.pendingIndex);
    t.contributionIndex = shareBase + (t.contributionIndex - start.contributionIndex);
  }
  // y continues below the moved content.
  y_ += movedHeight;
  hasContent_ = true;
  return true;
}

std::pair<double, qint64> PageComposer::PageTotals(const TppDBCalc& calc) const {
  double sum = 0;
  qint64 count = 0;
  for (const Contribution& share : pageContributions_) {
    if (share.calc != &calc) continue;
    sum += share.value;
    ++count;
  }
  return {sum, count};
}

void PageComposer::layOutPageNumbers() {
  const int pageCount = PageNumber();
  for (const PlacedPending& placed : pending_) {
    const PendingText& p = placed.text;
    // PageText gets a one-based page number and the count; an empty text draws nothing.
    const QString text = p.variable->PageText(placed.page + 1, pageCount);
    if (text.isEmpty()) continue;
    const LineMetrics metrics = measurer_.Metrics(p.font);
    TextRun run;
    run.text = text;
    run.font = p.font;
    run.color = p.color;
    run.width = measurer_.Width(p.font, text);
    run.x = p.alignment == Alignment::Right    ? p.left + p.width - run.width
            : p.alignment == Alignment::Center ? p.left + (p.width - run.width) / 2
                                               : p.left;
    run.top = p.top;
    run.height = metrics.height;
    run.baseline = p.top + metrics.ascent;
    // Appended to the page it was placed on, into the room fitPageStorage reserved.
    model_.pages[static_cast<std::size_t>(placed.page)].commands.emplace_back(std::move(run));
  }
  pending_.clear();
}

}  // namespace report
