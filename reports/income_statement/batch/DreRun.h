#pragma once
// The batch run of the income statement: the report window's own code, without a
// screen, driven by the command line instead of the user's hands. The options reach the
// window's controls in the order a user would fill them (a code's check runs right
// after the code, as leaving the field would), then the window's run does its checks
// and opens the six statements, and the outputs are written from what it produced.
#include "reports/income_statement/batch/DreOptions.h"

#include <cstdio>

namespace income_statement {

// Exit codes of `dre`.
enum DreExit : int {
  kDreOk = 0,
  kDreFailed = 1,       // any other error (message translated by the server)
  kDreCheckFailed = 2,  // a check of the parameters refused them, or a bad command line
  kDreNoData = 3,       // no data for the parameters
};

// Runs the statement as the options say and writes the outputs they name: all of them
// completely or none (an output that is the database itself is refused). Messages go to
// `err`; progress too, when `progress` is set.
int RunDre(const DreOptions& options, std::FILE* err, bool progress);

}  // namespace income_statement
