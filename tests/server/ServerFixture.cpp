/*
 * Creates a fresh ERP database file in a per-test temporary directory and gives tests two ways
 * into it. raw runs plain SQLite SQL on the file through its own short-lived handle. connect
 * builds SqliteConnections that run Oracle SQL with ErpServerExtension installed. run, scalar and
 * errorOf all share one default connection opened lazily by connection(), so session state such as
 * the current company or NLS settings carries over between them within a test. The free helpers
 * build bound parameters by name and field type, and turn calendar dates into day numbers.
 */
#include "tests/server/ServerFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/sys/DateTime.h"
#include "server/ErpServer.h"

#include <sqlite3.h>

namespace server::testing {

void ServerFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  path_ = dir_.filePath(QStringLiteral("erp.db"));
  // dir_ is new for each fixture instance, so erp.db cannot exist yet, and CreateDatabase refuses
  // a file that already exists.
  CreateDatabase(path_);
}

void ServerFixture::raw(const QString& sql) const {
  sqlite3* db = nullptr;
  // The file is opened without SQLITE_OPEN_CREATE, so a missing file fails here instead of
  // silently creating an empty database.
  ASSERT_EQ(sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  // The error text is copied before sqlite3_free. The handle is closed before the assertion,
  // because a failing ASSERT returns from the function at once.
  const QString message = error ? QString::fromUtf8(error) : QString();
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

std::unique_ptr<db::sqlite::SqliteConnection> ServerFixture::connect(const QString& user) const {
  return std::make_unique<db::sqlite::SqliteConnection>(
      path_, user, std::vector<std::shared_ptr<db::sqlite::SessionExtension>>{ErpServerExtension()});
}

db::sqlite::SqliteConnection& ServerFixture::connection() {
  // Opened once and reused, so every run, scalar and errorOf call in a test shares one session.
  if (!connection_) connection_ = connect();
  return *connection_;
}

db::ResultSet ServerFixture::run(const QString& oracleSql, const std::vector<db::BoundParam>& params) {
  return connection().execute(oracleSql, params);
}

db::Value ServerFixture::scalar(const QString& oracleSql, const std::vector<db::BoundParam>& params) {
  const db::ResultSet result = run(oracleSql, params);
  EXPECT_EQ(result.rows.size(), 1u) << oracleSql.toStdString();
  // The EXPECT above only records a failure. A result of the wrong shape yields a
  // default-constructed Value instead of reading out of range.
  if (result.rows.size() != 1 || result.rows.front().size() != 1) return {};
  return result.rows.front().front();
}

QString ServerFixture::errorOf(const QString& oracleSql, const std::vector<db::BoundParam>& params) {
  try {
    run(oracleSql, params);
  } catch (const db::EDatabaseError& e) {
    // Only EDatabaseError is turned into text. Any other exception escapes to the test.
    return e.message();
  }
  return QString();
}

db::BoundParam FloatParam(const QString& name, double value) { return {name, db::FieldType::Float, value}; }

db::BoundParam TextParam(const QString& name, const QString& value) {
  return {name, db::FieldType::String, value};
}

db::BoundParam DateParam(const QString& name, double value) { return {name, db::FieldType::DateTime, value}; }

// Returns the day number of midnight on that date. A time of day is added as a fraction, for
// example Day(2024, 1, 31) + 0.75 for 18:00.
double Day(int year, int month, int day) { return sys::EncodeDate(year, month, day); }

}  // namespace server::testing
