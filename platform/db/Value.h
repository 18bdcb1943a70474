#pragma once
// A single value as it crosses between the engine and a driver: a bound parameter or
// a fetched cell.
#include <QByteArray>
#include <QString>
#include <variant>

namespace db {

enum class FieldType { Unknown, Float, Integer, String, DateTime, Blob };

// monostate = null. Dates travel as double (sys::TDateTime) with FieldType::DateTime
// beside them where the type matters.
using Value = std::variant<std::monostate, double, qint64, QString, QByteArray>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace db
