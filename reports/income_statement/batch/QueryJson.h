#pragma once
// The rows of an open query as JSON: an array of objects keyed by the column names as
// the database returns them (upper case), numbers as JSON numbers of at most 15
// significant digits (what a double holds for certain, so money reads in cents), texts as strings, dates as
// "dd/mm/yyyy" (with the time when it is not midnight), null as null. Reading leaves the query's current row
// where it was.
#include <QJsonArray>

namespace db {
class Query;
}

namespace income_statement {

QJsonArray QueryRowsToJson(const db::Query& query);

// The number as the rows carry it: rounded to 15 significant digits, so that the
// document writes the shortest text that reads back as that value (-5467.97, not
// -5467.969999999999). Infinities and NaN, which JSON cannot hold, stay as they are.
QJsonValue JsonNumber(double value);

}  // namespace income_statement
