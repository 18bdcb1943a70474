/*
 * Gives a block its lowest drawn point, shifts all of its content by an offset, and merges another
 * block into it. Append translates first, so merged commands, page-number texts and keep ranges
 * share the receiving block's coordinates.
 */
#include "platform/report/generator/Block.h"

#include <algorithm>

namespace report {

double Block::Extent() const {
  double extent = height;
  // A command drawn below height raises the extent: height 10 with a line ending at 14 gives 14.
  for (const DrawCommand& command : commands) extent = std::max(extent, VerticalExtent(command).second);
  for (const PendingText& text : pending) extent = std::max(extent, text.top);
  return extent;
}

void Block::Translate(double dx, double dy) {
  for (DrawCommand& command : commands) report::Translate(command, dx, dy);
  for (PendingText& text : pending) {
    text.left += dx;
    text.top += dy;
  }
  for (auto& range : keepRanges) {
    range.first += dy;
    range.second += dy;
  }
}

void Block::Append(Block&& other, double dy) {
  other.Translate(0, dy);
  commands.insert(commands.end(), std::make_move_iterator(other.commands.begin()),
                  std::make_move_iterator(other.commands.end()));
  pending.insert(pending.end(), other.pending.begin(), other.pending.end());
  contributions.insert(contributions.end(), other.contributions.begin(), other.contributions.end());
  keepRanges.insert(keepRanges.end(), other.keepRanges.begin(), other.keepRanges.end());
  // Height 20 plus a 5-high block at dy 12 stays 20; at dy 18 it becomes 23.
  height = std::max(height, other.height + dy);
}

}  // namespace report
