/*
 * Implements Oracle's scalar functions as SQLite user functions and registers them on a
 * connection. Each function body receives a Call, which wraps SQLite's argument array with typed
 * readers, result setters and Oracle's rule that an empty text counts as null. invoke<body> wraps
 * a body so that an EDatabaseError becomes the SQLite error text and any other std::exception
 * becomes an ORA-00600 text. kDefinitions lists each name, arity, dependency kind and wrapper.
 * Register passes the session as user data, which Call::session reads back, and turns the kind
 * into SQLite flags.
 */
#include "platform/db/sqlite/OracleFunctions.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleDate.h"
#include "platform/db/sqlite/OracleErrors.h"
#include "platform/db/sqlite/OracleNumber.h"
#include "platform/sys/TextCase.h"

#include <sqlite3.h>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <optional>

namespace db::sqlite {

namespace {

// The longest text a function returns (Oracle's VARCHAR2 limit with extended strings);
// a longer result fails instead of taking the memory it asks for.
constexpr qint64 kMaxTextLength = 32767;

// Length is counted in UTF-16 code units, so a text exactly 32767 units long still passes.
void CheckTextLength(qint64 length) {
  if (length > kMaxTextLength) {
    throw EDatabaseError(QStringLiteral("ORA-01489: result of string concatenation is too long"));
  }
}

// One call of a function: typed access to the arguments with Oracle's null rule.
class Call {
 public:
  // Holds SQLite's pointers for one invocation only, since invoke builds it on the stack for each
  // call.
  Call(sqlite3_context* ctx, int argc, sqlite3_value** argv) : ctx_(ctx), argc_(argc), argv_(argv) {}

  int count() const { return argc_; }
  sqlite3_value* raw(int i) const { return argv_[i]; }
  // Gives a pointer into the argument array for the memo functions, which take a variable tail of
  // values.
  sqlite3_value** rawFrom(int i) const { return argv_ + i; }
  int type(int i) const { return sqlite3_value_type(argv_[i]); }
  // A TEXT of zero bytes counts as null, Oracle's rule for '', so NVL('', x) returns x.
  bool isNull(int i) const {
    return type(i) == SQLITE_NULL || (type(i) == SQLITE_TEXT && sqlite3_value_bytes(argv_[i]) == 0);
  }
  bool anyNull() const {
    for (int i = 0; i < argc_; ++i) {
      if (isNull(i)) return true;
    }
    return false;
  }
  bool isNumber(int i) const { return type(i) == SQLITE_INTEGER || type(i) == SQLITE_FLOAT; }
  // This cast is valid because Register always passes &session as the user data.
  OracleSession& session() const { return *static_cast<OracleSession*>(sqlite3_user_data(ctx_)); }

  // Integers print as whole numbers. Floats use the separator from nls, and the default settings
  // when nls is not passed. Text and blobs are read as their UTF-8 bytes.
  QString text(int i, const NlsSettings& nls = NlsSettings()) const {
    switch (type(i)) {
      case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(argv_[i]));
      case SQLITE_FLOAT:
        return NumberText(sqlite3_value_double(argv_[i]), nls.decimalSeparator);
      case SQLITE_NULL:
        return QString();
      default:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_value_blob(argv_[i])),
                                 sqlite3_value_bytes(argv_[i]));
    }
  }
  double number(int i, const NlsSettings& nls = NlsSettings()) const {
    if (isNumber(i)) return sqlite3_value_double(argv_[i]);
    // The text itself is taken with default settings; only the parse uses nls.
    return ParseNumber(text(i), nls);
  }
  // Whole-number argument (positions, lengths, places): Oracle truncates the fraction
  // and takes a 32-bit integer.
  qint64 whole(int i) const {
    const double value = std::trunc(number(i));
    // The negated range test also rejects NaN, which fails both comparisons. For example, 3.9
    // truncates to 3, while 3e9 fails with ORA-01428 quoting the argument's text.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
      throw EDatabaseError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(text(i)));
    }
    return qint64(value);
  }

  void resultNull() const { sqlite3_result_null(ctx_); }
  void result(sqlite3_value* value) const { sqlite3_result_value(ctx_, value); }
  void result(qint64 value) const { sqlite3_result_int64(ctx_, value); }
  void result(double value) const { sqlite3_result_double(ctx_, value); }
  void result(const QString& value) const {
    // An empty result becomes NULL. SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is
    // destroyed on return.
    if (value.isEmpty()) return resultNull();
    CheckTextLength(value.size());
    const QByteArray utf8 = value.toUtf8();
    sqlite3_result_text(ctx_, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  }
  void error(const QString& message) const {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx_, utf8.constData(), int(utf8.size()));
  }

 private:
  sqlite3_context* ctx_;
  int argc_;
  sqlite3_value** argv_;
};

using Body = void (*)(const Call&);

// The body is a template argument, so each table entry becomes its own plain function pointer for
// SQLite. No exception is allowed to cross back into SQLite's C code.
template <Body body>
void invoke(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const Call call(ctx, argc, argv);
  try {
    body(call);
  } catch (const EDatabaseError& e) {
    call.error(e.message());
  } catch (const std::exception& e) {
    call.error(
        QStringLiteral("ORA-00600: internal error code, arguments: [%1]").arg(QString::fromUtf8(e.what())));
  }
}

// Only the date is filled, and the time fields keep CivilTime's zero defaults.
CivilTime today() {
  const QDate d = QDate::currentDate();
  CivilTime t;
  t.year = d.year();
  t.month = d.month();
  t.day = d.day();
  return t;
}

// Code points rather than UTF-16 units, so SUBSTR, LENGTH, INSTR, the pads and the trims count a
// character outside the BMP once.
std::u32string codePoints(const QString& s) {
  const QList<uint> ucs4 = s.toUcs4();
  return std::u32string(ucs4.begin(), ucs4.end());
}
QString fromCodePoints(const std::u32string& s) { return QString::fromUcs4(s.data(), qsizetype(s.size())); }

// Equality as DECODE and the comparison helpers see it: numbers numerically, a text
// compared with a number is read as a number first.
bool sameValue(const Call& c, int a, int b) {
  // Two nulls count as equal, unlike SQL '=', which is what lets DECODE match a NULL search value.
  // A null against a value is unequal.
  const bool nullA = c.isNull(a), nullB = c.isNull(b);
  if (nullA || nullB) return nullA && nullB;
  // If either side is a number, both are read as numbers, so '10' matches 10 and 10.0. Text
  // against text is compared exactly.
  if (c.isNumber(a) || c.isNumber(b)) return c.number(a) == c.number(b);
  return c.text(a) == c.text(b);
}

// --- conditional functions ---------------------------------------------------------

// DECODE's comparison (the adapter turns DECODE into CASE WHEN ORA$DECODE_EQ(...)).
void decodeEquals(const Call& c) { c.result(qint64(sameValue(c, 0, 1) ? 1 : 0)); }

// Returns the chosen sqlite3_value itself, so its type is kept. For NVL2, a non-null first
// argument selects the second argument and a null one the third.
void nvl(const Call& c) { c.result(c.raw(c.isNull(0) ? 1 : 0)); }
void nvl2(const Call& c) { c.result(c.raw(c.isNull(0) ? 2 : 1)); }

void extremum(const Call& c, bool greatest) {
  // The first argument's type picks numeric or text comparison for the whole list. So GREATEST(1,
  // '5') compares numbers, while GREATEST('a', 1) compares texts.
  if (c.anyNull()) return c.resultNull();
  if (c.isNumber(0)) {
    double best = c.number(0);
    for (int i = 1; i < c.count(); ++i) {
      const double v = c.number(i);
      // The strict comparison keeps the earliest of equal values. The result is a double even when
      // every argument was an integer.
      if (greatest ? v > best : v < best) best = v;
    }
    return c.result(best);
  }
  QString best = c.text(0);
  for (int i = 1; i < c.count(); ++i) {
    const QString v = c.text(i);
    // QString comparison goes by UTF-16 code units, not by any collation.
    if (greatest ? v > best : v < best) best = v;
  }
  c.result(best);
}
void greatest(const Call& c) { extremum(c, true); }
void least(const Call& c) { extremum(c, false); }

// --- conversions ---------------------------------------------------------------------

void toDate(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  const NlsSettings& nls = c.session().nls;
  if (c.count() == 1) {
    // A number is taken as a day count as it stands, only checked against the date range.
    if (c.isNumber(0)) return c.result(CheckedDay(c.number(0)));  // already a date
    // The one-argument form parses with the session's NLS date format.
    return c.result(ParseDate(c.text(0), nls.dateFormat, today()));
  }
  return c.result(ParseDate(c.text(0), c.text(1), today()));
}

void toChar(const Call& c) {
  if (c.isNull(0) || (c.count() > 1 && c.isNull(1))) return c.resultNull();
  const NlsSettings& nls = c.session().nls;
  // Without a mask, the value's own text is returned, with floats using the session's separator.
  if (c.count() == 1) return c.result(c.text(0, nls));
  const QString mask = c.text(1);
  const double value = c.number(0, nls);
  // The mask alone decides the kind. A date is a day count, so the value is read as a number
  // either way.
  c.result(IsDateMask(mask) ? FormatDate(value, mask) : FormatNumber(value, mask, nls));
}

// The usual shape of a number kept as text: ASCII digits, an optional minus and at most
// one decimal separator the session takes, digits on both sides of it. It reads exactly
// as the general parser would read it, without the parser.
std::optional<double> plainDecimal(sqlite3_value* value, const NlsSettings& nls) {
  // Anything outside the shape returns nullopt, and the caller falls back to ParseNumber.
  if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  const int size = sqlite3_value_bytes(value);
  char buffer[48];
  // The size test bounds the writes, since each input byte goes into the buffer at most once and
  // the buffer holds at most 47.
  if (!text || size >= int(sizeof buffer)) return std::nullopt;
  int length = 0, before = 0, after = 0;
  bool point = false;
  for (int i = 0; i < size; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // Digits are counted on each side of the separator, so the check below can reject "-", ".5"
      // and "5.".
      ++(point ? after : before);
    } else if (c == '-' && i == 0) {
    } else if ((c == '.' || c == ',') && !point &&
               (nls.acceptBothDecimalSeparators || nls.decimalSeparator == QLatin1Char(c))) {
      // Either separator is written as '.', the form from_chars reads. With a "," session, "1,5"
      // becomes 1.5.
      point = true;
      buffer[length++] = '.';
      continue;
    } else {
      return std::nullopt;
    }
    buffer[length++] = c;
  }
  if (before == 0 || (point && after == 0)) return std::nullopt;
  double number = 0;
  // from_chars ignores the locale, and the shape check has already made the whole buffer a valid
  // number for it.
  std::from_chars(buffer, buffer + length, number);
  return number;
}

void toNumber(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  // A number passes through unchanged, keeping its integer or float type.
  if (c.isNumber(0)) return c.result(c.raw(0));
  const NlsSettings& nls = c.session().nls;
  // The fast path is tried only for the one-argument form, and only when the session allows speed
  // rewrites.
  if (c.count() == 1 && c.session().speedRewrites) {
    if (const std::optional<double> number = plainDecimal(c.raw(0), nls)) return c.result(*number);
  }
  c.result(c.count() == 1 ? ParseNumber(c.text(0), nls) : ParseNumber(c.text(0), c.text(1), nls));
}

// TRUNC/ROUND take a date unit as text ('MM') or a number of decimal places.
bool hasDateUnit(const Call& c) {
  // Only a TEXT second argument can be a unit, and a text that reads as an integer still means
  // decimal places. TRUNC(x, '2') keeps 2 places, while TRUNC(d, 'MM') goes to the month.
  if (c.count() < 2 || c.type(1) != SQLITE_TEXT) return false;
  bool numeric = false;
  c.text(1).trimmed().toInt(&numeric);
  return !numeric;
}

void trunc(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  if (hasDateUnit(c)) return c.result(TruncDate(c.number(0), c.text(1)));
  // An integer with zero or more places is already exact, so it is returned as it stands. Negative
  // places still go through TruncNumber.
  if (c.type(0) == SQLITE_INTEGER && (c.count() == 1 || c.whole(1) >= 0)) return c.result(c.raw(0));
  c.result(TruncNumber(c.number(0), c.count() == 1 ? 0 : int(c.whole(1))));
}

void round(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  if (hasDateUnit(c)) return c.result(RoundDate(c.number(0), c.text(1)));
  if (c.type(0) == SQLITE_INTEGER && (c.count() == 1 || c.whole(1) >= 0)) return c.result(c.raw(0));
  c.result(RoundNumber(c.number(0), c.count() == 1 ? 0 : int(c.whole(1)),
                       c.session().speedRewrites ? OnGrid::Shortcut : OnGrid::Compute));
}

// --- numbers ---------------------------------------------------------------------------

void mod(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  if (c.type(0) == SQLITE_INTEGER && c.type(1) == SQLITE_INTEGER) {
    const qint64 m = sqlite3_value_int64(c.raw(0)), n = sqlite3_value_int64(c.raw(1));
    // MOD(m, 0) is m. A divisor of -1 always leaves 0.
    if (n == 0) return c.result(m);
    return c.result(n == -1 ? qint64(0) : m % n);  // INT64_MIN % -1 traps
  }
  const double m = c.number(0), n = c.number(1);
  if (n == 0) return c.result(m);
  // The quotient is truncated, so the sign follows the dividend: MOD(-7.5, 2) = -7.5 -
  // 2*trunc(-3.75) = -1.5.
  c.result(Decimal::fromDouble(m - n * std::trunc(m / n)).toDouble());
}

void sign(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  const double v = c.number(0);
  c.result(qint64(v > 0 ? 1 : v < 0 ? -1 : 0));
}

void divide(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  const double divisor = c.number(1);
  // Raises ORA-01476 instead of the NULL that SQLite gives for division by zero.
  if (divisor == 0) throw EDatabaseError(QString::fromUtf8(ora::kDivisorZero));
  c.result(c.number(0) / divisor);
}

// --- text ------------------------------------------------------------------------------

void substr(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  const std::u32string s = codePoints(c.text(0));
  const qint64 n = qint64(s.size());
  qint64 start = c.whole(1);
  // A start of 0 counts as 1. A negative start counts from the end: in "ABCDE", start -2 gives
  // index 3, so the result begins at "D".
  if (start == 0) start = 1;
  const qint64 index = start > 0 ? start - 1 : n + start;
  // A start outside the text gives NULL, not an error.
  if (index < 0 || index >= n) return c.resultNull();
  qint64 length = n - index;
  if (c.count() > 2) {
    const qint64 wanted = c.whole(2);
    // A length below 1 also gives NULL, and a longer one is clipped to what is left.
    if (wanted < 1) return c.resultNull();
    length = std::min(length, wanted);
  }
  c.result(fromCodePoints(s.substr(size_t(index), size_t(length))));
}

// One character for one, as the server changes case (no ß -> SS).
void upper(const Call& c) { c.isNull(0) ? c.resultNull() : c.result(sys::UpperCase(c.text(0))); }
void lower(const Call& c) { c.isNull(0) ? c.resultNull() : c.result(sys::LowerCase(c.text(0))); }

void initcap(const Call& c) {
  if (c.isNull(0)) return c.resultNull();
  // Lower-cases the text, then upper-cases the first letter or digit after any other character. So
  // "o'NEIL-smith" becomes "O'Neil-Smith". This works per UTF-16 unit.
  QString s = sys::LowerCase(c.text(0));
  bool wordStart = true;
  for (QChar& ch : s) {
    if (ch.isLetterOrNumber()) {
      if (wordStart) ch = ch.toUpper();
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  c.result(s);
}

void length(const Call& c) {
  if (c.isNull(0)) return c.resultNull();
  // A blob's length is its byte count. Any other value is measured in code points of its text, so
  // a number counts the characters of its printed form.
  if (c.type(0) == SQLITE_BLOB) return c.result(qint64(sqlite3_value_bytes(c.raw(0))));
  c.result(qint64(codePoints(c.text(0)).size()));
}

void instr(const Call& c) {
  if (c.anyNull()) return c.resultNull();
  const std::u32string s = codePoints(c.text(0)), sub = codePoints(c.text(1));
  const qint64 position = c.count() > 2 ? c.whole(2) : 1;
  const qint64 occurrence = c.count() > 3 ? c.whole(3) : 1;
  // An occurrence below 1 is an error. A zero position is not an error and just yields 0 below.
  if (occurrence < 1) {
    throw EDatabaseError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
  }
  const qint64 n = qint64(s.size());
  if (position == 0 || sub.size() > s.size()) return c.result(qint64(0));
  qint64 found = 0;
  if (position > 0) {
    size_t from = size_t(position - 1);
    for (qint64 k = 0; k < occurrence; ++k) {
      const size_t at = s.find(sub, from);
      if (at == std::u32string::npos) return c.result(qint64(0));
      found = qint64(at) + 1;
      // The next search starts one past the match, so matches may overlap: "AAA" contains "AA"
      // twice.
      from = at + 1;
    }
  } else {
    qint64 from = n + position;  // last index where a match may start
    for (qint64 k = 0; k < occurrence; ++k) {
      if (from < 0) return c.result(qint64(0));
      // rfind finds the last match starting at or before from. For INSTR('ABAB', 'B', -1), from is
      // 3 and the result is 4.
      const size_t at = s.rfind(sub, size_t(from));
      if (at == std::u32string::npos) return c.result(qint64(0));
      found = qint64(at) + 1;
      // Stepping back one allows overlapping matches backwards too. A negative from ends the
      // search before it reaches rfind.
      from = qint64(at) - 1;
    }
  }
  c.result(found);
}

void pad(const Call& c, bool left) {
  if (c.anyNull()) return c.resultNull();
  const std::u32string s = codePoints(c.text(0));
  const qint64 width = c.whole(1);
  // A width below 1 yields NULL, and a width above the text limit fails before any padding is
  // built.
  if (width < 1) return c.resultNull();
  if (width > kMaxTextLength) {
    throw EDatabaseError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(width));
  }
  // A given filler is never empty here, because anyNull treats '' as null, so the loop below
  // always grows.
  const std::u32string filler = c.count() > 2 ? codePoints(c.text(2)) : std::u32string(U" ");
  // A text at least width long is cut to width from its start, for LPAD as for RPAD.
  if (qint64(s.size()) >= width) return c.result(fromCodePoints(s.substr(0, size_t(width))));
  std::u32string padding;
  while (qint64(padding.size() + s.size()) < width) padding += filler;
  // The filler is repeated past the gap and cut back. LPAD('7', 4, 'ab') builds "abab", keeps
  // "aba" and returns "aba7".
  padding.resize(size_t(width) - s.size());
  c.result(fromCodePoints(left ? padding + s : s + padding));
}
void lpad(const Call& c) { pad(c, true); }
void rpad(const Call& c) { pad(c, false); }

void trimSides(const Call& c, bool leading, bool trailing) {
  if (c.anyNull()) return c.resultNull();
  const std::u32string s = codePoints(c.text(0));
  // The second argument is a set of characters, not a prefix. Any member of the set is stripped
  // from the chosen ends.
  const std::u32string set = c.count() > 1 ? codePoints(c.text(1)) : std::u32string(U" ");
  size_t begin = 0, end = s.size();
  if (leading) {
    while (begin < end && set.find(s[begin]) != std::u32string::npos) ++begin;
  }
  if (trailing) {
    while (end > begin && set.find(s[end - 1]) != std::u32string::npos) --end;
  }
  // Trimming every character leaves an empty text, which result turns into NULL.
  c.result(fromCodePoints(s.substr(begin, end - begin)));
}
void trim(const Call& c) { trimSides(c, true, true); }
void ltrim(const Call& c) { trimSides(c, true, false); }
void rtrim(const Call& c) { trimSides(c, false, true); }

void replace(const Call& c) {
  if (c.isNull(0)) return c.resultNull();
  QString s = c.text(0);
  // A null search text leaves the input as it is. A missing or null replacement deletes every
  // match.
  if (c.isNull(1)) return c.result(s);
  const QString from = c.text(1), to = c.count() > 2 ? c.text(2) : QString();
  // Measured before building: each match may grow the text by the replacement.
  if (to.size() > from.size()) CheckTextLength(s.size() + s.count(from) * (to.size() - from.size()));
  s.replace(from, to);
  c.result(s);
}

// --- session and adapter helpers ---------------------------------------------------------

void concat(const Call& c) {
  // Nulls are skipped, and the length is checked after each piece, so a long chain fails early.
  // Floats print with the session's separator.
  const NlsSettings& nls = c.session().nls;
  QString s;
  for (int i = 0; i < c.count(); ++i) {
    if (!c.isNull(i)) s += c.text(i, nls);
    CheckTextLength(s.size());
  }
  c.result(s);
}

// An empty user name comes back as NULL through result.
void user(const Call& c) { c.result(c.session().user); }

void sysdate(const Call& c) {
  // Local wall-clock time to the whole second, with milliseconds dropped.
  const QDateTime now = QDateTime::currentDateTime();
  CivilTime t;
  t.year = now.date().year();
  t.month = now.date().month();
  t.day = now.date().day();
  t.hour = now.time().hour();
  t.minute = now.time().minute();
  t.second = now.time().second();
  c.result(EncodeDay(t));
}

void raise(const Call& c) {
  // Code 1427 gets its full Oracle text. Any other code gets only its zero-padded number, so 1
  // becomes "ORA-00001".
  const qint64 code = c.whole(0);
  if (code == 1427) throw EDatabaseError(QString::fromUtf8(ora::kTooManyRows));
  throw EDatabaseError(QStringLiteral("ORA-%1").arg(code, 5, 10, QLatin1Char('0')));
}

// Numbers and nulls pass through unchanged and blobs fail. Text is parsed with the session's
// number settings.
void toNumberColumn(const Call& c) {
  if (c.isNull(0)) return c.resultNull();
  if (c.isNumber(0)) return c.result(c.raw(0));
  if (c.type(0) == SQLITE_BLOB) throw EDatabaseError(QStringLiteral("ORA-00932: inconsistent datatypes"));
  c.result(ParseNumber(c.text(0), c.session().nls));
}

void toDateColumn(const Call& c) {
  if (c.isNull(0)) return c.resultNull();
  // A number is taken as a day count. Text is parsed with the session's date format.
  if (c.isNumber(0)) return c.result(CheckedDay(c.number(0)));
  if (c.type(0) == SQLITE_BLOB) throw EDatabaseError(QStringLiteral("ORA-00932: inconsistent datatypes"));
  c.result(ParseDate(c.text(0), c.session().nls.dateFormat, today()));
}

void toTextColumn(const Call& c) {
  if (c.isNull(0)) return c.resultNull();
  // Text and blobs are returned as they are. Only numbers are printed, using the session's
  // separator.
  if (!c.isNumber(0)) return c.result(c.raw(0));
  c.result(c.text(0, c.session().nls));
}

// --- kept answers of correlated EXISTS (SubqueryMemo) -----------------------------------

// (run, subquery, values...): the kept answer, or null.
void memoGet(const Call& c) {
  // The arguments are the run id, the subquery id and at least one correlated value.
  if (c.count() < 3) throw EDatabaseError(QStringLiteral("ORA-00909: invalid number of arguments"));
  const int known = c.session().memo.find(sqlite3_value_int64(c.raw(0)), sqlite3_value_int64(c.raw(1)),
                                          c.rawFrom(2), c.count() - 2);
  // A negative result from find means no answer is kept, which is reported as null.
  if (known < 0) return c.resultNull();
  c.result(qint64(known));
}

// (run, subquery, values..., answer): keeps the answer and returns it.
void memoPut(const Call& c) {
  if (c.count() < 4) throw EDatabaseError(QStringLiteral("ORA-00909: invalid number of arguments"));
  // The answer is the last argument, and the values are everything between the two ids and it.
  const bool answer = sqlite3_value_int64(c.raw(c.count() - 1)) != 0;
  c.session().memo.store(sqlite3_value_int64(c.raw(0)), sqlite3_value_int64(c.raw(1)), c.rawFrom(2),
                         c.count() - 3, answer);
  c.result(qint64(answer ? 1 : 0));
}

// What a function's answer depends on, as SQLite is told.
enum Kind {
  kPure,     // its arguments alone: usable anywhere, schema included
  kStable,   // also the session's settings, which no statement changes while it runs: the
             // same arguments give the same answer within a statement, so SQLite may work
             // out a call on constants once per run instead of once per row
  kSession,  // the session or the moment, call by call
};

// One row of the registration table. A name may appear with several arities, and SQLite treats
// each arity as a separate function.
struct Definition {
  const char* name;
  int arguments;  // -1: any number
  Kind kind;
  void (*function)(sqlite3_context*, int, sqlite3_value**);
};

// Pure functions are DETERMINISTIC and INNOCUOUS, so schema expressions may use them. Stable ones
// are DETERMINISTIC but DIRECTONLY, which keeps them out of triggers, views and the schema.
// Session ones lack DETERMINISTIC, so each row calls them afresh.
int FunctionFlags(Kind kind) {
  switch (kind) {
    case kPure:
      return SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    case kStable:
      return SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    case kSession:
      break;
  }
  return SQLITE_UTF8 | SQLITE_DIRECTONLY;
}

// clang-format off
const Definition kDefinitions[] = {
    {"ORA$DECODE_EQ", 2, kPure, invoke<decodeEquals>},
    {"NVL", 2, kPure, invoke<nvl>},
    {"NVL2", 3, kPure, invoke<nvl2>},
    {"GREATEST", -1, kPure, invoke<greatest>},
    {"LEAST", -1, kPure, invoke<least>},
    {"TO_DATE", 1, kStable, invoke<toDate>},
    {"TO_DATE", 2, kStable, invoke<toDate>},
    {"TO_CHAR", 1, kStable, invoke<toChar>},
    {"TO_CHAR", 2, kStable, invoke<toChar>},
    {"TO_NUMBER", 1, kStable, invoke<toNumber>},
    {"TO_NUMBER", 2, kStable, invoke<toNumber>},
    {"TRUNC", 1, kPure, invoke<trunc>},
    {"TRUNC", 2, kPure, invoke<trunc>},
    {"ROUND", 1, kPure, invoke<round>},
    {"ROUND", 2, kPure, invoke<round>},
    {"MOD", 2, kPure, invoke<mod>},
    {"SIGN", 1, kPure, invoke<sign>},
    {"SUBSTR", 2, kPure, invoke<substr>},
    {"SUBSTR", 3, kPure, invoke<substr>},
    {"UPPER", 1, kPure, invoke<upper>},
    {"LOWER", 1, kPure, invoke<lower>},
    {"INITCAP", 1, kPure, invoke<initcap>},
    {"LENGTH", 1, kPure, invoke<length>},
    {"INSTR", 2, kPure, invoke<instr>},
    {"INSTR", 3, kPure, invoke<instr>},
    {"INSTR", 4, kPure, invoke<instr>},
    {"LPAD", 2, kPure, invoke<lpad>},
    {"LPAD", 3, kPure, invoke<lpad>},
    {"RPAD", 2, kPure, invoke<rpad>},
    {"RPAD", 3, kPure, invoke<rpad>},
    {"TRIM", 1, kPure, invoke<trim>},
    {"TRIM", 2, kPure, invoke<trim>},
    {"LTRIM", 1, kPure, invoke<ltrim>},
    {"LTRIM", 2, kPure, invoke<ltrim>},
    {"RTRIM", 1, kPure, invoke<rtrim>},
    {"RTRIM", 2, kPure, invoke<rtrim>},
    {"REPLACE", 2, kPure, invoke<replace>},
    {"REPLACE", 3, kPure, invoke<replace>},
    {"ORA$DIV", 2, kPure, invoke<divide>},
    {"ORA$CONCAT", -1, kSession, invoke<concat>},
    {"ORA$USER", 0, kSession, invoke<user>},
    {"ORA$RAISE", 1, kSession, invoke<raise>},
    {"ORA$TO_NUMBER_COL", 1, kSession, invoke<toNumberColumn>},
    {"ORA$TO_DATE_COL", 1, kSession, invoke<toDateColumn>},
    {"ORA$TO_TEXT_COL", 1, kSession, invoke<toTextColumn>},
    {"SYSDATE", 0, kSession, invoke<sysdate>},
    {"ORA$MEMO_GET", -1, kSession, invoke<memoGet>},
    {"ORA$MEMO_PUT", -1, kSession, invoke<memoPut>},
};
// clang-format on

void Register(sqlite3* db, OracleSession& session, const Definition& d) {
  // Without the speed rewrites a stable function is asked on every row, as a session one.
  const Kind kind = d.kind == kStable && !session.speedRewrites ? kSession : d.kind;
  // The session is the user data read by Call::session. No destructor is given, so SQLite never
  // frees it, and it must outlive the functions' use.
  const int rc = sqlite3_create_function_v2(db, d.name, d.arguments, FunctionFlags(kind), &session,
                                            d.function, nullptr, nullptr, nullptr);
  // A failed registration throws, which stops the loop at that entry and leaves earlier entries
  // registered.
  if (rc != SQLITE_OK) {
    throw EDatabaseError(QStringLiteral("ORA-00600: internal error code, arguments: [function %1], [%2]")
                             .arg(QString::fromLatin1(d.name), QString::fromUtf8(sqlite3_errmsg(db))));
  }
}

}  // namespace

// The overloads that share a name coexist because their argument counts differ.
void RegisterOracleFunctions(sqlite3* db, OracleSession& session) {
  for (const Definition& d : kDefinitions) Register(db, session, d);
}

// Registers only the stable entries, whose flags depend on speedRewrites. Registering a name and
// arity again replaces the old definition, so this applies the current setting.
void RegisterConversionFunctions(sqlite3* db, OracleSession& session) {
  for (const Definition& d : kDefinitions) {
    if (d.kind == kStable) Register(db, session, d);
  }
}

}  // namespace db::sqlite
