// erpdb end to end: the built program, run as a user would.
#include "platform/sys/DateTime.h"
#include "tests/platform/files/SmallDisk.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <csignal>
#include <cstdio>

namespace {

struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

Outcome Erpdb(const QStringList& arguments, const QByteArray& input = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              int waitMs = 120000) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(ERPDB_PATH), arguments);
  EXPECT_TRUE(process.waitForStarted());
  process.write(input);
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(waitMs)) << "erpdb did not end: " << arguments.join(' ').toStdString();
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment WithoutRolePassword() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("NORVA_ROLE_PASSWORD"));
  return environment;
}

class ErpdbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("erp.db"));
    const Outcome created = Erpdb({QStringLiteral("create"), path_}, {}, WithoutRolePassword());
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
  }

  Outcome sql(const QString& statement) {
    return Erpdb({QStringLiteral("sql"), path_, QStringLiteral("-c"), statement});
  }

  QTemporaryDir dir_;
  QString path_;
};

TEST_F(ErpdbTest, QueryWithoutRowsPrintsItsHeader) {
  const Outcome outcome =
      sql(QStringLiteral("select codigo_empresa, razao_social nome from norva_fis.empresa;"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out, QStringLiteral("CODIGO_EMPRESA | NOME\n"));
}

TEST_F(ErpdbTest, FailingStatementPrintsItsOracleErrorAndExitsNonZero) {
  const Outcome outcome = sql(QStringLiteral("select * from norva.nao_existe"));
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.out.isEmpty());
  EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("ORA-00942"))) << outcome.err.toStdString();
}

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

  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  Outcome outcome = Erpdb(create);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_FALSE(QFile::exists(other));

  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  outcome = Erpdb(create);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  const QStringList setRole = {QStringLiteral("sql"), other, QStringLiteral("-c"),
                               QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"arquivo-secreto\"")};
  EXPECT_EQ(Erpdb(setRole).exitCode, 0);

  // Created without a password: the role exists, but nobody knows its password until set.
  const QStringList setRoleOnFirst = {QStringLiteral("sql"), path_, QStringLiteral("-c"),
                                      QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY \"pela-entrada\"")};
  outcome = Erpdb(setRoleOnFirst);
  EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("ORA-01979"))) << outcome.err.toStdString();
  EXPECT_EQ(Erpdb({QStringLiteral("set-role-password"), path_}, "pela-entrada\n").exitCode, 0);
  EXPECT_EQ(Erpdb(setRoleOnFirst).exitCode, 0);
}

TEST_F(ErpdbTest, ClockOffsetMovesSysdate) {
  EXPECT_EQ(Erpdb({QStringLiteral("set-clock-offset"), path_, QStringLiteral("-1,5")}).exitCode, 0);
  const double expectedMinutes = (sys::Now() - 1.5) * 1440;
  // A date minus the zero day is a number of days, as Oracle has it (a date times a number is not).
  const Outcome outcome = sql(QStringLiteral(
      "select trunc((sysdate - to_date('30/12/1899','dd/mm/yyyy')) * 1440) minutos from dual"));
  ASSERT_TRUE(outcome.out.startsWith(QStringLiteral("MINUTOS\n"))) << outcome.err.toStdString();
  EXPECT_NEAR(outcome.out.split(QLatin1Char('\n')).at(1).toDouble(), expectedMinutes, 2.0);
}

TEST_F(ErpdbTest, DemoDatabaseHoldsTheCompanyGroup) {
  const QString demo = dir_.filePath(QStringLiteral("demo.db"));
  const Outcome created = Erpdb({QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("--seed"),
                                 QStringLiteral("7"), demo});
  ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
  const Outcome outcome = Erpdb({QStringLiteral("sql"), demo, QStringLiteral("-c"),
                                 QStringLiteral("select case when count(*) > 1 then 1 else 0 end grupo "
                                                "from norva_fis.empresa")});
  EXPECT_EQ(outcome.out, QStringLiteral("GRUPO\n1\n")) << outcome.err.toStdString();
}

TEST_F(ErpdbTest, AnInterruptedDemoCreationLeavesNothingBehind) {
  const QDir folder(dir_.path());
  const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const QString demo = dir_.filePath(QStringLiteral("demo.db"));
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    QProcess process;
    process.start(QStringLiteral(ERPDB_PATH), {QStringLiteral("create"), QStringLiteral("--demo"),
                                               QStringLiteral("--scale"), QStringLiteral("40"), demo});
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(1500);  // the schema is written; the demo rows are on their way
    ASSERT_EQ(process.state(), QProcess::Running) << "the creation ended before it could be interrupted";
    ::kill(pid_t(process.processId()), signalNumber);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  }
  // Nothing blocks the next attempt.
  const Outcome created = Erpdb({QStringLiteral("create"), QStringLiteral("--demo"), demo});
  EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
}

TEST_F(ErpdbTest, AFullDiskFailsTheCreationAndLeavesNothingBehind) {
  for (const bool smallDisk : {true, false}) {
    SCOPED_TRACE(smallDisk ? "a small disk filled up" : "every write fails with ENOSPC");
    const QString folder = dir_.filePath(smallDisk ? QStringLiteral("pequeno") : QStringLiteral("cheio"));
    files::testing::SmallDisk disk(smallDisk ? folder : QString());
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
      environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FULL_DISK_SHIM));
      environment.insert(QStringLiteral("ERP_FULL_DISK"), QStringLiteral("demo.db"));
    }
    const QString demo = folder + QStringLiteral("/demo.db");
    const Outcome created =
        Erpdb({QStringLiteral("create"), QStringLiteral("--demo"), demo}, {}, environment);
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
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("grande.db"))));
  EXPECT_EQ(sql(QStringLiteral("select count(*) n from norva.dual where sysdate between trunc(sysdate) and "
                               "trunc(sysdate) + 1"))
                .out,
            QStringLiteral("N\n1\n"))
      << "the clock is as it was";
}

TEST_F(ErpdbTest, ARolePasswordOracleCannotTakeIsRefused) {
  const QByteArray refused[] = {QByteArray("\n"), QByteArray("   \n"), QByteArray("com\"aspas\n"),
                                QByteArray("com\0nulo\n", 10)};
  for (const QByteArray& input : refused) {
    const Outcome outcome = Erpdb({QStringLiteral("set-role-password"), path_}, input);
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
  const Outcome outcome = Erpdb({QStringLiteral("set-role-password"), path_}, QByteArray(1024 * 1024, 'a'));
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("passa de 65536 bytes"))) << outcome.err.toStdString();
}

// Files SQLite opens but that hold no ERP database are named as such.
TEST_F(ErpdbTest, AFileWithoutTheSchemaIsNamed) {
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
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString target = dir_.filePath(QStringLiteral("novo.db"));
  const Outcome outcome =
      Erpdb({QStringLiteral("create"), QStringLiteral("--role-password-file"), fifo, target}, {},
            QProcessEnvironment::systemEnvironment(), 20000);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("não é um arquivo comum"))) << outcome.err.toStdString();
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ErpdbTest, APathIsTakenAsTheFileSystemsBytes) {
  // A Latin-1 byte from the shell: the file created is the one named, not a UTF-8 lookalike.
  QProcess shell;
  shell.setWorkingDirectory(dir_.path());
  shell.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"),
               QStringLiteral("\"$0\" create \"$(printf 'caf\\351.db')\" && \"$0\" sql "
                              "\"$(printf 'caf\\351.db')\" -c 'select 1 um from dual'"),
               QStringLiteral(ERPDB_PATH)});
  ASSERT_TRUE(shell.waitForFinished(60000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  const QByteArray folder = QFile::encodeName(dir_.path());
  EXPECT_EQ(::access((folder + "/caf\xe9.db").constData(), F_OK), 0);
  EXPECT_NE(::access((folder + "/caf\xc3\xa9.db").constData(), F_OK), 0);
  EXPECT_NE(::access((folder + "/caf\xef\xbf\xbd.db").constData(), F_OK), 0);
}

TEST_F(ErpdbTest, HelpDocumentsTheColumnSeparatorAndMisuseExitsWithTwo) {
  const Outcome help = Erpdb({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("\" | \"")));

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
    EXPECT_EQ(outcome.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("erpdb: "))) << outcome.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("s.db"))));
}

}  // namespace
