#pragma once
// The statement month by month, for dre --by-month and the window's export: the
// window's run once for each calendar month of its period (the first and last months cut to the period), with
// every other parameter, the base date included, as the user left it. The months' flows therefore add up to
// the whole period's, and a month's opening stock is the previous month's closing.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class TF_RDemonstrativoResultadoExercicio;

namespace income_statement {

class BatchMessages;

struct StatementMonth {
  QDate from, to;
};

// The calendar months from `from` to `to`, in order; empty when `to` is before `from`.
std::vector<StatementMonth> MonthsOfPeriod(const QDate& from, const QDate& to);

// Called for each month once its run ended: `hasData` false when the window found no
// rows for it (its queries are then open and empty).
using MonthVisit = std::function<void(const StatementMonth& month, bool hasData)>;
// Called before each month's run, for progress: the month, its place (1-based) and the count.
using MonthStart = std::function<void(const StatementMonth& month, int place, int count)>;
// One run of the window's statement over the period its date edits show.
using MonthRun = std::function<void()>;

// Calls `run` for each month of the period in the window's date edits, the edits set to
// the month, and puts the period back in the edits afterwards, also when a run failed.
// A month without data is visited with its empty queries; any other abort ends the loop,
// its messages left in `messages`. A month whose run went on after a message (a check
// that only warns) is visited with that message still in `messages`, for the caller to
// judge.
void RunStatementMonths(::TF_RDemonstrativoResultadoExercicio& window, BatchMessages& messages,
                        const MonthRun& run, const MonthStart& starting, const MonthVisit& visit);

// "DD/MM/AAAA", as the window's date edits show a date.
QString MonthDateText(const QDate& date);

}  // namespace income_statement
