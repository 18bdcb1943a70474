#pragma once
// How erpdb prints a query: a header line with the column names, then one line per row,
// columns separated by " | ". Null is empty; numbers read as Oracle prints them, with the
// session's decimal separator; date columns as dd/mm/yyyy, followed by hh:nn:ss when the
// time is not midnight.
#include "platform/db/Driver.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>
#include <QStringList>

namespace erpdb {

inline constexpr char kColumnSeparator[] = " | ";

QString CellText(const db::Value& value, db::FieldType type, const db::sqlite::NlsSettings& nls);

// The header line and the row lines, without line ends.
QStringList ResultLines(const db::ResultSet& result, const db::sqlite::NlsSettings& nls);

}  // namespace erpdb
