#pragma once
// The documents behind the lines of a run, read from the detail statements with the
// parameters the run's queries were opened with (copied from them, so the documents answer
// the same question as the figure) and the keyed lists the run left in the session. Run
// right after the statement, on the same connection, before anything refills the lists.
//
// Documents are read one at a time and handed on: a run's every document never sits in
// memory. Each kind's statement runs once for all its lines, ordered as the query orders
// its rows; a document whose line the run does not have is a detail that drifted from its
// statement and stops the writing (std::runtime_error).
#include "platform/db/Value.h"
#include "reports/income_statement/details/DetailLines.h"

#include <vector>

namespace db {
class Query;
}
namespace income_statement {
struct StatementQueries;
}

namespace income_statement::details {

// Where the documents go, line by line.
class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  virtual void BeginLine(const DetailLine& line) = 0;
  // A document of the current line: its fields' values in the order of the kind's fields,
  // and the amount it adds to the figure.
  virtual void Document(const std::vector<db::Value>& fields, double amount) = 0;
  // The line's documents are all in: the sum of their amounts and how many there were.
  virtual void EndLine(double total, qint64 count) = 0;
};

// The documents of every line of `lines` (LinesOfRun of the same run), in their order.
void WriteAllDocuments(const StatementQueries& run, const std::vector<DetailLine>& lines, DocumentSink& sink);

// The documents of one line.
void WriteLineDocuments(const StatementQueries& run, const DetailLine& line, DocumentSink& sink);

// Sets `query` (closed) to the detail statement of one line, its parameters bound, for a
// grid to open. Its columns are the key columns, the kind's fields and kAmountColumn.
void PrepareLineQuery(const StatementQueries& run, const DetailLine& line, db::Query& query);

}  // namespace income_statement::details
