// The role password (SET ROLE), the server clock (SYSDATE) and creating database files.
#include "platform/sys/DateTime.h"
#include "server/ErpServer.h"
#include "tests/server/ServerFixture.h"

#include <sqlite3.h>
#include <QCryptographicHash>
#include <QFile>

#include <cmath>

namespace server::testing {
namespace {

// Contains spaces and a comma, so every statement below that passes it wraps it in double quotes;
// unquoted passwords appear only as single words.
constexpr char kPassword[] = "Quinta-feira, 7 horas";

class RoleAndClockTest : public ServerFixture {};

// Before any password is stored, SET ROLE reports the role as nonexistent. Once NORVA_USER has
// one, the right password passes and a wrong one gives ORA-01979. A role with nothing stored, such
// as OUTRO, still gives ORA-01919 even with the right password.
TEST_F(RoleAndClockTest, SetRoleChecksThePasswordStoredForTheRole) {
  EXPECT_EQ(errorOf(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY abc")),
            QStringLiteral("ORA-01919: role 'NORVA_USER' does not exist"));

  SetRolePassword(path_, QStringLiteral("NORVA_USER"), QLatin1String(kPassword));
  // A new connection is opened after the password is written, rather than reusing the default one
  // that errorOf opened above.
  auto session = connect();
  // Works like the fixture's errorOf, but on this session: an empty string when the statement
  // succeeds, and the Oracle message text otherwise.
  const auto setRole = [&](const QString& statement) {
    try {
      session->execute(statement, {});
    } catch (const db::EDatabaseError& e) {
      return e.message();
    }
    return QString();
  };
  EXPECT_EQ(setRole(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"%1\"").arg(QLatin1String(kPassword))),
            QString());
  EXPECT_EQ(setRole(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY errada")),
            QStringLiteral("ORA-01979: missing or invalid password for role 'NORVA_USER'"));
  EXPECT_EQ(setRole(QStringLiteral("SET ROLE OUTRO IDENTIFIED BY \"%1\"").arg(QLatin1String(kPassword))),
            QStringLiteral("ORA-01919: role 'OUTRO' does not exist"));
}

// Reads the whole database file and fails if the password appears in it as plain bytes, as hex or
// as Base64.
TEST_F(RoleAndClockTest, TheDatabaseNeverHoldsThePasswordInClear) {
  SetRolePassword(path_, QStringLiteral("NORVA_USER"), QLatin1String(kPassword));
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_FALSE(bytes.contains(kPassword));
  EXPECT_FALSE(bytes.contains(QByteArray(kPassword).toHex()));
  EXPECT_FALSE(bytes.contains(QByteArray(kPassword).toBase64()));
}

TEST_F(RoleAndClockTest, ThePasswordIsStoredAsAnArgon2idHash) {
  SetRolePassword(path_, QStringLiteral("NORVA_USER"), QLatin1String(kPassword));
  // Reads the stored row through SQLite directly, read-only, without going through the server's
  // Oracle SQL.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT VALUE FROM \"SYS$SETTINGS\" WHERE NAME = 'ROLE.NORVA_USER.HASH'",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The text is copied into a QString before sqlite3_finalize, which releases the buffer that
  // sqlite3_column_text returned.
  const QString hash = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$v=19$"))) << hash.toStdString();
  // The stored Argon2id hash must also verify through SET ROLE, not just have the right shape.
  EXPECT_EQ(errorOf(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"%1\"").arg(QLatin1String(kPassword))),
            QString());
}

// Hashes written before Argon2id (salted SHA-256, iterated) still let their role in.
TEST_F(RoleAndClockTest, AHashOfTheEarlierKindStillVerifies) {
  // Builds a hash in the earlier format. SALT holds the salt as hex, and HASH holds "rounds$hex
  // digest", so '%2$%3' becomes "1000$" plus 64 hex characters.
  const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  const int rounds = 1000;
  // The first round hashes salt + password. The loop then runs 999 more rounds of SHA-256(previous
  // digest + salt), with the salt appended after the digest, for 1000 in all.
  QByteArray digest = QCryptographicHash::hash(salt + QByteArray(kPassword), QCryptographicHash::Sha256);
  for (int round = 1; round < rounds; ++round)
    digest = QCryptographicHash::hash(digest + salt, QCryptographicHash::Sha256);
  raw(QStringLiteral("INSERT INTO \"SYS$SETTINGS\" (NAME, VALUE) VALUES ('ROLE.NORVA_USER.SALT', '%1'), "
                     "('ROLE.NORVA_USER.HASH', '%2$%3')")
          .arg(QString::fromLatin1(salt.toHex()))
          .arg(rounds)
          .arg(QString::fromLatin1(digest.toHex())));
  EXPECT_EQ(errorOf(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"%1\"").arg(QLatin1String(kPassword))),
            QString());
  // A wrong password is still rejected when the stored hash is in the earlier format.
  EXPECT_EQ(errorOf(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"outra\"")),
            QStringLiteral("ORA-01979: missing or invalid password for role 'NORVA_USER'"));
}

TEST_F(RoleAndClockTest, CreateDatabaseWithAPasswordCreatesTheRole) {
  const QString other = dir_.filePath(QStringLiteral("other.db"));
  CreateDatabase(other, QStringLiteral("segredo"));
  // Built by hand with the server extension, as connect() does, but on the second file rather than
  // on path_.
  db::sqlite::SqliteConnection session(other, QStringLiteral("NORVA"), {ErpServerExtension()});
  EXPECT_NO_THROW(session.execute(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY segredo"), {}));
}

TEST_F(RoleAndClockTest, RolePasswordMustNotBeEmpty) {
  EXPECT_THROW(SetRolePassword(path_, QStringLiteral("NORVA_USER"), QString()), std::runtime_error);
  // Refusing an empty password happens before anything is written, so CreateDatabase leaves no
  // file behind.
  EXPECT_THROW(CreateDatabase(dir_.filePath(QStringLiteral("x.db")), QString()), std::runtime_error);
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("x.db"))));
}

TEST_F(RoleAndClockTest, SysdateIsTheLocalClockPlusTheStoredOffsetReadOnEveryCall) {
  const QString sysdate = QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL");
  // SYSDATE is a day count held in a double, so one second is 1/86400. The window of one second on
  // each side allows for the value being cut to whole seconds.
  const double oneSecond = 1.0 / 86400;
  double before = sys::Now();
  double value = std::get<double>(scalar(sysdate));
  EXPECT_GE(value, before - oneSecond);
  EXPECT_LE(value, sys::Now() + oneSecond);

  // The offset is added to the day count, so 2.5 moves SYSDATE forward two and a half days.
  SetClockOffset(path_, 2.5);  // the open connection sees it on its next call
  before = sys::Now();
  value = std::get<double>(scalar(sysdate));
  EXPECT_GE(value, before + 2.5 - oneSecond);
  EXPECT_LE(value, sys::Now() + 2.5 + oneSecond);
  // value * 86400 is the time in seconds. It must lie within 1e-3 of an integer.
  EXPECT_NEAR(value * 86400, std::round(value * 86400), 1e-3) << "whole seconds, as an Oracle DATE";
}

TEST_F(RoleAndClockTest, CreateDatabaseRefusesAnExistingFile) {
  // path_ was already created by SetUp. After the refusal, the existing file must still open.
  EXPECT_THROW(CreateDatabase(path_), std::runtime_error);
  EXPECT_NO_THROW(connect());
}

}  // namespace
}  // namespace server::testing
