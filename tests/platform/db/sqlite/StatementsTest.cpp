// Writing statements: the keyed list table, anonymous blocks, SET ROLE.
#include "Fixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Dialect.h"

namespace db::sqlite::test {
namespace {

// The INSERT is split around its column line so insert() can choose the column; with "NUMERO ) \n"
// the text becomes "INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS
// )".
const QString kInsertPrefix = QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \n");
const QString kInsertValues = QStringLiteral("VALUES ( :CHAVE , :DADOS )");

// Fixture for the keyed list table: each test writes rows through insert() and reads one column of
// every row back as text through stored().
class KeyedList : public SqliteTest {
 protected:
  void SetUp() override {
    SqliteTest::SetUp();
    // Runs after the base SetUp, once the connection exists; the conversions checked below, such
    // as '1,5' read as 1.5, are expected under the session settings this block leaves.
    run(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  }
  // As the module's InsereClausulaIn writes it: DADOS always as text.
  void insert(int key, const char* columnLine, const QString& data) {
    // The key is bound as an integer and the data always as a string, so any conversion to the
    // column's type has to happen in the statement, not in the binding.
    run(kInsertPrefix + QString::fromUtf8(columnLine) + kInsertValues,
        {Param(QStringLiteral("CHAVE"), qint64(key), FieldType::Integer),
         Param(QStringLiteral("DADOS"), data, FieldType::String)});
  }
  // Rows are ordered by the selected column itself; as the expectations show, values come out in
  // ascending order joined by ';', with null rows written as "null" and listed last.
  QString stored(const char* column) {
    return Rows(
        run(QStringLiteral("select %1 from norva.clausula_in order by 1").arg(QString::fromUtf8(column))));
  }
};

// Five rows go in, and each column is null in the rows that set another one, which gives the
// trailing nulls; "12" sorting after "2.25" shows the values are compared as numbers, since as
// text "12" would come first.
TEST_F(KeyedList, TextIsConvertedUnderTheSessionNls) {
  insert(1, "NUMERO ) \n", QStringLiteral("1,5"));
  insert(1, "NUMERO ) \n", QStringLiteral("12"));
  insert(1, "NUMERO ) \n", QStringLiteral("2.25"));  // a user whose locale writes '.'
  insert(2, "DATA )\n", QStringLiteral("15/03/2023"));
  insert(3, "CARACTER ) \n", QStringLiteral("Ação"));
  EXPECT_EQ(stored("numero"), QStringLiteral("1.5;2.25;12;null;null"));
  EXPECT_EQ(stored("data"), QStringLiteral("45000;null;null;null;null"));
  EXPECT_EQ(stored("caracter"), QStringLiteral("Ação;null;null;null;null"));
  // Numeric literals match all three rows, so '1,5', '12' and '2.25' were stored as numbers, not
  // as text.
  EXPECT_EQ(
      Rows(run(QStringLiteral("select count(*) from norva.clausula_in where numero in (1.5, 12, 2.25)"))),
      QStringLiteral("3"));
}

// "1.234,5" uses both separators and is refused with ORA-01722; "31/02/2023" names a day February
// lacks and gives ORA-01847.
TEST_F(KeyedList, TextThatDoesNotConvertIsRefused) {
  EXPECT_TRUE(error(kInsertPrefix + QStringLiteral("NUMERO ) \n") + kInsertValues,
                    {Param(QStringLiteral("CHAVE"), qint64(1), FieldType::Integer),
                     Param(QStringLiteral("DADOS"), QStringLiteral("1.234,5"), FieldType::String)})
                  .startsWith(QStringLiteral("ORA-01722")));
  EXPECT_TRUE(error(kInsertPrefix + QStringLiteral("DATA )\n") + kInsertValues,
                    {Param(QStringLiteral("CHAVE"), qint64(1), FieldType::Integer),
                     Param(QStringLiteral("DADOS"), QStringLiteral("31/02/2023"), FieldType::String)})
                  .startsWith(QStringLiteral("ORA-01847")));
  // Neither refused insert left a row, so reading the table back gives an empty string.
  EXPECT_EQ(stored("chave"), QString());
}

// The DELETE has no FROM, and its bind is written :Chave while the parameter is named CHAVE; both
// must still work.
TEST_F(KeyedList, DeleteWithoutFromAndCaseInsensitiveBind) {
  insert(1, "NUMERO ) \n", QStringLiteral("10"));
  insert(1, "NUMERO ) \n", QStringLiteral("20"));
  insert(2, "NUMERO ) \n", QStringLiteral("30"));
  const ResultSet result = run(QStringLiteral("DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"),
                               {Param(QStringLiteral("CHAVE"), qint64(1), FieldType::Integer)});
  // Two rows had key 1, so exactly those two are removed and the row with 30 is the only one left.
  EXPECT_EQ(result.rowsAffected, 2);
  EXPECT_FALSE(result.hasResult);
  EXPECT_EQ(stored("numero"), QStringLiteral("30"));
}

// The price is bound as the text "3,25" and must be stored as 3.25; the literal 7 assigned to
// descricao reads back as 7.
TEST_F(KeyedList, UpdateConvertsTheAssignedText) {
  run(QStringLiteral(
          "update norva_mat.material m set m.preco = :preco, descricao = 7 where codigo_material = 100"),
      {Param(QStringLiteral("preco"), QStringLiteral("3,25"), FieldType::String)});
  EXPECT_EQ(Rows(run(QStringLiteral(
                "select preco, descricao from norva_mat.material where codigo_material = 100"))),
            QStringLiteral("3.25,7"));
}

// One block calls a procedure and then runs a DELETE; the procedure is counted once on the server
// log, and rowsAffected is the DELETE's count of 2, after which the table is empty.
TEST_F(SqliteTest, BlockRunsProcedureAndDml) {
  const ResultSet result =
      run(QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                         "DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
  EXPECT_EQ(server_->lastLog->resetCalls, 1);
  EXPECT_EQ(result.rowsAffected, 2);
  EXPECT_EQ(Rows(run(QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao"))),
            QStringLiteral("0"));
}

// Binds are shared across the block's statements by name without regard to case: :k and :K both
// take 4, :v and :V both take 1.5, which gives the rows (4, 1.5) and (4, 2.5).
TEST_F(SqliteTest, BlockSharesBindsByName) {
  run(QStringLiteral("begin\n  delete norva.clausula_in where chave = :k;\n"
                     "  insert into norva.clausula_in (chave, numero) values (:K, :v);\n"
                     "  insert into norva.clausula_in (chave, numero) values (:k, :V + 1);\nend;"),
      {Param(QStringLiteral("k"), qint64(4), FieldType::Integer),
       Param(QStringLiteral("v"), 1.5, FieldType::Float)});
  EXPECT_EQ(Rows(run(QStringLiteral("select chave, numero from norva.clausula_in order by numero"))),
            QStringLiteral("4,1.5;4,2.5"));
}

// The DELETE succeeds and then the INSERT breaks a unique key (ORA-00001); the count still being 2
// shows the DELETE was undone along with the failing statement.
TEST_F(SqliteTest, FailingBlockChangesNothing) {
  const QString message = error(QStringLiteral(
      "BEGIN DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; "
      "INSERT INTO NORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Repetida'); END;"));
  EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-00001"))) << message.toStdString();
  EXPECT_EQ(Rows(run(QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao"))),
            QStringLiteral("2"));
}

// The password may be written bare or in double quotes and keywords in any case; a wrong one gets
// a message naming only the role, and a statement without BY is refused with ORA-00900 without
// echoing the password.
TEST_F(SqliteTest, SetRoleChecksThePasswordWithoutRevealingIt) {
  EXPECT_EQ(error(QStringLiteral("SET ROLE NORVA_ROLE IDENTIFIED BY Segredo1")), QString());
  EXPECT_EQ(error(QStringLiteral("set role norva_role identified by \"Segredo1\"")), QString());
  const QString wrong = error(QStringLiteral("SET ROLE NORVA_ROLE IDENTIFIED BY Errada99"));
  EXPECT_EQ(wrong, QStringLiteral("ORA-01979: missing or invalid password for role 'NORVA_ROLE'"));
  const QString malformed = error(QStringLiteral("SET ROLE NORVA_ROLE IDENTIFIED Errada99"));
  EXPECT_TRUE(malformed.startsWith(QStringLiteral("ORA-00900"))) << malformed.toStdString();
  EXPECT_FALSE(malformed.contains(QStringLiteral("Errada99")));
}

// Here the connection is built directly, with an empty third argument, rather than by the fixture;
// the FAIL marks the test failed if execute returns without throwing.
TEST(SqliteRole, WithoutAHandlerTheRoleDoesNotExist) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("erp.db"));
  CreateTestDatabase(path);
  SqliteConnection connection(path, QString(), {});
  try {
    connection.execute(QStringLiteral("SET ROLE GERENTE IDENTIFIED BY x"), {});
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("ORA-01919: role 'GERENTE' does not exist"));
  }
}

// With nothing pending, both COMMIT and ROLLBACK WORK must return no error.
TEST_F(SqliteTest, CommitAndRollbackOutsideATransactionAreAccepted) {
  EXPECT_EQ(error(QStringLiteral("COMMIT")), QString());
  EXPECT_EQ(error(QStringLiteral("rollback work")), QString());
}

// The module's connection commits each statement by itself; with auto-commit off a session
// keeps Oracle's transactions. Another connection tells what is committed, and writes
// without waiting whenever nothing is pending.
TEST_F(SqliteTest, AutoCommitDecidesWhenChangesAreCommitted) {
  // The price is read on the other connection, so it shows only what has been committed.
  const QString price = QStringLiteral("select preco from norva_mat.material where codigo_material = 100");
  const auto set = [](int value) {
    return QStringLiteral("update norva_mat.material set preco = %1 where codigo_material = 100").arg(value);
  };
  // Each case runs its statements in order on the fixture's connection, then checks what the other
  // connection reads and whether changes are still pending.
  struct Case {
    bool autoCommit;
    QStringList statements;
    QString committed;  // the price another connection reads
    bool pending;
  };
  // For example, with auto-commit off, "BEGIN set 2; COMMIT; set 3; END;" commits 2 and leaves 3
  // pending; the last case shows that a query and the session block leave nothing pending.
  const Case cases[] = {
      {true, {set(2)}, QStringLiteral("2"), false},
      {true, {QStringLiteral("BEGIN %1; END;").arg(set(2))}, QStringLiteral("2"), false},
      {true, {set(2), QStringLiteral("ROLLBACK")}, QStringLiteral("2"), false},
      {false, {set(2)}, QStringLiteral("1"), true},
      {false, {set(2), QStringLiteral("commit")}, QStringLiteral("2"), false},
      {false, {set(2), QStringLiteral("rollback work")}, QStringLiteral("1"), false},
      {false, {QStringLiteral("BEGIN %1; %2; END;").arg(set(2), set(3))}, QStringLiteral("1"), true},
      {false, {QStringLiteral("BEGIN %1; COMMIT; %2; END;").arg(set(2), set(3))}, QStringLiteral("2"), true},
      {false, {set(2), QStringLiteral("BEGIN %1; ROLLBACK; END;").arg(set(3))}, QStringLiteral("1"), false},
      // The DDL is refused, but what was pending is committed before it.
      {false, {set(2), QStringLiteral("create table norva.nova (a number)")}, QStringLiteral("2"), false},
      {false, {price, QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;")}, QStringLiteral("1"), false},
  };
  // A second connection to the same database file acts as the outside observer.
  SqliteConnection other(path_, QString(), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements.join(QStringLiteral(" / ")).toStdString());
    // Every case starts from a committed price of 1 with nothing pending, because the reset runs
    // under auto-commit before the mode under test is set.
    connection_->setAutoCommit(true);
    run(set(1));
    connection_->setAutoCommit(c.autoCommit);
    for (const QString& statement : c.statements)
      EXPECT_EQ(error(statement).isEmpty(), !IsDataDefinition(statement)) << statement.toStdString();
    EXPECT_EQ(Rows(other.execute(price, {})), c.committed);
    EXPECT_EQ(connection_->hasPendingChanges(), c.pending);
    if (!c.pending) {
      EXPECT_NO_THROW(other.execute(set(4), {}));
    }
    // Discards whatever a case left pending, so it cannot leak into the next case.
    run(QStringLiteral("ROLLBACK"));
  }
}

// Leading comments are skipped and keywords match in any case; ALTER SESSION and ALTER SYSTEM are
// not definition, nor is a keyword inside a string literal or a quoted name, nor empty text.
TEST(SqliteDialect, KnowsTheStatementsOracleCommitsAround) {
  struct Case {
    const char* text;
    bool definition;
  };
  const Case cases[] = {
      {"CREATE TABLE t (a NUMBER)", true},
      {"  -- a comment first\n drop view v", true},
      {"/* c */ Truncate table t", true},
      {"alter table t add b number", true},
      {"grant select on t to u", true},
      {"ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'", false},
      {"alter system flush shared_pool", false},
      {"select 'create' from dual", false},
      {"update t set a = 1", false},
      {"BEGIN NULL; END;", false},
      {"commit", false},
      {"\"CREATE\"", false},
      {"", false},
  };
  // The statement text is printed with any failure so the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(IsDataDefinition(QString::fromUtf8(c.text)), c.definition) << c.text;
}

}  // namespace
}  // namespace db::sqlite::test
