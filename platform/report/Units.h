#pragma once
// Lengths inside the report engine are millimetres held in doubles. Inches and points
// are converted exactly where they come in, so a layout never depends on a device.
namespace report {

enum class Units { Millimeters, Inches };

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMmPerPoint = 25.4 / 72.0;

constexpr double InchesToMm(double inches) { return inches * kMmPerInch; }
constexpr double MmToInches(double mm) { return mm / kMmPerInch; }
constexpr double PointsToMm(double points) { return points * kMmPerPoint; }

constexpr double ToMm(double value, Units units) {
  return units == Units::Inches ? InchesToMm(value) : value;
}
constexpr double FromMm(double mm, Units units) { return units == Units::Inches ? MmToInches(mm) : mm; }

}  // namespace report
