#pragma once
// A laid-out piece of a band on its way to a page: draw commands relative to the block's
// top left, plus what must happen when it lands on a page.
#include "platform/report/PageModel.h"
#include "platform/report/TextElements.h"

#include <functional>
#include <utility>
#include <vector>

namespace report {

// A page number or page count, laid out once the pages are counted.
struct PendingText {
  const TppSystemVariable* variable = nullptr;
  FontId font = 0;
  QRgb color = 0xff000000;
  Alignment alignment = Alignment::Left;
  double left = 0, top = 0, width = 0;
};

// One row's share in a calculation, counted when the block is placed.
struct Contribution {
  const TppDBCalc* calc = nullptr;
  double value = 0;
};

class Block {
 public:
  double height = 0;  // how far the flow moves down
  std::vector<DrawCommand> commands;
  std::vector<PendingText> pending;
  std::vector<Contribution> contributions;
  std::vector<std::pair<double, double>> keepRanges;  // spans that a page break must not cut
  std::function<void()> onPlaced;                     // after the block (its last piece) is placed

  double Extent() const;  // lowest point drawn, at least height
  bool Empty() const { return commands.empty() && pending.empty(); }
  void Translate(double dx, double dy);
  // Moves the other block's content in at vertical offset dy.
  void Append(Block&& other, double dy);
};

}  // namespace report
