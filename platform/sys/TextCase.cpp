#include "platform/sys/TextCase.h"

#include <QChar>

namespace sys {

namespace {

void append(QString& text, char32_t point) {
  if (QChar::requiresSurrogates(point)) {
    text += QChar(QChar::highSurrogate(point));
    text += QChar(QChar::lowSurrogate(point));
  } else {
    text += QChar(char16_t(point));
  }
}

// Walks the text by code point, so letters outside the basic plane (surrogate pairs)
// change case too; an unpaired surrogate is kept as it is.
template <typename Map>
QString mapped(const QString& text, Map map) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      append(result, map(QChar::surrogateToUcs4(c, text[i + 1])));
      ++i;
    } else {
      append(result, map(c.unicode()));
    }
  }
  return result;
}

}  // namespace

// QChar's code point functions apply the simple (one to one) case mapping;
// QString::toUpper applies the full one.
QString UpperCase(const QString& text) {
  return mapped(text, [](char32_t point) { return QChar::toUpper(point); });
}

QString LowerCase(const QString& text) {
  return mapped(text, [](char32_t point) { return QChar::toLower(point); });
}

}  // namespace sys
