#pragma once
// Upper and lower case one character at a time, as the ERP's database changes case:
// every character maps to exactly one character, so "ß" and "ﬁ" stay as they are
// (a full mapping would give "SS" and "FI", and a search in upper case for "ß" would
// also find "ss"), the text keeps its length, and accented Portuguese letters change
// case as usual (ação <-> AÇÃO).
#include <QString>

namespace sys {

QString UpperCase(const QString& text);
QString LowerCase(const QString& text);

}  // namespace sys
