#pragma once
// A value the user typed, as a message quotes it back: whole when short, otherwise its
// start and how long it was, so a pasted page or a runaway script never floods the
// terminal or the log with its own input. Control characters are shown escaped ("\n",
// "\x1b"), so a value never moves the cursor or recolours the terminal it is told on.
#include <QString>

namespace sys {

QString ShownValue(const QString& value, qsizetype longest = 60);

}  // namespace sys
