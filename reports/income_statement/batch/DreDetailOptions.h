#pragma once
// The options of `dre` that ask for the documents behind the statement's lines: --details
// FILE (JSON, or a workbook when FILE ends in .xlsx), --detail-of KEY (one line only) and
// --list-lines (the lines' keys on the standard output).
#include <QString>
#include <QStringList>
#include <cstdio>

namespace income_statement {

struct DreDetailOptions {
  QString file;     // --details
  QString lineKey;  // --detail-of
  bool listLines = false;

  bool Any() const { return !file.isEmpty() || listLines; }
  bool Workbook() const { return file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive); }
};

// Reads the detail option at args[i] (and its value, moving i past it) into `o`; false when
// args[i] is not one of them. A missing value raises EDreUsage.
bool ReadDreDetailOption(const QStringList& args, qsizetype& i, DreDetailOptions& o);

// Refuses what cannot run together (EDreUsage): --detail-of without --details.
void CheckDreDetailOptions(const DreDetailOptions& o);

// The lines of dre --help for these options.
QString DreDetailUsage();

}  // namespace income_statement

namespace files {
class OutputFile;
}

namespace income_statement {

struct StatementQueries;

// After a run: lists its lines on `out` (--list-lines) and writes the documents into `file`
// (--details, the one line of --detail-of when given). False, having said why on `err`,
// when --detail-of names no line of the run.
bool WriteDreDetails(const DreDetailOptions& o, const StatementQueries& run, files::OutputFile* file,
                     std::FILE* out, std::FILE* err);

}  // namespace income_statement
