#include "reports/income_statement/batch/QueryJson.h"

#include "platform/db/Query.h"
#include "platform/sys/Format.h"

#include <QJsonObject>
#include <QJsonValue>

namespace income_statement {

namespace {

QJsonValue cellToJson(const db::Field& field) {
  if (field.IsNull()) return QJsonValue(QJsonValue::Null);
  switch (field.DataType()) {
    case db::FieldType::Float:
    case db::FieldType::Integer:
      return QJsonValue(field.AsFloat());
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

QJsonArray QueryRowsToJson(const db::Query& query) {
  QJsonArray rows;
  if (!query.Active()) return rows;
  const db::Fields& fields = query.Fields();
  for (int row = 0; row < query.RecordCount(); ++row) {
    query.ReadRow(row, [&] {
      QJsonObject object;
      for (int i = 0; i < fields.Count(); ++i) object.insert(fields[i].FieldName().toUpper(), cellToJson(fields[i]));
      rows.append(object);
    });
  }
  return rows;
}

}  // namespace income_statement
