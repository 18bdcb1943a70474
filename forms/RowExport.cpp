/*
 * Writes a query's records into an XlsxSheet in two ways. WriteTypedRows picks each cell's type
 * from the field's declared type through writeTyped, then sizes the columns once after all rows,
 * from the longest title or display text. WriteReadRows picks the type from whether the field's
 * text parses as a number or a date, and widens columns as it goes. Both walk the query from First
 * to Eof, with the titles in row 0.
 */
#include "forms/RowExport.h"

#include "forms/ExcelFormats.h"
#include "forms/ReplacingFile.h"
#include "forms/XlsxWorkbook.h"
#include "platform/db/Query.h"
#include "platform/sys/Format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace forms {

namespace {

// A spreadsheet number holds integers exactly up to 2^53; larger ones stay text.
constexpr double kLargestExactInteger = 9007199254740992.0;
// The widest column a spreadsheet accepts, and the one the file export stops at.
constexpr double kWidestColumn = 255;
// Caps the column widths set by WriteTypedRows; WriteReadRows caps at kWidestColumn instead.
constexpr double kWidestTypedColumn = 100;

// A null field writes nothing, so its cell stays empty.
void writeTyped(const db::Field& field, XlsxSheet& sheet, int row, int column) {
  if (field.IsNull()) return;
  switch (field.DataType()) {
    case db::FieldType::Float: {
      const double value = field.AsFloat();
      if (std::isfinite(value)) {
        sheet.SetNumber(row, column, value, ExcelNumberFormat(field.DisplayFormat()));
        return;
      }
      break;
    }
    case db::FieldType::Integer: {
      const qint64 value = field.AsInteger();
      // An integer such as 10^16 is above this bound and is written as text.
      if (std::abs(static_cast<double>(value)) <= kLargestExactInteger) {
        sheet.SetNumber(row, column, static_cast<double>(value), ExcelNumberFormat(field.DisplayFormat()));
        return;
      }
      break;
    }
    case db::FieldType::DateTime: {
      const sys::TDateTime value = field.AsDateTime();
      // The date format includes the time only when the value has a non-zero time part.
      sheet.SetDateTime(row, column, value, ExcelDateFormat(field.DisplayFormat(), sys::TimeOf(value) != 0));
      return;
    }
    default:
      break;
  }
  // NaN and infinite floats, integers above the bound and every other field type end up here; an
  // empty display text leaves the cell empty.
  const QString text = field.DisplayText();
  if (!text.isEmpty()) sheet.SetText(row, column, text);
}

}  // namespace

void WriteTypedRows(db::Query& query, XlsxSheet& sheet) {
  const int fieldCount = query.FieldCount();
  std::vector<int> widest(fieldCount, 0);
  query.First();
  for (int column = 0; column < fieldCount; ++column) {
    const QString title = query.Fields()[column].DisplayLabel();
    sheet.SetText(0, column, title);
    widest[column] = static_cast<int>(title.size());
  }
  for (int row = 1; !query.Eof(); ++row, query.Next()) {
    for (int column = 0; column < fieldCount; ++column) {
      const db::Field& field = query.Fields()[column];
      writeTyped(field, sheet, row, column);
      if (!field.IsNull())
        widest[column] = std::max(widest[column], static_cast<int>(field.DisplayText().size()));
    }
  }
  for (int column = 0; column < fieldCount; ++column) {
    // The width is the longest length plus 2, capped at 100: a longest text of 30 gives 32.
    const double width = std::min(kWidestTypedColumn, widest[column] + 2.0);
    // Columns that would be no wider than the sheet's default keep the default.
    if (width > XlsxSheet::kDefaultWidth) sheet.SetColumnWidth(column, width);
  }
}

void WriteReadRows(db::Query& query, XlsxSheet& sheet, int columnCount) {
  const int columns = columnCount == 0 ? query.FieldCount() : columnCount;
  if (columns < 0 || columns > query.FieldCount()) {
    throw EExportError(QStringLiteral("Não é possível exportar %1 colunas: a consulta tem %2 campos.")
                           .arg(columnCount)
                           .arg(query.FieldCount()));
  }
  // Only ever widens a column, to the length plus extra, capped at 255.
  auto widen = [&sheet](int column, int length, double extra) {
    if (sheet.ColumnWidth(column) < length)
      sheet.SetColumnWidth(column, std::min(kWidestColumn, length + extra));
  };
  query.First();
  // j is the sheet row, with the titles at row 0; i counts from 1 and maps to field i - 1.
  for (int j = 1; !query.Eof(); ++j, query.Next()) {
    for (int i = 1; i <= columns; ++i) {
      const db::Field& field = query.Fields()[i - 1];
      const int column = i - 1;
      if (j == 1) {
        widen(column, static_cast<int>(field.DisplayLabel().size()), 3);
        sheet.SetText(0, column, field.DisplayLabel());
      }
      if (field.IsNull()) continue;
      const QString text = field.AsString();
      widen(column, static_cast<int>(text.size()), 10);
      // The test parses the text, but the cell takes the field's float value; a non-finite value
      // moves on to the date test.
      if (sys::TryStrToFloat(text) && std::isfinite(field.AsFloat())) {
        sheet.SetNumber(j, column, field.AsFloat());
      } else if (sys::TryStrToDateTime(text)) {
        const sys::TDateTime value = field.AsDateTime();
        // An empty format is passed, so the field's display format plays no part in this export.
        sheet.SetDateTime(j, column, value, ExcelDateFormat(QString(), sys::TimeOf(value) != 0));
      } else if (!text.isEmpty()) {
        sheet.SetText(j, column, text);
      }
    }
  }
}

}  // namespace forms
