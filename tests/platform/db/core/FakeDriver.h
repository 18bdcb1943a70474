#pragma once
// A driver for the engine tests: records what reaches the connection and answers with
// results the test prepares.
#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db::test {

struct Statement {
  QString sql;
  std::vector<BoundParam> params;
};

// What the connections of one test see; shared by the driver and its connections.
struct FakeServer {
  std::vector<Statement> executed;
  std::vector<QStringList> logins;  // the parameter list of every connect
  // The answer to a statement; by default no result set.
  std::function<ResultSet(const Statement&)> respond = [](const Statement&) { return ResultSet{}; };
};

class FakeConnection : public DriverConnection {
 public:
  explicit FakeConnection(std::shared_ptr<FakeServer> server) : server_(std::move(server)) {}
  ResultSet execute(const QString& sql, const std::vector<BoundParam>& params) override {
    server_->executed.push_back({sql, params});
    return server_->respond(server_->executed.back());
  }
  QString userName() const override { return QStringLiteral("TESTE"); }

 private:
  std::shared_ptr<FakeServer> server_;
};

class FakeDriver : public Driver {
 public:
  explicit FakeDriver(std::shared_ptr<FakeServer> server) : server_(std::move(server)) {}
  std::unique_ptr<DriverConnection> connect(const QStringList& params) override {
    server_->logins.push_back(params);
    if (params.contains(QStringLiteral("PASSWORD=errada")))
      throw EDatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    return std::make_unique<FakeConnection>(server_);
  }

 private:
  std::shared_ptr<FakeServer> server_;
};

// A result set with the given columns and rows.
inline ResultSet Rows(std::vector<ColumnInfo> columns, std::vector<std::vector<Value>> rows) {
  ResultSet result;
  result.columns = std::move(columns);
  result.rows = std::move(rows);
  result.hasResult = true;
  result.rowsAffected = static_cast<qint64>(result.rows.size());
  return result;
}

}  // namespace db::test
