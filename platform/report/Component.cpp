/*
 * Implements component naming against the root report's registry, and the unit conversions of
 * printable geometry, which is stored in millimetres and read or written in the root report's
 * units.
 */
#include "platform/report/Component.h"

#include "platform/report/Report.h"
#include "platform/report/Units.h"

namespace report {

TppComponent::TppComponent(TppReport& report, QString name) : report_(&report) { SetUserName(name); }

void TppComponent::SetUserName(const QString& name) {
  if (name == name_) return;
  TppReport& root = report_->Root();
  // The new name is registered before the old one is released, so a rejected name leaves both the
  // component and the registry unchanged.
  if (!name.isEmpty()) root.RegisterComponent(name, *this);
  if (!name_.isEmpty()) root.UnregisterComponent(name_);
  name_ = name;
}

namespace {
Units unitsOf(const TppComponent& component) { return component.Report().Root().GetUnits(); }
}  // namespace

double TppPrintable::Left() const { return FromMm(bounds_.left(), unitsOf(*this)); }
double TppPrintable::Top() const { return FromMm(bounds_.top(), unitsOf(*this)); }
double TppPrintable::Width() const { return FromMm(bounds_.width(), unitsOf(*this)); }
double TppPrintable::Height() const { return FromMm(bounds_.height(), unitsOf(*this)); }
void TppPrintable::SetLeft(double value) { bounds_.moveLeft(ToMm(value, unitsOf(*this))); }
void TppPrintable::SetTop(double value) { bounds_.moveTop(ToMm(value, unitsOf(*this))); }
void TppPrintable::SetWidth(double value) { bounds_.setWidth(ToMm(value, unitsOf(*this))); }
void TppPrintable::SetHeight(double value) { bounds_.setHeight(ToMm(value, unitsOf(*this))); }

void TppPrintable::SetBoundsMm(double left, double top, double width, double height) {
  bounds_ = QRectF(left, top, width, height);
}

void ElementContainer::adopt(std::unique_ptr<TppPrintable> element) {
  // Elements of a region point back to it; elements of a band get null.
  element->parentRegion_ = region_;
  elements_.push_back(std::move(element));
}

}  // namespace report
