#include "platform/db/Driver.h"

#include <QHash>

namespace db {

namespace {

// The rows execute() fetched, handed over one by one.
class FetchedRows final : public RowReader {
 public:
  explicit FetchedRows(ResultSet result) : result_(std::move(result)) {}
  const std::vector<ColumnInfo>& columns() const override { return result_.columns; }
  bool next(std::vector<Value>& row) override {
    if (next_ >= result_.rows.size()) return false;
    row = std::move(result_.rows[next_++]);
    return true;
  }

 private:
  ResultSet result_;
  size_t next_ = 0;
};

// Registered once at start-up by whoever provides a driver; looked up on every log-in.
QHash<QString, std::shared_ptr<Driver>>& registry() {
  static QHash<QString, std::shared_ptr<Driver>> drivers;
  return drivers;
}
}  // namespace

std::unique_ptr<RowReader> DriverConnection::read(const QString& sql, const std::vector<BoundParam>& params) {
  return std::make_unique<FetchedRows>(execute(sql, params));
}

void RegisterDriver(const QString& name, std::shared_ptr<Driver> driver) {
  registry().insert(name.toUpper(), std::move(driver));
}

std::shared_ptr<Driver> FindDriver(const QString& name) { return registry().value(name.toUpper()); }

}  // namespace db
