#pragma once
// The number texts of TNumEdit: the value written as fixed-point text and the lenient
// reading of whatever text the box holds (typed, pasted or formatted).
#include "platform/sys/FormatSettings.h"

#include <QString>

namespace numedit {

// The value with exactly `decimals` decimals, rounded half away from zero on its first
// 18 significant digits (further digits read as zeros); grouped by thousands when asked.
// A value of 10^18 or more is written in scientific notation. Zero carries no sign.
QString FormatFixed(long double value, int decimals, bool grouped, const sys::TFormatSettings& settings);

// "0" followed by every digit of the text and its first decimal separator, read as a
// number and negated when the text starts with "-" and had a digit or separator; any
// other character is skipped, so a text without digits reads 0.
long double ReadValue(const QString& text, const sys::TFormatSettings& settings);

}  // namespace numedit
