#pragma once
// Separators, date/time masks and month/day names used by the formatting and
// conversion routines. Numbers follow the user's locale; dates always follow the
// Brazilian layout the application's users expect.
#include <QChar>
#include <QString>
#include <array>

namespace sys {

struct TFormatSettings {
  QChar DecimalSeparator = QLatin1Char(',');
  QChar ThousandSeparator = QLatin1Char('.');
  QChar DateSeparator = QLatin1Char('/');
  QChar TimeSeparator = QLatin1Char(':');
  QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
  QString LongDateFormat = QStringLiteral("dddd, d 'de' mmmm 'de' yyyy");
  QString ShortTimeFormat = QStringLiteral("hh:nn");
  QString LongTimeFormat = QStringLiteral("hh:nn:ss");
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  QString CurrencyString = QStringLiteral("R$");
  int CurrencyDecimals = 2;
  std::array<QString, 12> ShortMonthNames;  // [0] = janeiro
  std::array<QString, 12> LongMonthNames;
  std::array<QString, 7> ShortDayNames;  // [0] = domingo
  std::array<QString, 7> LongDayNames;

  // Brazilian conventions throughout.
  TFormatSettings();
};

// Settings for a POSIX locale name ("pt_BR.UTF-8", "en_US", "C"...). Only the
// numeric separators depend on the name; the plain C/POSIX locales (and an empty or
// unknown name) get Brazilian separators. Does not touch the process locale.
TFormatSettings FormatSettingsForLocale(const QString& localeName);

// The locale name numbers are formatted for: LC_ALL, else LC_NUMERIC, else LANG.
QString NumericLocaleName();

// The module's settings, initialised once from NumericLocaleName(). Mutable so a
// host can adjust them at start-up; not synchronised, so change them before
// formatting starts on other threads.
TFormatSettings& FormatSettings();

}  // namespace sys
