/*
 * Helpers that read server-function arguments: null checks, Oracle-style number coercion, and the
 * end-of-day bound for dates.
 */
#include "server/FunctionArguments.h"

#include "platform/sys/DateTime.h"
#include "server/ServerError.h"

namespace server {

bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (IsNull(argv[i])) return true;
  }
  return false;
}

void RequireNumber(sqlite3_value* value) {
  // The numeric type converts text such as '12' in place; 'abc' stays text and throws.
  const int type = sqlite3_value_numeric_type(value);
  if (type != SQLITE_INTEGER && type != SQLITE_FLOAT && type != SQLITE_NULL) {
    throw ServerError(QStringLiteral("ORA-01722: invalid number"));
  }
}

double StartOfNextDay(sqlite3_value* date) {
  RequireNumber(date);
  return sys::DateOf(sqlite3_value_double(date)) + 1.0;
}

}  // namespace server
