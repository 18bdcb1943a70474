/*
 * A group creates and owns its unnamed header and footer bands; each band points back to the group
 * and belongs to the same report.
 */
#include "platform/report/Group.h"

#include "platform/report/Report.h"

namespace report {

TppGroup::TppGroup(TppReport& report, QString name)
    : TppComponent(report, name),
      header_(std::make_unique<TppBand>(report, QString(), BandKind::GroupHeader, this)),
      footer_(std::make_unique<TppBand>(report, QString(), BandKind::GroupFooter, this)) {}

TppGroup::~TppGroup() = default;

}  // namespace report
