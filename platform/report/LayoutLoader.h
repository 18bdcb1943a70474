#pragma once
// Report layouts kept beside a window's code, in a JSON format of our own. Every length in
// a layout file is in millimetres; "units" only sets the unit of the run-time accessors.
//
//   { "name": "ppReport", "units": "Inches",
//     "paper": { "size": "Letter", "orientation": "Landscape",
//                "margins": { "top": 6.35, "bottom": 6.35, "left": 6.35, "right": 6.35 } },
//     "defaultFont": { "name": "Arial", "size": 8 },
//     "pipelines": [ "ppMain", "ppTotals" ], "pipeline": "ppMain",
//     "beforePrint": "ppReportBeforePrint",
//     "bands": [ { "kind": "Header", "name": "ppHeaderBand1", "height": 20,
//                  "elements": [ { "type": "Label", "name": "ppTitle", "caption": "...",
//                                  "left": 0, "top": 2, "width": 100, "height": 6,
//                                  "font": { "size": 14, "bold": true }, "alignment": "Right" } ] } ],
//     "groups": [ { "name": "ppGroup1", "breakName": "CODE", "keepTogether": true,
//                   "header": { "height": 5, "elements": [] }, "footer": { ... } } ] }
//
// Element types: Label, DBText, DBMemo, DBCalc, SystemVariable, Image, Shape, Line,
// CheckBox, Region (with "elements"), SubReport (with "report": a child report's name,
// pipeline, bands and groups). Event keys (beforePrint, afterPrint, onPrint, and onGetText
// on text elements) name handlers that the form binds with TppReport::BindHandler. Unknown
// keys are errors.
#include <QByteArray>
#include <QString>

namespace report {

class TppReport;

// Throws std::runtime_error naming the file and the place of the fault.
void LoadLayout(TppReport& report, const QString& fileName);
void LoadLayoutFromJson(TppReport& report, const QByteArray& json, const QString& sourceName = {});

}  // namespace report
