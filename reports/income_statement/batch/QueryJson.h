#pragma once
// The rows of an open query as JSON: an array of objects keyed by the column names as
// the database returns them (upper case), numbers as JSON numbers at full precision,
// texts as strings, dates as "dd/mm/yyyy" (with the time when it is not midnight),
// null as null. Reading leaves the query's current row where it was.
#include <QJsonArray>

namespace db {
class Query;
}

namespace income_statement {

QJsonArray QueryRowsToJson(const db::Query& query);

}  // namespace income_statement
