/*
 * Gives each subreport its own child report, created with the subreport's report as parent.
 */
#include "platform/report/SubReport.h"

#include "platform/report/Report.h"

namespace report {

TppSubReport::TppSubReport(TppReport& report, QString name)
    : TppPrintable(report, std::move(name)), child_(std::make_unique<TppReport>(report)) {}

TppSubReport::~TppSubReport() = default;

}  // namespace report
