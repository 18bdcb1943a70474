#pragma once
// A value the user typed, as a message quotes it back: whole when short, otherwise its
// start and how long it was, so a pasted page or a runaway script never floods the
// terminal or the log with its own input.
#include <QString>

namespace sys {

inline QString ShownValue(const QString& value, qsizetype longest = 60) {
  if (value.size() <= longest) return value;
  return QStringLiteral("%1... (%2 caracteres)").arg(value.left(longest)).arg(value.size());
}

}  // namespace sys
