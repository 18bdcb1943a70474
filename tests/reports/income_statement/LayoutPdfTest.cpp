// The statement written as a PDF file and read back with poppler's tools.
#include "platform/report/devices/PdfDevice.h"
#include "tests/reports/income_statement/LayoutFixture.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

using namespace layouttest;

namespace {

// Waits at most 60 s. A timeout or a nonzero exit code throws runtime_error with the program's
// stderr, so a failed tool ends the test instead of yielding empty text. Otherwise stdout is
// returned, decoded as UTF-8.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    throw std::runtime_error((program + " falhou: " + process.readAllStandardError()).toStdString());
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The default fixture data fits on one page. Letter landscape is 11 × 8.5 in, which is 792 × 612
// pt at 72 pt per inch.
TEST(StatementPdf, LetterLandscapeWithEverySectionReadable) {
  Statement s;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dre.pdf"));
  // All three run options are on, so the credit column, the cost object break and both check boxes
  // are printed.
  report::WritePdf(*s.Run({true, true, true}), path);

  const QString info = run(QStringLiteral("pdfinfo"), {path});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();

  // With -layout, each printed line keeps its columns left to right; "-" sends the text to stdout.
  const QString text =
      run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  const char* expected[] = {"Demonstrativo do Resultado do Exercício",
                            "Empresa Local: 01 - MATRIZ COMERCIO LTDA",
                            "Período: 01/01/2024 a 31/12/2024",
                            "Listar Somente Grupos do Tipo: Produtos",
                            "Quebrar por Objeto de Custo",
                            "CTB003",
                            "Estoque Inicial",
                            "PARAFUSOS",
                            "LUCRO BRUTO ATUALIZADO",
                            "3.375,45",
                            "ADMINISTRATIVO",
                            "Proporção (%)",
                            "LUCRO LIQUIDO NO PERÍODO",
                            "1.475,45",
                            "TREVALO Software",
                            "03/02/2025 09:05"};
  // Each fragment is checked on its own, and a failure shows both the fragment and the whole page
  // text. The totals checked next are 1500 + 800 = 2.300, 120.5 + 40 = 160,500 and 3000.75 + 1200
  // = 4.200,75.
  for (const char* fragment : expected)
    EXPECT_TRUE(text.contains(QString::fromUtf8(fragment))) << fragment << "\n" << text.toStdString();
  // The totals line reads left to right as printed.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL\\s+2\\.300\\s+160,500\\s+4\\.200,75"))))
      << text.toStdString();
}

// The last page opens with the expense headings, the last line (named "(sem conta
// contábil)", as it has no account) and its cost object's subtotals, in that order.
TEST(StatementPdf, LastPageOpensWithTheLastLineAndItsFooter) {
  Statement s;
  // These rows leave the last line and its cost object's footer no room together on page 1.
  s.SetExpenses(ExpensesFillingTheFirstPage());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dre.pdf"));
  report::WritePdf(*s.Run({true, true, true}), path);

  // -f and -l set the first and the last page to the same 1-based number, so only that page's text
  // is extracted.
  const auto page = [&](int number) {
    const QString n = QString::number(number);
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                             QStringLiteral("-l"), n, path, QStringLiteral("-")});
  };
  const QString first = page(1);
  EXPECT_FALSE(first.contains(QStringLiteral("sem conta"))) << first.toStdString();
  // -225,00 is the subtotal of the lines without a cost object (20 × -10 - 25). It must print only
  // with the line that moves to page 2.
  EXPECT_FALSE(first.contains(QStringLiteral("-225,00"))) << first.toStdString();

  QStringList lines = page(2).split(QLatin1Char('\n'));
  // Blank lines are dropped so that the offsets from the heading count printed lines only.
  lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
  // The heading row is located first; the last line, its subtotals and TOTAL must then follow it
  // at offsets 1, 2 and 3.
  const auto at =
      lines.indexOf(QRegularExpression(QStringLiteral("\\s*Código\\s+Objeto de Custo\\s+Código.*")));
  ASSERT_GE(at, 0) << lines.join('\n').toStdString();
  // Ensures three lines follow the heading before they are indexed.
  ASSERT_GE(lines.size(), at + 4);
  EXPECT_TRUE(lines[at + 1].contains(QRegularExpression(QString::fromUtf8(
      "^\\s*Sem Objeto de Custo\\s+\\(sem conta contábil\\)\\s+0,00\\s+-25,00\\s+-25,00\\s+2,000\\s*$"))))
      << lines[at + 1].toStdString();
  EXPECT_TRUE(lines[at + 2].contains(
      QRegularExpression(QStringLiteral("^\\s*0,00\\s+-225,00\\s+-225,00\\s+22,000\\s*$"))))
      << lines[at + 2].toStdString();
  EXPECT_TRUE(lines[at + 3].contains(QRegularExpression(QStringLiteral("^\\s*TOTAL\\s"))))
      << lines[at + 3].toStdString();
}

}  // namespace
