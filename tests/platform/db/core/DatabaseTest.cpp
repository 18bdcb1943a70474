// Aliases, logging in by ourselves versus adopting the host's connection.
#include "Fixture.h"
#include "platform/db/DatabaseError.h"

namespace db::test {
namespace {

// Alias lookup ignores case. While the Database lives, any spelling of its name finds it. A second
// Database whose name differs only in case is refused with EDatabaseError.
TEST(DatabaseAlias, FoundWithoutRegardToCaseWhileTheDatabaseLives) {
  {
    Database database(QStringLiteral("Data_Base"));
    EXPECT_EQ(Database::FindDatabase(QStringLiteral("data_base")), &database);
    EXPECT_EQ(Database::FindDatabase(QStringLiteral("DATA_BASE")), &database);
    // The temporary here throws because "DATA_base" clashes with the live "Data_Base" when case is
    // ignored.
    EXPECT_THROW(Database(QStringLiteral("DATA_base")), EDatabaseError);

    // Renaming moves the registration: the old alias stops resolving and the new one finds the
    // same object.
    database.SetDatabaseName(QStringLiteral("Outra"));
    EXPECT_EQ(Database::FindDatabase(QStringLiteral("data_base")), nullptr);
    EXPECT_EQ(Database::FindDatabase(QStringLiteral("OUTRA")), &database);
  }
  // Leaving the scope destroyed the Database, which removed its alias, so the lookup now yields
  // nullptr.
  EXPECT_EQ(Database::FindDatabase(QStringLiteral("Outra")), nullptr);
}

// Params holds "NAME=value" strings, and the name part is matched without regard to case.
// ParamValue gives an empty QString both for an absent name and for an empty value, so only
// HasParam tells "PASSWORD=" apart from a missing entry.
TEST(DatabaseParams, ValueByNameWithoutRegardToCase) {
  Database database;
  database.Params() << QStringLiteral("SERVER NAME=erp.db") << QStringLiteral("DEFAULT COMPANY=12")
                    << QStringLiteral("PASSWORD=");
  EXPECT_EQ(database.ParamValue(QStringLiteral("default company")), QStringLiteral("12"));
  EXPECT_EQ(database.ParamValue(QStringLiteral("LANGUAGE")), QString());
  EXPECT_TRUE(database.HasParam(QStringLiteral("password")));
  EXPECT_FALSE(database.HasParam(QStringLiteral("LANGUAGE")));
}

// The driver is registered as "FAKE_CORE" and chosen as "fake_core", so driver names match
// case-insensitively too. With the prompt off, Open hands Params straight to FakeDriver, which
// refuses only a list containing "PASSWORD=errada".
class DatabaseLogin : public ::testing::Test {
 protected:
  DatabaseLogin() {
    RegisterDriver(QStringLiteral("FAKE_CORE"), std::make_shared<FakeDriver>(server));
    database.SetDriverName(QStringLiteral("fake_core"));
    database.SetLoginPrompt(false);
    database.Params() << QStringLiteral("USER NAME=norva") << QStringLiteral("PASSWORD=certa");
  }

  std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
  Database database{QStringLiteral("Data_Base")};
};

// Open logs in once through the driver with exactly Params, and the database becomes connected and
// owning before AfterConnect runs. Because of that, the callback sees connected=1, and a Query on
// the alias executes on the new connection without a second login.
TEST_F(DatabaseLogin, OwnLoginRunsAfterConnectWhichCanQueryTheAlias) {
  QStringList seen;
  database.AfterConnect = [&](Database& db) {
    seen << QStringLiteral("connected=%1").arg(db.Connected());
    Query setup(QStringLiteral("Data_Base"));
    setup.SQL().Add(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
    setup.ExecSQL();
  };
  database.Open();
  EXPECT_TRUE(database.Connected());
  EXPECT_TRUE(database.OwnsConnection());
  EXPECT_EQ(seen, QStringList({"connected=1"}));
  ASSERT_EQ(server->logins.size(), 1u);
  EXPECT_EQ(server->logins[0], database.Params());
  ASSERT_EQ(server->executed.size(), 1u);

  // Open on a connected database does nothing, so logins stays at one. Close then drops the
  // connection.
  database.Open();  // already connected
  database.Close();
  EXPECT_FALSE(database.Connected());
  EXPECT_EQ(server->logins.size(), 1u);
}

// SetHandle adopts a connection the host owns: Connected is true but OwnsConnection is false.
// AfterConnect never runs and the driver is never asked to log in. SetHandle(nullptr) detaches
// without deleting, so hostConnection is still usable at the end.
TEST_F(DatabaseLogin, AdoptedHandleSkipsAfterConnectAndIsNeverFreed) {
  int afterConnect = 0;
  database.AfterConnect = [&](Database&) { ++afterConnect; };
  auto hostConnection = std::make_unique<FakeConnection>(server);
  database.SetHandle(hostConnection.get());
  EXPECT_TRUE(database.Connected());
  EXPECT_FALSE(database.OwnsConnection());
  EXPECT_EQ(database.Handle(), hostConnection.get());

  // The lowercase alias still reaches the adopted handle, so the statement lands on the shared
  // server.
  Query query(QStringLiteral("data_base"));
  query.SQL().Add(QStringLiteral("delete norva.norva_session"));
  query.ExecSQL();
  EXPECT_EQ(server->executed.size(), 1u);

  database.SetHandle(nullptr);
  EXPECT_FALSE(database.Connected());
  EXPECT_EQ(afterConnect, 0);
  EXPECT_TRUE(server->logins.empty());
  // Still usable: the database never deleted it.
  hostConnection->execute(QStringLiteral("select 1 from dual"), {});
}

// ExecSQL on a closed database opens it first, through the same login and AfterConnect path as
// Open: one login and one callback.
TEST_F(DatabaseLogin, QueryOnAClosedDatabaseLogsInFirst) {
  int afterConnect = 0;
  database.AfterConnect = [&](Database&) { ++afterConnect; };
  Query query(QStringLiteral("Data_Base"));
  query.SQL().Add(QStringLiteral("delete norva.norva_session"));
  query.ExecSQL();
  EXPECT_TRUE(database.Connected());
  EXPECT_EQ(afterConnect, 1);
  EXPECT_EQ(server->logins.size(), 1u);
}

// The database logs in on its own here, then adopts the host's handle. The adopted handle replaces
// its own connection, and ownership turns false.
TEST_F(DatabaseLogin, AdoptingReplacesAnOwnConnection) {
  database.Open();
  FakeConnection host(server);
  database.SetHandle(&host);
  EXPECT_EQ(database.Handle(), &host);
  EXPECT_FALSE(database.OwnsConnection());
}

// Covers three failures: the driver rejects the password, AfterConnect throws after a successful
// login, and no driver matches the name. In each, Open propagates EDatabaseError and the database
// is left unconnected.
TEST_F(DatabaseLogin, FailuresLeaveTheDatabaseClosed) {
  // Index 1 is the "PASSWORD=certa" entry the fixture added after "USER NAME=norva". Swapping in
  // "errada" makes FakeDriver throw.
  database.Params().replace(1, QStringLiteral("PASSWORD=errada"));
  try {
    database.Open();
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
  }
  EXPECT_FALSE(database.Connected());

  database.Params().replace(1, QStringLiteral("PASSWORD=certa"));
  database.AfterConnect = [](Database&) {
    throw EDatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role 'NORVA_USER'"));
  };
  // The login itself succeeds, but the throwing AfterConnect still makes Open fail and leaves
  // Connected false.
  EXPECT_THROW(database.Open(), EDatabaseError);
  EXPECT_FALSE(database.Connected());

  // No registered driver has this name, so Open fails before any login, with the name quoted in
  // the message.
  database.SetDriverName(QStringLiteral("NENHUM"));
  try {
    database.Open();
    FAIL() << "expected EDatabaseError";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Driver 'NENHUM' não encontrado"));
  }
}

TEST_F(DatabaseLogin, CloseDataSetsClosesTheQueriesOpenOnItOnly) {
  // Every statement answers two rows of a single Float column, so each Open succeeds.
  server->respond = [](const Statement&) { return Rows({{"CODIGO", FieldType::Float, 0}}, {{1.0}, {2.0}}); };
  FakeConnection host(server);
  database.SetHandle(&host);
  // A second alias on the same host connection. Queries bound to "Outra" join its list, not
  // Data_Base's.
  Database other(QStringLiteral("Outra"));
  other.SetHandle(&host);

  auto first = std::make_unique<Query>(QStringLiteral("Data_Base"));
  Query second(QStringLiteral("DATA_BASE"));
  Query elsewhere(QStringLiteral("Outra"));
  Query neverOpened(QStringLiteral("Data_Base"));
  int closeEvents = 0;
  second.AfterClose = [&](Query&) { ++closeEvents; };
  for (Query* query : {first.get(), &second, &elsewhere}) {
    query->SQL().Add(QStringLiteral("select codigo from norva_fis.empresa"));
    query->Open();
  }
  // Only first and second are counted, since elsewhere belongs to "Outra".
  EXPECT_EQ(database.DataSetCount(), 2);

  // A query that closes or dies on its own leaves the list.
  first.reset();
  EXPECT_EQ(database.DataSetCount(), 1);

  // CloseDataSets closes each open query of this database and fires its AfterClose once. It
  // empties the list but leaves the connection and other databases' queries alone.
  database.CloseDataSets();
  EXPECT_FALSE(second.Active());
  EXPECT_EQ(closeEvents, 1);
  EXPECT_EQ(database.DataSetCount(), 0);
  EXPECT_TRUE(elsewhere.Active());
  EXPECT_TRUE(database.Connected());  // the connection is not touched

  // A query left open when its database goes keeps its rows.
  second.Open();
  {
    // gone lives only for this block. neverOpened is opened on it and outlives it.
    Database gone(QStringLiteral("Passageira"));
    gone.SetHandle(&host);
    neverOpened.SetDatabaseName(QStringLiteral("Passageira"));
    neverOpened.SQL().Add(QStringLiteral("select codigo from norva_fis.empresa"));
    neverOpened.Open();
  }
  // The rows fetched on "Passageira" stay readable after that database is destroyed. Closing the
  // query then leaves Data_Base's list at one, which is second, reopened above.
  EXPECT_EQ(neverOpened.RecordCount(), 2);
  neverOpened.Close();
  EXPECT_EQ(database.DataSetCount(), 1);
}

}  // namespace
}  // namespace db::test
