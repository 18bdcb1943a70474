#pragma once
// Lays out one band's elements into blocks. Elements are placed at their design position,
// or below their ShiftRelativeTo anchor's actual bottom; regions move their children and
// grow around them; memos grow in dynamic bands.
//
// A band with a visible subreport is laid out in two parts around the child report's
// output, which the generator flows over pages in between: Pre() holds what does not
// depend on the subreport (its height is the subreport's top), Post() what is shifted by
// it, starting at the subreport's end.
#include "platform/report/generator/Block.h"

#include <unordered_map>
#include <vector>

namespace report {

class LayoutServices;
class TppBand;
class TppPrintable;
class TppRegion;
class TppSubReport;

class BandLayout {
 public:
  // staticOnly: subreports are left out (page headers and reprinted group headers).
  BandLayout(LayoutServices& services, const TppBand& band, double xOffset, bool staticOnly);

  const TppSubReport* SubReport() const { return sub_; }
  // False when the subreport (or a region around it) was hidden by an OnPrint handler.
  bool SubReportShown() const;

  Block Whole();  // no subreport: the band in one block
  Block Pre();
  // The part of the outermost region that reprints on overflow, above the subreport;
  // empty when there is none. Call after Pre().
  Block OverflowReprint() const { return reprint_; }
  // May be called again: the part after the subreport is laid out anew (its OnPrint
  // handlers run again), as when it goes to the next page.
  Block Post();

 private:
  enum class State { NotStarted, InProgress, Done };
  struct Placement {
    State state = State::NotStarted;
    bool started = false;  // OnPrint has run and the top is known
    bool shown = false;
    double top = 0, bottom = 0;
  };

  void collect(const std::vector<std::unique_ptr<TppPrintable>>& elements);
  bool containsSub(const TppPrintable& element) const;
  bool topDependsOnSub(const TppPrintable& element) const;
  bool bottomDependsOnSub(const TppPrintable& element) const;
  bool ancestorsShown(const TppPrintable& element);

  void layOut(bool post, Block& out);
  void resolve(const TppPrintable& element, Block& out);
  void start(const TppPrintable& element);
  double topOf(const TppPrintable& element);
  double bottomOf(const TppPrintable& element);
  double bandHeight() const;
  void renderDeferred(Block& out, double height);

  LayoutServices& services_;
  const TppBand& band_;
  double xOffset_;
  bool dynamic_;
  const TppSubReport* sub_ = nullptr;
  const TppRegion* reprintRegion_ = nullptr;
  std::vector<const TppPrintable*> order_;  // all elements, depth first in design order
  std::unordered_map<const TppPrintable*, Placement> placements_;
  bool postPhase_ = false;
  Block* out_ = nullptr;  // the block of the phase being laid out
  Block reprint_;
  struct Deferred {
    const TppPrintable* element;
    Block* block;
    std::size_t index;
  };
  std::vector<Deferred> deferred_;
};

}  // namespace report
