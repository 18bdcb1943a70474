/*
 * A band stores its height in millimetres and converts it through the root report's units; as an
 * element container it has no region, so its elements get none.
 */
#include "platform/report/Band.h"

#include "platform/report/Report.h"

namespace report {

TppBand::TppBand(TppReport& report, QString name, BandKind kind, TppGroup* group)
    : TppComponent(report, name), ElementContainer(report, nullptr), kind_(kind), group_(group) {}

double TppBand::Height() const { return FromMm(heightMm_, Report().Root().GetUnits()); }
void TppBand::SetHeight(double value) { heightMm_ = ToMm(value, Report().Root().GetUnits()); }

}  // namespace report
