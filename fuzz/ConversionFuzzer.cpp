// libFuzzer target: the number and date conversions with their masks, of the embedded
// server (TO_CHAR, TO_NUMBER, TO_DATE, TRUNC/ROUND of dates) and of the module
// (FormatFloat, FloatToStr, StrToFloat, FormatDateTime, StrToDate).
//
// Input: a line with the operation letter (lower case: under the module's session NLS),
// then the value and the mask or text, one a line. Failing with the documented error
// is fine; a crash, another exception or a value whose own text does not read back is
// a finding.
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleDate.h"
#include "platform/db/sqlite/OracleNumber.h"
#include "platform/sys/ConvertError.h"
#include "platform/sys/Format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

using namespace db::sqlite;

[[noreturn]] void finding(const char* what, const QString& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
  std::abort();
}

bool near(double a, double b) { return std::fabs(a - b) <= std::fabs(b) * 1e-13; }

void serverNumbers(char op, double value, const QString& text, const NlsSettings& nls) {
  switch (op) {
    case 'n': {  // TO_CHAR(value, mask) reads back with the same mask, rounded as shown
      const QString shown = FormatNumber(value, text, nls);
      const QString mask = text.toUpper();
      if (shown.contains(QLatin1Char('#')) || mask.startsWith(QLatin1String("TM"))) return;
      int places = 0;
      const qsizetype point = std::max(mask.indexOf(QLatin1Char('.')), mask.indexOf(QLatin1Char('D')));
      for (qsizetype i = point + 1; point >= 0 && i < mask.size(); ++i) {
        places += mask[i] == QLatin1Char('0') || mask[i] == QLatin1Char('9');
      }
      const double back = ParseNumber(shown, text, nls);
      const double expected = RoundNumber(value, places);
      if (!(back == expected || near(back, expected))) finding("TO_NUMBER(TO_CHAR(v, m), m)", shown);
      return;
    }
    case 'p':
      ParseNumber(text, nls);
      ParseNumber(text, text, nls);
      return;
    case 't': {  // TO_CHAR(value) reads back
      const QString shown = NumberText(value, nls.decimalSeparator);
      if (!near(ParseNumber(shown, nls), Decimal::fromDouble(value).toDouble()))
        finding("TO_NUMBER(TO_CHAR(v))", shown);
      return;
    }
    default:
      return;
  }
}

void serverDates(char op, double value, const QString& text) {
  const CivilTime today;
  switch (op) {
    case 'd': {
      FormatDate(value, text);
      const QString mask = QStringLiteral("DD/MM/YYYY HH24:MI:SS");
      const double back = ParseDate(FormatDate(value, mask), mask, today);
      if (std::fabs(back - value) > 1.0 / 86400 + 1e-9)
        finding("TO_DATE(TO_CHAR(d))", FormatDate(value, mask));
      // The day holds the moment on either side of 1899-12-30 (up to the half
      // millisecond that rounds into the next day).
      const double day = TruncDate(value, QStringLiteral("DD"));
      if (!(day <= value + 0.5 / 86400000 && value < day + 1))
        finding("TRUNC(d) <= d < TRUNC(d) + 1", FormatDate(value, mask));
      return;
    }
    case 'r':
      ParseDate(text, text, today);
      ParseDate(text, QStringLiteral("DD-MON-RR"), today);
      return;
    case 'u':
      TruncDate(value, text);
      RoundDate(value, text);
      return;
    default:
      return;
  }
}

void moduleConversions(char op, double value, const QString& text) {
  switch (op) {
    case 'f': {
      sys::FormatFloat(text, value);
      if (!std::isfinite(value)) return;
      const QString shown = sys::FloatToStr(value);
      const std::optional<double> back = sys::TryStrToFloat(shown);
      if (!back || !near(*back, value)) finding("StrToFloat(FloatToStr(v))", shown);
      return;
    }
    case 's':
      sys::TryStrToFloat(text);
      sys::TryStrToInt64(text);
      sys::TryStrToDate(text);
      sys::TryStrToDateTime(text);
      return;
    case 'm':
      sys::FormatDateTime(text, value);
      return;
    default:
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 512) return 0;
  const QStringList lines =
      QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
  if (lines[0].isEmpty()) return 0;
  const QChar letter = lines[0][0];
  const char op = char(letter.toLower().toLatin1());
  const double value = lines.size() > 1 ? lines[1].toDouble() : 0.0;
  const QString text = lines.size() > 2 ? lines[2] : QString();
  NlsSettings nls;
  if (letter.isLower()) {  // as NORVA.SET_NLS_PARAMETERS leaves it
    nls.dateFormat = QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    nls.decimalSeparator = QLatin1Char(',');
    nls.groupSeparator = QLatin1Char('.');
    nls.acceptBothDecimalSeparators = true;
  }
  try {
    serverNumbers(op, value, text, nls);
    serverDates(op, value, text);
    moduleConversions(op, value, text);
  } catch (const db::EDatabaseError& e) {
    if (!e.message().startsWith(QLatin1String("ORA-"))) finding("not an Oracle error", e.message());
  } catch (const sys::EConvertError&) {
  }
  return 0;
}
