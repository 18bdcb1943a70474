#pragma once
// The command line of `dre`, the batch run of the income statement. Options hold the
// values as the window's controls would; what the window would default (dates, company,
// warehouses) stays empty here and is filled from the window itself.
#include "reports/income_statement/batch/DreDetailOptions.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace income_statement {

struct DreOptions {
  QString database;
  std::optional<int> company;  // none: the session's company, as the window opens
  int localCompany = 0;        // 0: every local company
  QString from, to, baseDate;  // DD/MM/YYYY; empty: today
  QChar relativeTo = QLatin1Char('V');
  int account = 0, family = 0, group = 0;
  QChar kind = QLatin1Char('P');
  std::optional<QStringList> warehouses;  // none: every active warehouse of the company
  QStringList categories, excludeAccounts, excludeGroups;
  bool bankDebits = false, bankCredits = false, byCostObject = false;
  bool byMonth = false;  // also each calendar month of the period
  int language = 1;
  QString pdf, json, xlsx;
  DreDetailOptions details;
  bool help = false;
};

// A command line that cannot be run as given (unknown option, missing or malformed value).
class EDreUsage : public std::runtime_error {
 public:
  explicit EDreUsage(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// args without the program name; `--options FILE` is read in place.
DreOptions ParseDreOptions(const QStringList& args);

// The options as given, each value checked, without asking for what a run needs
// (database, an output); `--options` is not among them.
DreOptions ReadDreArguments(const QStringList& args);

QString DreUsage();

}  // namespace income_statement
