#pragma once
// The rows of a query as cells of a sheet, in the two manners of the print form's
// exports. Both start at the query's first row and leave it at its end.
namespace db {
class Query;
}

namespace forms {

class XlsxSheet;

// The file export: a header row of the fields' display names (their display labels),
// then one row per record, every field in its column. The cell's type follows the
// field's type: float and integer fields give numbers with the field's display format,
// date fields dates with it, other fields their display text; a null field leaves its
// cell empty. Each column is as wide as its widest title or display text.
void WriteTypedRows(db::Query& query, XlsxSheet& sheet);

// The workbook export: columns 1..columnCount take fields 0..columnCount-1 (0 = every
// field). The cell's type follows what the field's text reads as: a number (the field's
// float value), else a date (its date-time value, as a date), else its text; a null
// field leaves its cell empty. The display names head the columns once the first record
// is written, so a query without records gives an empty sheet. A column widens to a
// title's length + 3 and to a value's length + 10 when it is narrower.
// A column count below 0 or above the query's field count -> EExportError.
void WriteReadRows(db::Query& query, XlsxSheet& sheet, int columnCount);

}  // namespace forms
