/*
 * Runs the window's statement once per calendar month by rewriting its date edits, then restores
 * them. MonthsOfPeriod splits the shown period into months. RunStatementMonths reads the edits'
 * texts, keeps the original dates in a PeriodKeeper, and for each month calls `starting`, sets the
 * edits, calls `run` and then `visit`. An abort whose only message is the no-data one becomes a
 * visit with hasData false. Any other exception leaves the loop, and the keeper's destructor
 * restores the dates in every case.
 */
#include "reports/income_statement/StatementMonths.h"

#include "platform/sys/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Exceptions.h"
#include "reports/income_statement/BatchMessages.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"

#include <algorithm>

namespace income_statement {

namespace {

QDate shownDate(const ui::TDateEdit& edit) {
  // Reads the edit's displayed text, not its value. Text that is not in dd/MM/yyyy gives an
  // invalid QDate; an invalid start makes MonthsOfPeriod return no months.
  return QDate::fromString(edit.Text(), QStringLiteral("dd/MM/yyyy"));
}

sys::TDateTime windowDate(const QDate& date) {
  return sys::EncodeDate(date.year(), date.month(), date.day());
}

// Puts the edits' dates back when it goes, so the window ends as the user left it.
class PeriodKeeper {
 public:
  explicit PeriodKeeper(::TF_RDemonstrativoResultadoExercicio& window)
      : window_(window), from_(window.Edt_DataInicio->Date()), to_(window.Edt_DataFim->Date()) {}
  ~PeriodKeeper() {
    window_.Edt_DataInicio->SetDate(from_);
    window_.Edt_DataFim->SetDate(to_);
  }
  PeriodKeeper(const PeriodKeeper&) = delete;
  PeriodKeeper& operator=(const PeriodKeeper&) = delete;

 private:
  ::TF_RDemonstrativoResultadoExercicio& window_;
  const sys::TDateTime from_, to_;
};

}  // namespace

std::vector<StatementMonth> MonthsOfPeriod(const QDate& from, const QDate& to) {
  std::vector<StatementMonth> months;
  // From 15/01 to 10/03 this gives 15/01–31/01, 01/02–28/02 (29/02 in a leap year) and
  // 01/03–10/03. Each next start is the day after the month's last day.
  for (QDate first = from; first.isValid() && first <= to;) {
    const QDate monthEnd(first.year(), first.month(), first.daysInMonth());
    months.push_back({first, std::min(monthEnd, to)});
    first = monthEnd.addDays(1);
  }
  return months;
}

QString MonthDateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

void RunStatementMonths(::TF_RDemonstrativoResultadoExercicio& window, BatchMessages& messages,
                        const MonthRun& run, const MonthStart& starting, const MonthVisit& visit) {
  const std::vector<StatementMonth> months =
      MonthsOfPeriod(shownDate(*window.Edt_DataInicio), shownDate(*window.Edt_DataFim));
  // Declared before the loop, so its destructor restores the dates after the last month and also
  // when `run` or a callback throws.
  const PeriodKeeper keeper(window);
  const int count = static_cast<int>(months.size());
  for (int place = 1; place <= count; ++place) {
    const StatementMonth& month = months[static_cast<size_t>(place - 1)];
    starting(month, place, count);
    window.Edt_DataInicio->SetDate(windowDate(month.from));
    window.Edt_DataFim->SetDate(windowDate(month.to));
    bool hasData = true;
    try {
      run();
    } catch (const ui::EAbort&) {
      // Only the window's no-data end leaves a month in; any other check speaks for itself.
      if (messages.Shown().size() != 1 || messages.Shown().back().text != NoDataMessage()) throw;
      // The message is removed only when it was the sole no-data message. The next month then
      // starts with an empty list, and the check above sees only that month's messages.
      messages.Clear();
      hasData = false;
    }
    visit(month, hasData);
  }
}

}  // namespace income_statement
