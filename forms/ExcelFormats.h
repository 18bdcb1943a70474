#pragma once
// The display masks of the module's fields as spreadsheet number formats, so a cell
// shows a value as the field displays it while keeping it a number or a date.
#include <QString>

namespace forms {

// A FormatFloat mask ("#,##0.00", "0.0;(0.0);'zero'") as a number format: digit
// placeholders, the decimal point, grouping and the three sections carry over; every
// other character is quoted text, as FormatFloat copies it. "" stays "" (General).
QString ExcelNumberFormat(const QString& floatMask);

// A FormatDateTime mask ("dd/mm/yyyy", "hh:nn", "c") as a date format; the short and
// long date and time formats are taken from the module's format settings. "" gives the
// short date, followed by the long time when `withTime` (as DateTimeToStr shows it).
QString ExcelDateFormat(const QString& dateMask, bool withTime);

}  // namespace forms
