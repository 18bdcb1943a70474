/*
 * Points a short text at its equal pooled copy, or pools it while room remains.
 */
#include "platform/report/generator/TextPool.h"

namespace report {

void TextPool::Share(QString& text) {
  if (text.size() > kMaxLength) return;
  if (const auto it = texts_.constFind(text); it != texts_.cend()) {
    text = *it;
    return;
  }
  if (texts_.size() < kMaxEntries) texts_.insert(text);
}

}  // namespace report
