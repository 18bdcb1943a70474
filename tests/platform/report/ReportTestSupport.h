#pragma once
// Builders for small report definitions and look-ups into the pages they produce.
#include "platform/report/GraphicElements.h"
#include "platform/report/PageModel.h"
#include "platform/report/Region.h"
#include "platform/report/Report.h"
#include "platform/report/SubReport.h"
#include "platform/report/TextElements.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace reporttest {

using namespace report;

// A4 portrait, 10 mm margins, lengths in millimetres.
void UsePlainPage(TppReport& report);

FontSpec Font(double size = 8, bool bold = false, bool italic = false);

TppLabel& AddLabel(ElementContainer& where, const QString& name, const QString& caption, double left,
                   double top, double width = 40, double height = 4);
TppDBText& AddField(ElementContainer& where, TppDBPipeline& pipeline, const QString& field, double left,
                    double top, double width = 40, double height = 4);

// Text runs of a page, in drawing order.
std::vector<const TextRun*> Runs(const PageModel& pages, int page);
// The first run of the page with exactly this text, or null.
const TextRun* FindRun(const PageModel& pages, int page, const QString& text);
// Pages (0-based) on which a run with exactly this text appears, once per occurrence.
std::vector<int> PagesOf(const PageModel& pages, const QString& text);
QStringList Texts(const PageModel& pages, int page);
// The lowest point drawn on the page, ignoring the page footer drawn from footerTop on.
double LowestContent(const PageModel& pages, int page, double footerTop);

}  // namespace reporttest
