#pragma once
// How erpdb reads and runs statements: one per line, as the module sends them, in one
// session with Oracle's transactions.
#include "platform/db/sqlite/SqliteConnection.h"

#include <QString>

#include <functional>
#include <optional>
#include <ostream>

namespace erpdb {

// The statement a line holds, ready for the driver, or nothing for a blank line, a "--"
// comment or a lone "/". An anonymous block (BEGIN ... END; or DECLARE ...) is kept as
// written; plain SQL loses one trailing ';'.
std::optional<QString> StatementOfLine(const QString& line);

// The next line of a script; nothing once the input has ended.
using LineSource = std::function<std::optional<QString>()>;

// Runs the statements of `lines` on `connection` (auto-commit turned off), printing each
// query on `out`. Changes stay pending until COMMIT or ROLLBACK; a DDL statement commits
// them before it runs. The first failing statement has its ORA- message printed on `err`
// and ends the script, and what is pending is rolled back; so it is when the input ends
// without COMMIT. Each rollback is told on `err`. True when every statement ran and
// nothing was left pending.
bool RunScript(db::sqlite::SqliteConnection& connection, const LineSource& lines, std::ostream& out,
               std::ostream& err);

}  // namespace erpdb
