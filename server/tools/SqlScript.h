#pragma once
// How erpdb reads statements: one per line, as the module sends them.
#include <QString>

#include <optional>

namespace erpdb {

// The statement a line holds, ready for the driver, or nothing for a blank line, a "--"
// comment or a lone "/". An anonymous block (BEGIN ... END; or DECLARE ...) is kept as
// written; plain SQL loses one trailing ';'.
std::optional<QString> StatementOfLine(const QString& line);

}  // namespace erpdb
