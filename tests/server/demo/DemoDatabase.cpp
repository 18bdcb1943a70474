/*
 * Builds a demo database file in a temporary directory and reads it back through the SQLite C API.
 * DemoDatabase creates the empty schema when constructed and fills it only when generate is
 * called, so a reader should open the file after generation. SqlReader opens the file read-only,
 * and rows turns each result into QVariant rows. number and contentHash both build on rows;
 * contentHash gives a digest that compares two generated files by content.
 */
#include "DemoDatabase.h"

#include "server/ErpServer.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <stdexcept>

namespace demotest {

// dir_ is declared before path_, so it already exists when path_ is built from it. An invalid
// directory throws before any database is created.
DemoDatabase::DemoDatabase() : path_(dir_.filePath(QStringLiteral("demo.db"))) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary directory");
  server::CreateDatabase(path_);
}

void DemoDatabase::generate(const server::demo::DemoOptions& options) {
  server::demo::GenerateDemoData(path_, options);
}

SqlReader::SqlReader(const QString& path) {
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, and the destructor never runs after a throwing
    // constructor, so the handle is closed here.
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path.toStdString());
  }
}

SqlReader::~SqlReader() { sqlite3_close(db_); }

std::vector<std::vector<QVariant>> SqlReader::rows(const QString& sql) const {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql.toStdString());
  std::vector<std::vector<QVariant>> result;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<QVariant> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      // Each value is mapped by its own storage type, so one column may yield different QVariant
      // types on different rows.
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(stmt, i));
          break;
        case SQLITE_TEXT:
          row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
          break;
        case SQLITE_BLOB:
          row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                      sqlite3_column_bytes(stmt, i)));
          break;
        default:
          row.emplace_back();
      }
    }
    result.push_back(std::move(row));
  }
  // The message is copied before finalize, which can change or release the text sqlite3_errmsg
  // points to.
  const std::string error = sqlite3_errmsg(db_);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) throw std::runtime_error(error + " in: " + sql.toStdString());
  return result;
}

double SqlReader::number(const QString& sql) const {
  const auto result = rows(sql);
  return result.empty() || result.front().empty() ? 0.0 : result.front().front().toDouble();
}

QByteArray SqlReader::contentHash() const {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Tables named with '$' hold the server's own settings (role password hashes with a
  // random salt), not data.
  const auto tables = rows(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND instr(name, '$') = 0 ORDER BY name"));
  for (const auto& table : tables) {
    const QString name = table.front().toString();
    hash.addData(name.toUtf8());
    for (const auto& row : rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name))) {
      for (const QVariant& value : row) {
        // The type tag keeps 1 (integer), 1.0 (real) and '1' (text) apart.
        hash.addData(QByteArray(value.typeName() ? value.typeName() : "null"));
        // 17 significant digits keep two different doubles from printing alike.
        hash.addData(value.typeId() == QMetaType::Double ? QByteArray::number(value.toDouble(), 'g', 17)
                                                         : value.toByteArray());
        hash.addData(QByteArrayView("\x1f"));
      }
      hash.addData(QByteArrayView("\x1e"));
    }
  }
  return hash.result();
}

}  // namespace demotest
