/*
 * Helpers that look things up on one page of a laid-out report by position. The text helpers take
 * the page's runs from reporttest::Runs and filter them by their top. RulesBetween scans the
 * page's draw commands for horizontal lines of a given length. A tolerance of 0.05 absorbs
 * rounding in computed positions.
 */
#include "tests/reports/income_statement/LayoutTestSupport.h"

#include "tests/platform/report/ReportTestSupport.h"

#include <algorithm>
#include <cmath>

namespace layouttest {

QStringList LineAt(const report::PageModel& pages, int page, double top) {
  std::vector<const report::TextRun*> runs;
  for (const report::TextRun* run : reporttest::Runs(pages, page))
    if (std::abs(run->top - top) < 0.05) runs.push_back(run);
  // The stable sort keeps runs with equal x in their page order, so the line reads the same on
  // every run.
  std::stable_sort(runs.begin(), runs.end(), [](const auto* a, const auto* b) { return a->x < b->x; });
  QStringList texts;
  for (const report::TextRun* run : runs) texts << run->text;
  return texts;
}

const report::TextRun* FindBelow(const report::PageModel& pages, int page, const QString& text,
                                 double fromTop) {
  for (const report::TextRun* run : reporttest::Runs(pages, page))
    if (run->text == text && run->top >= fromTop - 1e-6) return run;
  return nullptr;
}

std::vector<report::LineCmd> RulesBetween(const report::PageModel& pages, int page, double from, double to,
                                          double length) {
  std::vector<report::LineCmd> rules;
  // at() throws std::out_of_range for a page index past the last page.
  for (const report::DrawCommand& command : pages.pages.at(static_cast<std::size_t>(page)).commands) {
    const auto* line = std::get_if<report::LineCmd>(&command);
    // Horizontal means y1 == y2 exactly, and the bounds are strict. The length is x2 - x1, so a
    // line drawn right to left measures negative and never matches.
    if (line && line->y1 == line->y2 && line->y1 > from && line->y1 < to &&
        std::abs((line->x2 - line->x1) - length) < 0.05)
      rules.push_back(*line);
  }
  return rules;
}

QStringList TextsBetween(const report::PageModel& pages, int page, double from, double to) {
  QStringList texts;
  for (const report::TextRun* run : reporttest::Runs(pages, page))
    if (run->top > from && run->top < to) texts << run->text;
  return texts;
}

}  // namespace layouttest
