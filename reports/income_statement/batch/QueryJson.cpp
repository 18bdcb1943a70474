/*
 * Turns the rows of an open query into a JSON array: each row is read through ReadRow into one
 * object, each cell converted by its field's type, and every Float or Integer cell passes through
 * JsonNumber, so numbers here and in the detail JSON round alike.
 */
#include "reports/income_statement/batch/QueryJson.h"

#include "platform/db/Query.h"
#include "platform/sys/Format.h"

#include <QJsonObject>
#include <QJsonValue>
#include <charconv>
#include <cmath>

namespace income_statement {

namespace {

// Null wins over the type; String and Unknown fall out of the switch to AsString. Blobs become
// base64 text and dates become DateTimeToStr's text.
QJsonValue cellToJson(const db::Field& field) {
  if (field.IsNull()) return QJsonValue(QJsonValue::Null);
  switch (field.DataType()) {
    case db::FieldType::Float:
    case db::FieldType::Integer:
      return JsonNumber(field.AsFloat());
    case db::FieldType::DateTime:
      return QJsonValue(sys::DateTimeToStr(field.AsDateTime()));
    case db::FieldType::Blob:
      return QJsonValue(QString::fromLatin1(field.AsBlob().toBase64()));
    case db::FieldType::String:
    case db::FieldType::Unknown:
      break;
  }
  return QJsonValue(field.AsString());
}

}  // namespace

QJsonValue JsonNumber(double value) {
  if (!std::isfinite(value)) return QJsonValue(value);
  // Printing at 15 digits rounds once, in decimal and whatever the locale; the document
  // then writes the shortest text of the rounded value, which has at most 15 digits.
  char text[32];
  const auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  // Starts as the value itself, so if from_chars cannot read the printed text back, the unrounded
  // number is kept.
  double rounded = value;
  std::from_chars(text, printed.ptr, rounded);
  return QJsonValue(rounded);
}

QJsonArray QueryRowsToJson(const db::Query& query) {
  QJsonArray rows;
  // A closed query gives an empty array rather than failing.
  if (!query.Active()) return rows;
  const db::Fields& fields = query.Fields();
  for (int row = 0; row < query.RecordCount(); ++row) {
    // The fields show the row's values only inside the callback, so each object is built there.
    // Keys are upper-cased, and a later column whose upper-cased name repeats an earlier one
    // replaces it in the object.
    query.ReadRow(row, [&] {
      QJsonObject object;
      for (int i = 0; i < fields.Count(); ++i)
        object.insert(fields[i].FieldName().toUpper(), cellToJson(fields[i]));
      rows.append(object);
    });
  }
  return rows;
}

}  // namespace income_statement
