// erpdb end to end: the built program, run as a user would.
#include "platform/sys/DateTime.h"
#include "tests/platform/files/SmallDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Outcome {
  // Stays -1 unless the process ended normally, so a crash, a kill after a timeout or a failed
  // start never reads as an ordinary exit code.
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the built program with `arguments` and writes `input` to its standard input. It then closes
// that input, so a program that reads to the end of its input sees the end instead of waiting. It
// waits up to waitMs (two minutes by default) and returns both output streams decoded as UTF-8.
Outcome Erpdb(const QStringList& arguments, const QByteArray& input = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              int waitMs = 120000) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(ERPDB_PATH), arguments);
  // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that return
  // void. A failure here is recorded and the run goes on to the end.
  EXPECT_TRUE(process.waitForStarted());
  process.write(input);
  // Without this a script read line by line never reaches its end, and the wait below would run
  // out.
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(waitMs)) << "erpdb did not end: " << arguments.join(' ').toStdString();
  // On a timeout the child is killed and reaped so that it does not outlive the test. Its exit
  // status is then a crash, which the return below turns into -1.
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
  }
  // Both streams are read only after the process has ended; QProcess buffers them in the meantime.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// The test's own environment minus NORVA_ROLE_PASSWORD. A database created with it has the role
// with no password anyone knows, which RolePasswordComesFromAPrivateFileOrStandardInput relies on.
QProcessEnvironment WithoutRolePassword() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("NORVA_ROLE_PASSWORD"));
  return environment;
}

class ErpdbTest : public ::testing::Test {
 protected:
  // Each test gets a fresh erp.db in its own temporary directory, created without a role password.
  // Later runs through sql() get the full environment.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("erp.db"));
    const Outcome created = Erpdb({QStringLiteral("create"), path_}, {}, WithoutRolePassword());
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
  }

  // Runs a single statement through -c against the fixture's database, with the full environment.
  Outcome sql(const QString& statement) {
    return Erpdb({QStringLiteral("sql"), path_, QStringLiteral("-c"), statement});
  }

  QTemporaryDir dir_;
  QString path_;
};

// Even on an empty table the header is printed. Names are upper-cased, the alias NOME replaces
// razao_social, and columns are joined by " | ".
TEST_F(ErpdbTest, QueryWithoutRowsPrintsItsHeader) {
  const Outcome outcome =
      sql(QStringLiteral("select codigo_empresa, razao_social nome from norva_fis.empresa;"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out, QStringLiteral("CODIGO_EMPRESA | NOME\n"));
}

// The error goes to standard error, starting with its ORA code, and nothing at all goes to
// standard output.
TEST_F(ErpdbTest, FailingStatementPrintsItsOracleErrorAndExitsNonZero) {
  const Outcome outcome = sql(QStringLiteral("select * from norva.nao_existe"));
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.out.isEmpty());
  EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("ORA-00942"))) << outcome.err.toStdString();
}

// A comment line, a blank line, a block, and statements with and without a closing ';' are all
// taken one per line. The expected rows show 0.25 printed as ",25" (a decimal comma and no leading
// zero). A NULL prints as nothing between two separators.
TEST_F(ErpdbTest, ScriptRunsBlocksAndStatementsOnOneConnection) {
  const QByteArray script =
      "-- the module's own settings first\n"
      "\n"
      "BEGIN NORVA.SET_NLS_PARAMETERS; END;\n"
      "INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 1 , '1,5' )\n"
      "INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( 2 , '31/01/2024' );\n"
      "select chave, numero, data, 0.25 quarto from norva.clausula_in order by chave;\n";
  const Outcome outcome = Erpdb({QStringLiteral("sql"), path_}, script);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out, QStringLiteral("CHAVE | NUMERO | DATA | QUARTO\n"
                                        "1 | 1,5 |  | ,25\n"
                                        "2 |  | 31/01/2024 | ,25\n"));
}

// The first query's row is printed before the second fails; the third never runs, so DOIS never
// appears.
TEST_F(ErpdbTest, ScriptStopsAtTheFirstFailure) {
  const Outcome outcome =
      Erpdb({QStringLiteral("sql"), path_},
            "select 1 um from dual\nselect x from norva.nao_existe\nselect 2 dois from dual\n");
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, QStringLiteral("UM\n1\n"));
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("ORA-00942"))) << outcome.err.toStdString();
}

TEST_F(ErpdbTest, RolePasswordComesFromAPrivateFileOrStandardInput) {
  const QString passwordFile = dir_.filePath(QStringLiteral("senha"));
  QFile file(passwordFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("arquivo-secreto\n");
  file.close();
  const QString other = dir_.filePath(QStringLiteral("other.db"));
  const QStringList create = {QStringLiteral("create"), QStringLiteral("--role-password-file"), passwordFile,
                              other};

  // With the group-read bit set, the file is refused before anything is created.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  Outcome outcome = Erpdb(create);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_FALSE(QFile::exists(other));

  // Owner read and write only is accepted.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  outcome = Erpdb(create);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  const QStringList setRole = {QStringLiteral("sql"), other, QStringLiteral("-c"),
                               QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"arquivo-secreto\"")};
  // The trailing newline in the file is not part of the password: the role opens with
  // arquivo-secreto alone.
  EXPECT_EQ(Erpdb(setRole).exitCode, 0);

  // Created without a password: the role exists, but nobody knows its password until set.
  const QStringList setRoleOnFirst = {QStringLiteral("sql"), path_, QStringLiteral("-c"),
                                      QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"pela-entrada\"")};
  // The fixture's database was created without a password, so any password fails with ORA-01979
  // until set-role-password sets one.
  outcome = Erpdb(setRoleOnFirst);
  EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("ORA-01979"))) << outcome.err.toStdString();
  // set-role-password reads the new password from standard input, and the line break is dropped.
  EXPECT_EQ(Erpdb({QStringLiteral("set-role-password"), path_}, "pela-entrada\n").exitCode, 0);
  EXPECT_EQ(Erpdb(setRoleOnFirst).exitCode, 0);
}

TEST_F(ErpdbTest, ClockOffsetMovesSysdate) {
  // The offset is in days and uses a decimal comma: -1,5 moves the clock back 1.5 days, which is
  // 2160 minutes.
  EXPECT_EQ(Erpdb({QStringLiteral("set-clock-offset"), path_, QStringLiteral("-1,5")}).exitCode, 0);
  // The test treats sys::Now() as days counted from 30/12/1899, the same zero day the query
  // subtracts. Both sides are therefore minutes since that day.
  const double expectedMinutes = (sys::Now() - 1.5) * 1440;
  // A date minus the zero day is a number of days, as Oracle has it (a date times a number is not).
  const Outcome outcome = sql(QStringLiteral(
      "select trunc((sysdate - to_date('30/12/1899','dd/mm/yyyy')) * 1440) minutos from dual"));
  ASSERT_TRUE(outcome.out.startsWith(QStringLiteral("MINUTOS\n"))) << outcome.err.toStdString();
  // The value sits on the line after the header. Two minutes of tolerance cover trunc and the time
  // between the two runs.
  EXPECT_NEAR(outcome.out.split(QLatin1Char('\n')).at(1).toDouble(), expectedMinutes, 2.0);
}

TEST_F(ErpdbTest, DemoDatabaseHoldsTheCompanyGroup) {
  const QString demo = dir_.filePath(QStringLiteral("demo.db"));
  // A fixed seed makes the demo data repeatable.
  const Outcome created = Erpdb({QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("--seed"),
                                 QStringLiteral("7"), demo});
  ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
  // The CASE turns the count into 1 or 0, so the expected output does not depend on how many
  // companies the seed yields.
  const Outcome outcome = Erpdb({QStringLiteral("sql"), demo, QStringLiteral("-c"),
                                 QStringLiteral("select case when count(*) > 1 then 1 else 0 end grupo "
                                                "from norva_fis.empresa")});
  EXPECT_EQ(outcome.out, QStringLiteral("GRUPO\n1\n")) << outcome.err.toStdString();
}

TEST_F(ErpdbTest, AnInterruptedDemoCreationLeavesNothingBehind) {
  const QDir folder(dir_.path());
  const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const QString demo = dir_.filePath(QStringLiteral("demo.db"));
  // For each signal, a fresh demo creation at --scale 40 is interrupted partway through.
  // Afterwards the folder must list the same entries as before, hidden ones included, so no
  // partial database or side file remains.
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    QProcess process;
    process.start(QStringLiteral(ERPDB_PATH), {QStringLiteral("create"), QStringLiteral("--demo"),
                                               QStringLiteral("--scale"), QStringLiteral("40"), demo});
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(1500);  // the schema is written; the demo rows are on their way
    // If the creation finished within the 1.5 seconds, the run would show nothing about
    // interruption, so the test stops here.
    ASSERT_EQ(process.state(), QProcess::Running) << "the creation ended before it could be interrupted";
    ::kill(pid_t(process.processId()), signalNumber);
    // Signals are sent with ::kill because QProcess::terminate can only send SIGTERM.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  }
  // Nothing blocks the next attempt.
  const Outcome created = Erpdb({QStringLiteral("create"), QStringLiteral("--demo"), demo});
  EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
}

TEST_F(ErpdbTest, AFullDiskFailsTheCreationAndLeavesNothingBehind) {
  // The full disk is produced twice: once as a real small disk that SmallDisk mounts and fills,
  // and once through an LD_PRELOAD library that makes the writes fail.
  for (const bool smallDisk : {true, false}) {
    SCOPED_TRACE(smallDisk ? "a small disk filled up" : "every write fails with ENOSPC");
    const QString folder = dir_.filePath(smallDisk ? QStringLiteral("pequeno") : QStringLiteral("cheio"));
    // An empty folder is given when no disk is wanted.
    files::testing::SmallDisk disk(smallDisk ? folder : QString());
    // Without permission to mount, only the small-disk case is skipped. It prints a gtest-style
    // line and the loop goes on to the other case.
    if (smallDisk && !disk.Mounted()) {
      std::printf("[ SKIPPED  ] sem permissão para montar um disco pequeno\n");
      continue;
    }
    QDir().mkpath(folder);
    const QStringList before =
        smallDisk ? QStringList({disk.Fill()})
                  : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QProcessEnvironment environment = WithoutRolePassword();
    if (!smallDisk) {
      // The library comes from the build. ERP_FULL_DISK hands it the file name demo.db.
      environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FULL_DISK_SHIM));
      environment.insert(QStringLiteral("ERP_FULL_DISK"), QStringLiteral("demo.db"));
    }
    const QString demo = folder + QStringLiteral("/demo.db");
    const Outcome created =
        Erpdb({QStringLiteral("create"), QStringLiteral("--demo"), demo}, {}, environment);
    // The exit code must be exactly 1, and the message must name the full path of the database.
    EXPECT_EQ(created.exitCode, 1) << created.err.toStdString();
    EXPECT_TRUE(created.err.contains(QStringLiteral("disco cheio"))) << created.err.toStdString();
    EXPECT_TRUE(created.err.contains(demo)) << created.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  }
}

TEST_F(ErpdbTest, OutOfRangeNumbersAreRefusedWithAClearMessage) {
  struct Case {
    QStringList arguments;
    QString messagePart;
  };
  // Each case pairs a command with a piece of the refusal it must print. ±1e308 days lies outside
  // the supported date range, nan and inf are not finite, and 1000000000 exceeds the 10000 cap on
  // --scale.
  const Case cases[] = {
      {{QStringLiteral("set-clock-offset"), path_, QStringLiteral("1e308")},
       QStringLiteral("01/01/0001 a 31/12/9999")},
      {{QStringLiteral("set-clock-offset"), path_, QStringLiteral("-1e308")},
       QStringLiteral("01/01/0001 a 31/12/9999")},
      {{QStringLiteral("set-clock-offset"), path_, QStringLiteral("nan")}, QStringLiteral("número finito")},
      {{QStringLiteral("set-clock-offset"), path_, QStringLiteral("inf")}, QStringLiteral("número finito")},
      {{QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("--scale"),
        QStringLiteral("1000000000"), dir_.filePath(QStringLiteral("grande.db"))},
       QStringLiteral("--scale aceita no máximo 10000")},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Erpdb(c.arguments);
    EXPECT_NE(outcome.exitCode, 0) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(outcome.err.contains(c.messagePart)) << outcome.err.toStdString();
  }
  // A refused --scale creates no file.
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("grande.db"))));
  // sysdate still falls within today, so none of the refused offsets changed the fixture's clock,
  // which had no offset before.
  EXPECT_EQ(sql(QStringLiteral("select count(*) n from norva.dual where sysdate between trunc(sysdate) and "
                               "trunc(sysdate) + 1"))
                .out,
            QStringLiteral("N\n1\n"))
      << "the clock is as it was";
}

TEST_F(ErpdbTest, ARolePasswordOracleCannotTakeIsRefused) {
  // Refused passwords: an empty line, spaces only, a double quote, and a NUL byte. The NUL input
  // gets an explicit length of 10 so that the bytes after the embedded NUL are kept.
  const QByteArray refused[] = {QByteArray("\n"), QByteArray("   \n"), QByteArray("com\"aspas\n"),
                                QByteArray("com\0nulo\n", 10)};
  for (const QByteArray& input : refused) {
    const Outcome outcome = Erpdb({QStringLiteral("set-role-password"), path_}, input);
    // Printed as hex so that the NUL and the spaces show in a failure message.
    EXPECT_NE(outcome.exitCode, 0) << input.toHex().toStdString();
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("A senha do papel não pode")))
        << outcome.err.toStdString();
  }
  // Anything else goes through in double quotes, ':' and a leading digit included.
  EXPECT_EQ(Erpdb({QStringLiteral("set-role-password"), path_}, "1 :x-@!'\n").exitCode, 0);
  EXPECT_EQ(sql(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"1 :x-@!'\"")).exitCode, 0);
}

// Standard input is held to the password file's size: a stream without a line break is
// refused as soon as it passes the limit, not read whole.
TEST_F(ErpdbTest, APasswordFromStandardInputIsHeldToThePasswordFilesSize) {
  // One MiB of 'a' with no line break, which is sixteen times the 65536-byte limit named in the
  // message.
  const Outcome outcome = Erpdb({QStringLiteral("set-role-password"), path_}, QByteArray(1024 * 1024, 'a'));
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("passa de 65536 bytes"))) << outcome.err.toStdString();
}

// Files SQLite opens but that hold no ERP database are named as such.
TEST_F(ErpdbTest, AFileWithoutTheSchemaIsNamed) {
  // A one-byte file is not a database the program can use, and the message must name both the file
  // and that fact.
  const QString oneByte = dir_.filePath(QStringLiteral("um-byte.db"));
  QFile file(oneByte);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  const Outcome outcome =
      Erpdb({QStringLiteral("sql"), oneByte, QStringLiteral("-c"), QStringLiteral("select 1 from dual")});
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.err.contains(oneByte)) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("não é um banco de dados do ERP")))
      << outcome.err.toStdString();
}

TEST_F(ErpdbTest, APasswordFileThatIsNoRegularFileIsRefusedAtOnce) {
  const QString fifo = dir_.filePath(QStringLiteral("fifo"));
  // A FIFO with no writer would block any reader that opens it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString target = dir_.filePath(QStringLiteral("novo.db"));
  const Outcome outcome =
      Erpdb({QStringLiteral("create"), QStringLiteral("--role-password-file"), fifo, target}, {},
            QProcessEnvironment::systemEnvironment(), 20000);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("não é um arquivo comum"))) << outcome.err.toStdString();
  // The refusal comes before the new database is created.
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ErpdbTest, APathIsTakenAsTheFileSystemsBytes) {
  // A Latin-1 byte from the shell: the file created is the one named, not a UTF-8 lookalike.
  QProcess shell;
  shell.setWorkingDirectory(dir_.path());
  // $0 is the program path, passed as the argument after the script. printf's '\351' is octal for
  // byte 0xE9 (233), the Latin-1 é, which the shell passes through as one raw byte in both
  // commands.
  shell.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"),
               QStringLiteral("\"$0\" create \"$(printf 'caf\\351.db')\" && \"$0\" sql "
                              "\"$(printf 'caf\\351.db')\" -c 'select 1 um from dual'"),
               QStringLiteral(ERPDB_PATH)});
  ASSERT_TRUE(shell.waitForFinished(60000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  const QByteArray folder = QFile::encodeName(dir_.path());
  // Only the raw-byte name exists. Neither the UTF-8 é (C3 A9) nor the replacement character
  // U+FFFD (EF BF BD) form is present.
  EXPECT_EQ(::access((folder + "/caf\xe9.db").constData(), F_OK), 0);
  EXPECT_NE(::access((folder + "/caf\xc3\xa9.db").constData(), F_OK), 0);
  EXPECT_NE(::access((folder + "/caf\xef\xbf\xbd.db").constData(), F_OK), 0);
}

// What a script leaves in the database: as on Oracle, changes wait for COMMIT or ROLLBACK
// (plain or inside a block), a DDL statement commits what is pending, and what is pending
// when the input ends or a statement fails is rolled back, saying so.
TEST_F(ErpdbTest, ChangesLastUntilCommitOrRollback) {
  // Builds an insert of a company whose code is `code` and whose name is "E" followed by the code,
  // e.g. 2 gives 'E2'.
  const auto insert = [](int code) {
    return QStringLiteral("insert into norva_fis.empresa (codigo_empresa, razao_social) values (%1, 'E%1')")
        .arg(code);
  };
  const QString rolledBack = QStringLiteral("foram desfeitas (ROLLBACK)");
  struct Case {
    QString name;
    // The lines are joined with '\n' to make standard input.
    QStringList lines;  // standard input, or the one -c command when `command` is set
    bool command;
    int exitCode;
    // The company codes left afterwards, in ascending order and joined by spaces, or empty when
    // there are none.
    QString companies;  // what a later session reads
    QString errorPart = QString();  // "" when nothing is said on standard error
    QString output = QString();
  };
  // For example, in "a failing statement rolls back what is pending", 1 is committed, 2 is
  // pending, and inserting 1 again fails with ORA-00001. The pending 2 is undone and only "1"
  // remains.
  const Case cases[] = {
      {QStringLiteral("COMMIT keeps"), {insert(1), QStringLiteral("COMMIT")}, false, 0, QStringLiteral("1")},
      {QStringLiteral("ROLLBACK undoes"), {insert(1), QStringLiteral("rollback;")}, false, 0, QString()},
      {QStringLiteral("ROLLBACK undoes only what follows the COMMIT"),
       {insert(1), QStringLiteral("commit work;"), insert(2), QStringLiteral("ROLLBACK WORK")},
       false,
       0,
       QStringLiteral("1")},
      {QStringLiteral("a block's COMMIT keeps what came before it"),
       {insert(1), QStringLiteral("BEGIN %1; COMMIT; END;").arg(insert(2))},
       false,
       0,
       QStringLiteral("1 2")},
      {QStringLiteral("a block's ROLLBACK undoes what came before it"),
       {insert(1), QStringLiteral("BEGIN %1; ROLLBACK; END;").arg(insert(2))},
       false,
       0,
       QString()},
      {QStringLiteral("what a block changes after its COMMIT waits for the next one"),
       {QStringLiteral("BEGIN %1; COMMIT; %2; END;").arg(insert(1), insert(2)), QStringLiteral("rollback")},
       false,
       0,
       QStringLiteral("1")},
      {QStringLiteral("a query sees the session's own pending change; the end of input rolls it back"),
       {insert(1), QStringLiteral("select count(*) n from norva_fis.empresa")},
       false,
       1,
       QString(),
       QStringLiteral("a entrada terminou sem COMMIT"),
       QStringLiteral("N\n1\n")},
      {QStringLiteral("a DDL statement commits what is pending, though the server refuses it"),
       {insert(1), QStringLiteral("create table norva.nova (a number)"), insert(2)},
       false,
       1,
       QStringLiteral("1"),
       QStringLiteral("ORA-00900")},
      {QStringLiteral("a failing statement rolls back what is pending"),
       {insert(1), QStringLiteral("commit"), insert(2), insert(1), QStringLiteral("commit")},
       false,
       1,
       QStringLiteral("1"),
       QStringLiteral("ORA-00001")},
      {QStringLiteral("-c without COMMIT"), {insert(1)}, true, 1, QString(), QStringLiteral("sem COMMIT")},
      {QStringLiteral("-c with a block that commits"),
       {QStringLiteral("BEGIN %1; COMMIT; END;").arg(insert(1))},
       true,
       0,
       QStringLiteral("1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Every case starts from an empty, committed company table.
    ASSERT_EQ(Erpdb({QStringLiteral("sql"), path_}, "delete norva_fis.empresa\ncommit\n").exitCode, 0);
    const Outcome outcome =
        c.command ? sql(c.lines.front()) : Erpdb({QStringLiteral("sql"), path_}, c.lines.join('\n').toUtf8());
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, c.output);
    if (c.errorPart.isEmpty()) {
      // Where a case names no error text, standard error must be fully empty.
      EXPECT_EQ(outcome.err, QString());
    } else {
      EXPECT_TRUE(outcome.err.contains(c.errorPart)) << outcome.err.toStdString();
    }
    // A rollback is told exactly when something pending was undone.
    const bool undone = c.exitCode != 0 && !c.errorPart.startsWith(QLatin1String("ORA-00900"));
    EXPECT_EQ(outcome.err.contains(rolledBack), undone) << outcome.err.toStdString();

    const Outcome companies =
        sql(QStringLiteral("select codigo_empresa from norva_fis.empresa order by codigo_empresa"));
    // SkipEmptyParts drops the empty piece after the last line break, and removeFirst drops the
    // CODIGO_EMPRESA header.
    QStringList rows = companies.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At least the header must be there; otherwise the check query itself failed.
    ASSERT_FALSE(rows.isEmpty()) << companies.err.toStdString();
    rows.removeFirst();
    EXPECT_EQ(rows.join(QLatin1Char(' ')), c.companies);
  }
}

// A session that only reads holds no lock between its statements: another program writes
// while it waits for its next line.
TEST_F(ErpdbTest, AReadingSessionLetsOthersWriteWhileItWaits) {
  QProcess reader;
  reader.start(QStringLiteral(ERPDB_PATH), {QStringLiteral("sql"), path_});
  ASSERT_TRUE(reader.waitForStarted());
  reader.write("select count(*) n from norva_fis.empresa\n");
  QByteArray seen;
  while (!seen.contains("N\n0\n") && reader.waitForReadyRead(30000)) seen += reader.readAllStandardOutput();
  ASSERT_EQ(seen, QByteArray("N\n0\n")) << reader.readAllStandardError().toStdString();

  // A separate process inserts and commits while the reader is still open and waiting for input.
  // Its exit code of 0 shows it could write.
  const Outcome writer =
      Erpdb({QStringLiteral("sql"), path_},
            "insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'Nova')\ncommit\n");
  EXPECT_EQ(writer.exitCode, 0) << writer.err.toStdString();

  // The second query of the same reader sees the row the other process committed.
  reader.write("select count(*) n from norva_fis.empresa\n");
  // Closing the input ends the reader. Since it changed nothing, it exits with 0 and no rollback.
  reader.closeWriteChannel();
  ASSERT_TRUE(reader.waitForFinished(30000));
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  EXPECT_EQ(seen + reader.readAllStandardOutput(), QByteArray("N\n0\nN\n1\n"));
}

// Overwrites the first page of `table` and of each of its indexes in the database file
// `path` with bytes no page holds.
void DamageTable(const QString& path, const char* table) {
  sqlite3* db = nullptr;
  // The database is opened read-only only to look up pages; the writes below go through QFile.
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // tbl_name matches both the table and its indexes. rootpage > 0 leaves out schema entries
  // without a b-tree of their own, such as views and triggers.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                               "WHERE tbl_name = ?1 AND rootpage > 0",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
  std::vector<std::pair<qint64, qint64>> pages;  // number, size
  while (sqlite3_step(stmt) == SQLITE_ROW)
    pages.emplace_back(sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1));
  sqlite3_finalize(stmt);
  // The connection is closed before the file is rewritten.
  sqlite3_close(db);
  // A table name with no pages means the damage would do nothing, so the helper stops.
  ASSERT_FALSE(pages.empty()) << table;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  for (const auto& [page, size] : pages) {
    // Pages are numbered from 1, so page p starts at (p - 1) × size. For example, page 3 of
    // 4096-byte pages starts at byte 8192.
    ASSERT_TRUE(file.seek((page - 1) * size));
    // The whole page is overwritten with one repeated byte. The QFile flushes and closes when it
    // leaves scope.
    file.write(QByteArray(size, char(0x5A)));
  }
}

// The engine's own failures (a file no one may write, one that is no database or no ERP
// database, one damaged before or during the run) are named in Portuguese, with the file.
TEST_F(ErpdbTest, FileFailuresAreNamedInPortuguese) {
  // Read-only: by its mode, or, for root, who ignores modes, by its disk.
  const QString readOnlyFolder = dir_.filePath(QStringLiteral("somente-leitura"));
  // A 16m disk is mounted only for root, because root writes past file modes. Anyone else gets an
  // empty folder and a read-only file mode instead.
  files::testing::SmallDisk disk(::geteuid() == 0 ? readOnlyFolder : QString(), "16m");
  QDir().mkpath(readOnlyFolder);
  const QString readOnly = readOnlyFolder + QStringLiteral("/erp.db");
  bool readOnlyMade = QFile::copy(path_, readOnly);
  if (::geteuid() == 0) {
    readOnlyMade = readOnlyMade && disk.RemountReadOnly();
  } else {
    readOnlyMade = readOnlyMade && QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
  }
  // Without a read-only copy, only the read-only cases are left out; the others still run.
  if (!readOnlyMade)
    std::printf(
        "[ SKIPPED  ] sem permissão para montar um disco somente para leitura (root ignora o modo "
        "do arquivo)\n");

  const QString text = dir_.filePath(QStringLiteral("texto.db"));
  QFile textFile(text);
  ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
  // 200 copies of a 31-byte UTF-8 line give a 6200-byte text file.
  textFile.write(QByteArray("isto não é um banco de dados\n").repeated(200));
  textFile.close();

  const QString foreign = dir_.filePath(QStringLiteral("outro-programa.db"));
  sqlite3* db = nullptr;
  // A valid SQLite database from another program, holding one unrelated table.
  ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE nota (texto TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  // The settings the server clock reads, damaged after the schema it opens with.
  const QString damaged = dir_.filePath(QStringLiteral("danificado.db"));
  ASSERT_TRUE(QFile::copy(path_, damaged));
  // The fixture's schema stays readable in this copy, but the settings table the server clock
  // reads is damaged.
  DamageTable(damaged, "SYS$SETTINGS");

  const QByteArray password = "nova-senha\n";
  // The server clock's own query meets the damage after the session has begun.
  const QByteArray clockQuery = "select 1 um from dual\nselect sysdate from dual\n";
  struct Case {
    QString file;
    QStringList arguments;  // the command before the file, and what follows it
    QByteArray input;
    QString code;
    QString advice;
  };
  const auto clock = [](const QString& file) {
    return QStringList{QStringLiteral("set-clock-offset"), file, QStringLiteral("1")};
  };
  const auto role = [](const QString& file) {
    return QStringList{QStringLiteral("set-role-password"), file};
  };
  const auto script = [](const QString& file) { return QStringList{QStringLiteral("sql"), file}; };
  const QString notErp = QStringLiteral("não é um banco de dados do ERP");
  const QString noTables = QStringLiteral("não tem as tabelas do ERP");
  const QString damagedAdvice = QStringLiteral("está danificado. Restaure-o");
  const QString readOnlyAdvice = QStringLiteral("somente para leitura. Dê permissão de gravação");
  // Every damaged or foreign file is tried with set-clock-offset and set-role-password, and the
  // damaged file also with a script. Each case expects an ORA code, the file path and an advice
  // text in standard error.
  std::vector<Case> cases = {
      {text, clock(text), {}, QStringLiteral("ORA-01122"), notErp},
      {text, role(text), password, QStringLiteral("ORA-01122"), notErp},
      {foreign, clock(foreign), {}, QStringLiteral("ORA-01122"), noTables},
      {foreign, role(foreign), password, QStringLiteral("ORA-01122"), noTables},
      {damaged, clock(damaged), {}, QStringLiteral("ORA-01578"), damagedAdvice},
      {damaged, role(damaged), password, QStringLiteral("ORA-01578"), damagedAdvice},
      {damaged, script(damaged), clockQuery, QStringLiteral("ORA-01578"), damagedAdvice},
  };
  if (readOnlyMade) {
    // A block that inserts and commits, so the script needs to write.
    const QByteArray change =
        "BEGIN INSERT INTO NORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A'); COMMIT; END;\n";
    cases.push_back({readOnly, clock(readOnly), {}, QStringLiteral("ORA-16000"), readOnlyAdvice});
    cases.push_back({readOnly, role(readOnly), password, QStringLiteral("ORA-16000"), readOnlyAdvice});
    cases.push_back({readOnly, script(readOnly), change, QStringLiteral("ORA-16000"), readOnlyAdvice});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    const Outcome outcome = Erpdb(c.arguments, c.input);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(c.code)) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(c.file)) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(c.advice)) << outcome.err.toStdString();
    // None of SQLite's English messages may reach standard error.
    for (const char* english : {"readonly", "not a database", "malformed", "no such table", "recursive"})
      EXPECT_FALSE(outcome.err.contains(QLatin1String(english))) << outcome.err.toStdString();
    // Only the damaged script case prints anything before it fails.
    if (c.input == clockQuery) {
      EXPECT_EQ(outcome.out, QStringLiteral("UM\n1\n"));
    }
  }
}

TEST_F(ErpdbTest, HelpDocumentsTheColumnSeparatorAndMisuseExitsWithTwo) {
  const Outcome help = Erpdb({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  // The help names the column separator inside double quotes.
  EXPECT_TRUE(help.out.contains(QStringLiteral("\" | \"")));

  // The misuses: no arguments, sql without a file, --scale without --demo, a word where a scale is
  // due, a word where an offset is due, and a command the program does not have.
  const QStringList misuses[] = {
      {},
      {QStringLiteral("sql")},
      {QStringLiteral("create"), QStringLiteral("--scale"), QStringLiteral("2"),
       dir_.filePath(QStringLiteral("s.db"))},
      {QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("--scale"), QStringLiteral("zero"),
       dir_.filePath(QStringLiteral("s.db"))},
      {QStringLiteral("set-clock-offset"), path_, QStringLiteral("amanhã")},
      {QStringLiteral("apagar"), path_},
  };
  for (const QStringList& arguments : misuses) {
    const Outcome outcome = Erpdb(arguments);
    // Each misuse exits with exactly 2, and its message starts with "erpdb: ".
    EXPECT_EQ(outcome.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("erpdb: "))) << outcome.err.toStdString();
  }
  // Neither refused create leaves s.db behind.
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("s.db"))));
}

}  // namespace
