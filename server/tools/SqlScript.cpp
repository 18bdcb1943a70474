#include "server/tools/SqlScript.h"

#include <QRegularExpression>

namespace erpdb {

std::optional<QString> StatementOfLine(const QString& line) {
  QString statement = line.trimmed();
  if (statement.isEmpty() || statement.startsWith(QLatin1String("--")) || statement == QLatin1String("/")) {
    return std::nullopt;
  }
  static const QRegularExpression block(QStringLiteral("^(BEGIN|DECLARE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  if (block.match(statement).hasMatch()) return statement;
  if (statement.endsWith(QLatin1Char(';'))) statement = statement.chopped(1).trimmed();
  if (statement.isEmpty()) return std::nullopt;
  return statement;
}

}  // namespace erpdb
