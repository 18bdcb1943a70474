#pragma once
// Whether the database may have changed since the last look: SQLite's data version of the
// file moves with every commit (of this connection or another), and the connection's change
// count moves with every row it writes, committed or not. Answers kept by the server
// functions hold only while nothing has moved.
#include <sqlite3.h>

namespace server {

class DataChangeWatch {
 public:
  explicit DataChangeWatch(sqlite3* db) : db_(db) {}

  // True when nothing may have changed since the last call; the first call answers false.
  bool unchanged() {
    unsigned version = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    const sqlite3_int64 changes = sqlite3_total_changes64(db_);
    if (version == version_ && changes == changes_) return true;
    version_ = version;
    changes_ = changes;
    return false;
  }

 private:
  sqlite3* db_;
  unsigned version_ = 0;
  sqlite3_int64 changes_ = -1;
};

}  // namespace server
