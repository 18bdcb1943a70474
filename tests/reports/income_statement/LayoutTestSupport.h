#pragma once
// Look-ups into the statement's pages: lines of text by their top, and the rules drawn.
#include "platform/report/PageModel.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace layouttest {

// The texts whose top is within 0.05 mm of top, left to right.
QStringList LineAt(const report::PageModel& pages, int page, double top);
// The first run with this text at or below fromTop, or null.
const report::TextRun* FindBelow(const report::PageModel& pages, int page, const QString& text,
                                 double fromTop);
// Right edge of a run.
inline double Right(const report::TextRun& run) { return run.x + run.width; }
// Horizontal rules of about this length with y1 in (from, to).
std::vector<report::LineCmd> RulesBetween(const report::PageModel& pages, int page, double from, double to,
                                          double length);
// Texts whose top lies strictly between from and to.
QStringList TextsBetween(const report::PageModel& pages, int page, double from, double to);

}  // namespace layouttest
