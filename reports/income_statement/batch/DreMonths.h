#pragma once
// The statement month by month: the window's run once for each calendar month of its
// period (the first and last months cut to the period), with every other parameter,
// the base date included, as the user left it. The months' flows therefore add up to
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

// Runs the window's statement (its B_VisualizaClick, whose report goes nowhere in a batch
// window) for each month of the period in the window's date edits, and puts the period
// back in the edits afterwards, also when a run failed. A month without data is visited
// with its empty queries; any other message of a check ends the loop with the silent
// abort, its messages left in `messages`.
void RunStatementMonths(::TF_RDemonstrativoResultadoExercicio& window, BatchMessages& messages,
                        const MonthStart& starting, const MonthVisit& visit);

// "DD/MM/AAAA", as the window's date edits show a date.
QString MonthDateText(const QDate& date);

}  // namespace income_statement
