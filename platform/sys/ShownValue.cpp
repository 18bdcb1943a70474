/*
 * Turns a user's value into message text by escaping its control characters one at a time. A value
 * longer than the limit is cut to its first characters and followed by its full length.
 */
#include "platform/sys/ShownValue.h"

namespace sys {

namespace {

QString escapedControls(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (const QChar c : text) {
    if (c.category() != QChar::Other_Control) {
      shown += c;
    } else if (c == QLatin1Char('\n')) {
      shown += QLatin1String("\\n");
    } else if (c == QLatin1Char('\r')) {
      shown += QLatin1String("\\r");
    } else if (c == QLatin1Char('\t')) {
      shown += QLatin1String("\\t");
    } else {
      // Any other control character becomes "\x" and two hex digits: DEL (0x7f) gives "\x7f".
      shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
  }
  return shown;
}

}  // namespace

QString ShownValue(const QString& value, qsizetype longest) {
  // Cut before escaping: the count told is of the characters the user gave.
  if (value.size() <= longest) return escapedControls(value);
  // A 100-character value with the default limit gives its first 60 characters, then "... (100
  // caracteres)".
  return QStringLiteral("%1... (%2 caracteres)").arg(escapedControls(value.left(longest))).arg(value.size());
}

}  // namespace sys
