/*
 * Backs report tests with an in-memory database: tables kept by name in a shared map are served
 * through a registered driver, whose connections answer a query by copying the named table's
 * columns and rows. TestDatabase owns the map, the database alias and every query it opens, and
 * Open returns a query that stays valid until the TestDatabase is destroyed.
 */
#include "ReportFixture.h"

#include <stdexcept>

namespace reporttest {

namespace {

const QString kDriver = QStringLiteral("REPORTTABLES");
const QString kAlias = QStringLiteral("ReportTest");

class TableConnection : public db::DriverConnection {
 public:
  explicit TableConnection(std::shared_ptr<std::map<QString, Table>> tables) : tables_(std::move(tables)) {}
  db::ResultSet execute(const QString& sql, const std::vector<db::BoundParam>&) override {
    // Takes the text after the first space as the table name, so SELECT rows reads the table rows;
    // an unknown name throws.
    const QString name = sql.section(QLatin1Char(' '), 1).trimmed();
    auto it = tables_->find(name);
    if (it == tables_->end()) throw std::runtime_error("no table " + name.toStdString());
    db::ResultSet result;
    result.columns = it->second.columns;
    result.rows = it->second.rows;
    result.hasResult = true;
    return result;
  }
  QString userName() const override { return QStringLiteral("TESTE"); }

 private:
  std::shared_ptr<std::map<QString, Table>> tables_;
};

class TableDriver : public db::Driver {
 public:
  explicit TableDriver(std::shared_ptr<std::map<QString, Table>> tables) : tables_(std::move(tables)) {}
  std::unique_ptr<db::DriverConnection> connect(const QStringList&) override {
    return std::make_unique<TableConnection>(tables_);
  }

 private:
  std::shared_ptr<std::map<QString, Table>> tables_;
};

}  // namespace

TestDatabase::TestDatabase() : tables_(std::make_shared<std::map<QString, Table>>()) {
  db::RegisterDriver(kDriver, std::make_shared<TableDriver>(tables_));
  database_ = std::make_unique<db::Database>(kAlias);
  database_->SetDriverName(kDriver);
}

TestDatabase::~TestDatabase() {
  // Queries go first so none outlives the database they opened on.
  queries_.clear();
  database_.reset();
}

void TestDatabase::SetTable(const QString& name, Table table) { (*tables_)[name] = std::move(table); }

db::Query& TestDatabase::Open(const QString& name) {
  auto query = std::make_unique<db::Query>(kAlias);
  query->SQL().Add(QStringLiteral("SELECT ") + name);
  query->Open();
  queries_.push_back(std::move(query));
  return *queries_.back();
}

db::ColumnInfo Number(const QString& name) { return {name, db::FieldType::Float, 0}; }
// Numbers are floats with size 0; text columns have size 100.
db::ColumnInfo Text(const QString& name) { return {name, db::FieldType::String, 100}; }

}  // namespace reporttest
