#pragma once
// A query's rows read one at a time, for results too large to hold at once (every
// document of a statement, written out as it comes): only the current row is kept. The
// statement, its alias and its parameters are a Query's; the connection runs nothing
// else while the stream is open.
#include "platform/db/Driver.h"
#include "platform/db/Params.h"

#include <QString>
#include <memory>
#include <vector>

namespace db {

class RowStream {
 public:
  // Runs `sql` on the database registered under `databaseName` (unknown alias ->
  // EDatabaseError, as for a Query). Failures of the server throw EDatabaseError.
  RowStream(const QString& databaseName, const QString& sql, const Params& params);
  ~RowStream();
  RowStream(const RowStream&) = delete;
  RowStream& operator=(const RowStream&) = delete;

  const std::vector<ColumnInfo>& Columns() const;
  // The position of a column, named without regard to case; -1 when there is none.
  int ColumnIndex(const QString& name) const;

  // Moves to the next row; false once the rows are done (Row is then empty).
  bool Next();
  const std::vector<Value>& Row() const { return row_; }

 private:
  std::unique_ptr<RowReader> reader_;
  std::vector<Value> row_;
};

}  // namespace db
