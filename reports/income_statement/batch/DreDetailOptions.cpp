/*
 * Parses, checks and acts on the detail options of `dre`. `ReadDreDetailOption` is called from the
 * main argument loop and takes one option at a time, `CheckDreDetailOptions` runs once every
 * argument is read, and `WriteDreDetails` runs after the statement's queries ran, listing the
 * lines and writing the documents of one line or of all of them.
 */
#include "reports/income_statement/batch/DreDetailOptions.h"

#include "platform/sys/ShownValue.h"
#include "reports/income_statement/batch/DreOptions.h"
#include "reports/income_statement/details/DetailOutputs.h"

namespace income_statement {

bool ReadDreDetailOption(const QStringList& args, qsizetype& i, DreDetailOptions& o) {
  const QString& arg = args[i];
  // Moves `i` onto the value, so the caller's loop goes on after it. For `--details x.json`, `i`
  // ends on `x.json`.
  const auto value = [&] {
    if (i + 1 >= args.size()) throw EDreUsage(QStringLiteral("a opção %1 exige um valor").arg(arg));
    return args[++i];
  };
  if (arg == QLatin1String("--details")) {
    o.file = value();
  } else if (arg == QLatin1String("--detail-of")) {
    // The key is trimmed and the file name is not.
    o.lineKey = value().trimmed();
  } else if (arg == QLatin1String("--list-lines")) {
    o.listLines = true;
  } else {
    return false;
  }
  return true;
}

void CheckDreDetailOptions(const DreDetailOptions& o) {
  if (!o.lineKey.isEmpty() && o.file.isEmpty())
    throw EDreUsage(QStringLiteral("a opção --detail-of exige --details ARQUIVO"));
}

QString DreDetailUsage() {
  return QStringLiteral(
      "  --details ARQUIVO         grava os documentos de cada linha do demonstrativo (estoque,\n"
      "                            compras e vendas de cada grupo, descontos e juros, cada linha\n"
      "                            das despesas): JSON, ou planilha quando ARQUIVO termina em .xlsx\n"
      "  --detail-of CHAVE         com --details, só os documentos da linha CHAVE\n"
      "                            (\"compras/101\", \"despesas/4101/1\")\n"
      "  --list-lines              lista as linhas do demonstrativo: chave, valor e legenda\n");
}

}  // namespace income_statement

namespace income_statement {

bool WriteDreDetails(const DreDetailOptions& o, const StatementQueries& run, files::OutputFile* file,
                     std::FILE* out, std::FILE* err) {
  const std::vector<details::DetailLine> lines = details::LinesOfRun(run);
  const details::DetailLine* only = nullptr;
  if (!o.lineKey.isEmpty()) {
    // The key is looked up before any output, so an unknown key writes nothing, not even the
    // `--list-lines` listing.
    only = details::FindLine(lines, o.lineKey);
    if (!only) {
      const QString message = QStringLiteral(
                                  "A linha \"%1\" (opção --detail-of) não está no demonstrativo destes "
                                  "parâmetros; dre --list-lines mostra as linhas.\n")
                                  .arg(sys::ShownValue(o.lineKey));
      std::fputs(message.toLocal8Bit().constData(), err);
      return false;
    }
  }
  if (o.listLines) {
    std::fputs(details::LinesListing(lines).toLocal8Bit().constData(), out);
    std::fflush(out);
  }
  // A null file means only the listing was asked for.
  if (!file) return true;
  // `Workbook()` compares the extension without regard to case, so `X.XLSX` also gives a workbook;
  // any other name gives JSON.
  if (o.Workbook())
    details::WriteDetailsWorkbook(*file, run, lines, only);
  else
    details::WriteDetailsJson(*file, run, lines, only);
  return true;
}

}  // namespace income_statement
