#pragma once
// A fresh ERP database in a temporary folder: raw SQL for the few rows a case needs, and
// connections that run Oracle SQL through the embedded driver with the server installed.
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <gtest/gtest.h>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace server::testing {

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs SQLite statements on the file directly (quoted "SCHEMA.OBJECT" names).
  void raw(const QString& sql) const;

  std::unique_ptr<db::sqlite::SqliteConnection> connect(const QString& user = QStringLiteral("NORVA")) const;

  // The default connection, opened on first use.
  db::sqlite::SqliteConnection& connection();

  db::ResultSet run(const QString& oracleSql, const std::vector<db::BoundParam>& params = {});
  // The single value of a one-row, one-column query.
  db::Value scalar(const QString& oracleSql, const std::vector<db::BoundParam>& params = {});
  // The Oracle text of the error the statement raises ("" when it succeeds).
  QString errorOf(const QString& oracleSql, const std::vector<db::BoundParam>& params = {});

  QTemporaryDir dir_;
  QString path_;

 private:
  std::unique_ptr<db::sqlite::SqliteConnection> connection_;
};

db::BoundParam FloatParam(const QString& name, double value);
db::BoundParam TextParam(const QString& name, const QString& value);
db::BoundParam DateParam(const QString& name, double value);

// Days since 1899-12-30.
double Day(int year, int month, int day);

}  // namespace server::testing
