/*
 * Turns a query's result into text lines. ResultLines writes the column names, then each row's
 * cells joined by kColumnSeparator. CellText picks a cell's text from the value's variant
 * alternative and the column's declared type. Numbers in DateTime columns go through DateText,
 * which falls back to the plain number when the day count cannot be formatted. A null, or any
 * alternative not handled, reads as empty text.
 */
#include "server/tools/ResultPrinter.h"

#include "platform/db/sqlite/OracleNumber.h"
#include "platform/sys/ConvertError.h"
#include "platform/sys/Format.h"

namespace erpdb {
namespace {

QString DateText(double value, const db::sqlite::NlsSettings& nls) {
  try {
    // When TimeOf gives 0.0 only the date is printed; any other time of day adds hh:nn:ss.
    const bool midnight = sys::TimeOf(value) == 0.0;
    return sys::FormatDateTime(
        midnight ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"), value,
        sys::TFormatSettings());
  } catch (const sys::EConvertError&) {
    // A day count outside the calendar is not a date: show the number that is stored.
    return db::sqlite::NumberText(value, nls.decimalSeparator);
  }
}

}  // namespace

QString CellText(const db::Value& value, db::FieldType type, const db::sqlite::NlsSettings& nls) {
  if (const double* number = std::get_if<double>(&value)) {
    return type == db::FieldType::DateTime ? DateText(*number, nls)
                                           : db::sqlite::NumberText(*number, nls.decimalSeparator);
  }
  if (const qint64* whole = std::get_if<qint64>(&value)) {
    return type == db::FieldType::DateTime ? DateText(double(*whole), nls) : QString::number(*whole);
  }
  if (const QString* text = std::get_if<QString>(&value)) return *text;
  if (const QByteArray* bytes = std::get_if<QByteArray>(&value)) {
    return QStringLiteral("(BLOB, %1 bytes)").arg(bytes->size());
  }
  return QString();
}

QStringList ResultLines(const db::ResultSet& result, const db::sqlite::NlsSettings& nls) {
  const QString separator = QLatin1String(kColumnSeparator);
  QStringList lines;
  QStringList header;
  for (const db::ColumnInfo& column : result.columns) header << column.name;
  lines << header.join(separator);
  for (const auto& row : result.rows) {
    QStringList cells;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // A row with more cells than the result has columns gets Unknown for the extra cells, so
      // they print as plain numbers, never as dates.
      const db::FieldType type = i < result.columns.size() ? result.columns[i].type : db::FieldType::Unknown;
      cells << CellText(row[i], type, nls);
    }
    lines << cells.join(separator);
  }
  return lines;
}

}  // namespace erpdb
