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

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    throw std::runtime_error((program + " falhou: " + process.readAllStandardError()).toStdString());
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(StatementPdf, LetterLandscapeWithEverySectionReadable) {
  Statement s;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dre.pdf"));
  report::WritePdf(*s.Run({true, true, true}), path);

  const QString info = run(QStringLiteral("pdfinfo"), {path});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();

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
  for (const char* fragment : expected)
    EXPECT_TRUE(text.contains(QString::fromUtf8(fragment))) << fragment << "\n" << text.toStdString();
  // The totals line reads left to right as printed.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL\\s+2\\.300\\s+160,500\\s+4\\.200,75"))))
      << text.toStdString();
}

}  // namespace
