#pragma once
// Stacks blocks onto pages. A block that does not fit goes to a new page; one taller than
// an empty page is cut between text lines (never looped on). A transaction marks content
// that should stay on one page: when it overflows and did not start at the top of its
// page, everything placed since its start moves to a new page, once. A mark is a
// transaction that moves only when a break names it: content that goes along with the
// block that does not fit, as a group's last row goes along with the group's footer.
#include "platform/report/PageModel.h"
#include "platform/report/generator/Block.h"
#include "platform/report/generator/TextPool.h"

#include <functional>
#include <vector>

namespace report {

class TextMeasurer;

class PageComposer {
 public:
  struct Hooks {
    // Reserved at the bottom of the page about to start.
    std::function<double()> footerHeight;
    // Prints the page header and the reprinted headers; only the first contextLimit
    // reprint contexts take part.
    std::function<void(int contextLimit)> startPage;
    // Prints the page footer.
    std::function<void()> finishPage;
    // A calculation share has been placed.
    std::function<void(const Contribution&)> contributionPlaced;
  };

  PageComposer(PageModel& model, const TextMeasurer& measurer, Hooks hooks);

  void Begin();  // starts the first page
  void End();    // finishes the last page and lays out page numbers

  void Place(Block block);  // content, at the current position
  // The block does not fit below the content already on this page: Place would go on
  // on the next page (or move the open transaction there) first.
  bool NeedsBreak(const Block& block) const;
  // That step of Place on its own, so that a band can be laid out again where it lands.
  // carry: a mark whose content moves along to the new page when no transaction moves.
  void Break(int carry = 0);
  void PlaceReprint(Block block);  // page-start material: clipped to the page, not content
  void PlaceFooter(Block block);   // at the bottom of the page, in the reserved space
  void NewPage();                  // ends the page; a page without content is kept as it is

  bool PageHasContent() const { return hasContent_; }
  int PageNumber() const { return static_cast<int>(model_.pages.size()); }
  double CurrentY() const { return y_; }  // mm from the paper's top edge
  double BodyBottom() const { return bodyBottom_; }

  // contextDepth: how many reprint contexts were active when the transaction began; a
  // page started by moving it reprints only those.
  int BeginTransaction(int contextDepth);
  int BeginMark(int contextDepth);
  // A mark from where an open transaction began (a heading kept with what follows it),
  // or from here when that transaction has ended.
  int BeginMarkAt(int transaction, int contextDepth);
  void EndTransaction(int id);  // a transaction or a mark; 0 is none

  // The shares placed on the current page for one calculation.
  std::pair<double, qint64> PageTotals(const TppDBCalc& calc) const;

 private:
  struct PlacedPending {
    PendingText text;
    int page;
  };
  struct Transaction {
    int id;
    int contextDepth;
    int page;
    double y;
    std::size_t commandIndex, pendingIndex, contributionIndex;
    bool moved = false;
    bool mark = false;  // moves only when a break names it
  };

  void startPage(int contextLimit);
  void finishPage();
  void fitPageStorage();
  void commit(Block& block, double y);
  // Moves the oldest transaction that can move, or only the given one (a mark).
  bool moveTransaction(int id = 0);
  double chooseCut(const Block& block, double available) const;
  static std::pair<Block, Block> split(Block& block, double cut);
  void layOutPageNumbers();

  PageModel& model_;
  const TextMeasurer& measurer_;
  Hooks hooks_;
  double y_ = 0;
  double bodyTop_ = 0;  // below the page-start material
  double bodyBottom_ = 0;
  bool hasContent_ = false;
  bool inPageStart_ = false;
  std::vector<PlacedPending> pending_;
  std::vector<Contribution> pageContributions_;  // of the current page
  std::vector<Transaction> transactions_;
  int nextTransaction_ = 1;
  TextPool texts_;
};

}  // namespace report
