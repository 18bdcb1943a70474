/*
 * Loads a named query's statement text from the compiled-in resources and returns it as lines,
 * throwing when the resource cannot be opened.
 */
#include "reports/income_statement/Statements.h"

#include <QFile>
#include <stdexcept>

namespace income_statement {

QStringList StatementLines(QStringView queryName) {
  QFile file(QStringLiteral(":/income_statement/sql/%1.sql").arg(queryName));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Instrução SQL não encontrada: " + queryName.toString().toStdString());
  QString text = QString::fromUtf8(file.readAll());
  // Without this chop, a file ending in a newline would give an extra empty last line.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}

}  // namespace income_statement
