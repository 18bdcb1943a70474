#pragma once
// Reading the arguments of server functions the way Oracle converts them.
#include <sqlite3.h>

namespace server {

inline bool IsNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }

bool AnyNull(int argc, sqlite3_value** argv);

// Turns an argument into a number in place (text that reads as one is converted, so it
// binds as a number). Null stays null. Throws ServerError "ORA-01722: invalid number"
// for anything else.
void RequireNumber(sqlite3_value* value);

// The first moment after the day of a date argument (trunc(date) + 1), the bound for
// "dated on or before that day".
double StartOfNextDay(sqlite3_value* date);

}  // namespace server
