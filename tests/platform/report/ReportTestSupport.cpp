/*
 * Builds report pieces with the fixed defaults the tests rely on, and reads back what the
 * generated pages drew. The builders set paper, font and millimetre bounds on elements added to
 * any ElementContainer. The look-ups walk a page's draw commands in drawing order and keep only
 * the TextRun entries, while LowestContent measures every kind of command.
 */
#include "ReportTestSupport.h"

#include <algorithm>

namespace reporttest {

void UsePlainPage(TppReport& report) {
  report.SetUnits(Units::Millimeters);
  PaperSpec& paper = report.Paper();
  paper.kind = PaperKind::A4;
  paper.orientation = Orientation::Portrait;
  // One chained assignment gives all four margins the same 10, read in the millimetre units set
  // above.
  paper.marginTop = paper.marginBottom = paper.marginLeft = paper.marginRight = 10;
}

FontSpec Font(double size, bool bold, bool italic) {
  FontSpec font;
  font.size = size;
  font.bold = bold;
  font.italic = italic;
  return font;
}

TppLabel& AddLabel(ElementContainer& where, const QString& name, const QString& caption, double left,
                   double top, double width, double height) {
  // The label is added under the given name and gets the default Font(): 8 points, neither bold
  // nor italic.
  auto& label = where.Add<TppLabel>(name);
  label.SetCaption(caption);
  label.SetFont(Font());
  label.SetBoundsMm(left, top, width, height);
  return label;
}

TppDBText& AddField(ElementContainer& where, TppDBPipeline& pipeline, const QString& field, double left,
                    double top, double width, double height) {
  // The field is added without a name; its text comes from the named field of the given pipeline.
  auto& text = where.Add<TppDBText>();
  text.SetDataPipeline(&pipeline);
  text.SetDataField(field);
  text.SetFont(Font());
  text.SetBoundsMm(left, top, width, height);
  return text;
}

std::vector<const TextRun*> Runs(const PageModel& pages, int page) {
  std::vector<const TextRun*> runs;
  // std::vector::at throws std::out_of_range for a page past the end, and std::get_if skips every
  // command that is not a TextRun.
  for (const DrawCommand& command : pages.pages.at(static_cast<std::size_t>(page)).commands)
    if (const auto* run = std::get_if<TextRun>(&command)) runs.push_back(run);
  return runs;
}

const TextRun* FindRun(const PageModel& pages, int page, const QString& text) {
  for (const TextRun* run : Runs(pages, page))
    if (run->text == text) return run;
  return nullptr;
}

std::vector<int> PagesOf(const PageModel& pages, const QString& text) {
  std::vector<int> found;
  for (int page = 0; page < pages.PageCount(); ++page)
    for (const TextRun* run : Runs(pages, page))
      if (run->text == text) found.push_back(page);
  return found;
}

QStringList Texts(const PageModel& pages, int page) {
  QStringList texts;
  for (const TextRun* run : Runs(pages, page)) texts << run->text;
  return texts;
}

double LowestContent(const PageModel& pages, int page, double footerTop) {
  double lowest = 0;
  for (const DrawCommand& command : pages.pages.at(static_cast<std::size_t>(page)).commands) {
    const auto [top, bottom] = VerticalExtent(command);
    // The 1e-6 tolerance also drops commands that start a hair above the footer: with footerTop
    // 277, a top of 276.9999999 is skipped. A page with nothing above the footer returns 0.
    if (top >= footerTop - 1e-6) continue;
    lowest = std::max(lowest, bottom);
  }
  return lowest;
}

}  // namespace reporttest
