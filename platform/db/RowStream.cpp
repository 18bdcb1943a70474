/*
 * Opens a forward-only reader on the database found by alias, with the parameters converted as a
 * Query sends them, and keeps only the row last fetched.
 */
#include "platform/db/RowStream.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

namespace db {

RowStream::RowStream(const QString& databaseName, const QString& sql, const Params& params) {
  Database* database = Database::FindDatabase(databaseName);
  if (!database) throw EDatabaseError(QStringLiteral("Banco de dados '%1' não encontrado").arg(databaseName));
  reader_ = database->Connection().read(sql, params.ToBound());
}

RowStream::~RowStream() = default;

const std::vector<ColumnInfo>& RowStream::Columns() const { return reader_->columns(); }

int RowStream::ColumnIndex(const QString& name) const {
  const std::vector<ColumnInfo>& columns = reader_->columns();
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

bool RowStream::Next() {
  // Clearing the row at the end makes Row() empty afterwards, whatever the reader left in it.
  if (reader_->next(row_)) return true;
  row_.clear();
  return false;
}

}  // namespace db
