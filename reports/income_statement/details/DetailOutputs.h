#pragma once
// The documents of a run's lines written to a file as they are read: every line of the run,
// or one. JSON: {"lines": [...]}, one entry per line with its key, query, match (the
// columns that tell its row in the queries' JSON), column, figure, caption and documents,
// each document with its fields and "valor", the amount it adds to the figure (signed), so
// the amounts sum to the figure; after the documents, "total" (their sum) and "count".
// Workbook: a sheet per section of the statement, each line a block of its documents with
// its printed figure above and the total of its amounts below as a formula.
#include "reports/income_statement/details/DetailLines.h"

#include <vector>

namespace files {
class OutputFile;
}
namespace income_statement {
struct StatementQueries;
}

namespace income_statement::details {

// `only`: the one line to write (one of `lines`), or null for all of them.
void WriteDetailsJson(files::OutputFile& file, const StatementQueries& run,
                      const std::vector<DetailLine>& lines, const DetailLine* only);
// Raises EWorkbookError (StatementWorkbook.h) when the workbook cannot be written.
void WriteDetailsWorkbook(files::OutputFile& file, const StatementQueries& run,
                          const std::vector<DetailLine>& lines, const DetailLine* only);

// The lines of a run for a person to pick one: key, figure (as the page shows money) and
// caption, separated by tabs, a line each.
QString LinesListing(const std::vector<DetailLine>& lines);

}  // namespace income_statement::details
