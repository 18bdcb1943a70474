#pragma once
// What an element needs from the generator while it is drawn into a block.
#include "platform/report/PageModel.h"
#include "platform/sys/DateTime.h"

#include <QImage>

namespace report {

class TextMeasurer;
class TppDBCalc;

class LayoutServices {
 public:
  virtual ~LayoutServices() = default;
  virtual TextMeasurer& Measurer() const = 0;
  // The same picture (same QImage data) always gets the same handle.
  virtual ImageId Image(const QImage& picture) = 0;
  virtual double CalcValue(const TppDBCalc& calc) const = 0;
  // Taken once when the run starts.
  virtual sys::TDateTime PrintDateTime() const = 0;
};

}  // namespace report
