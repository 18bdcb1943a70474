// The README's dre commands, read from README.md as they stand, run as written on a fresh
// demo database created by a user the demo does not know: only the database and the
// outputs go to a folder of the test's own.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Not one of the demo's own users: what a new person's login, or root, is to the demo.
constexpr char kNewUser[] = "contadora_nova";

QProcessEnvironment NewUsersEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("USER"), QLatin1String(kNewUser));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.remove(QStringLiteral("NORVA_ROLE_PASSWORD"));
  return environment;
}

// Splits a command line as the shell does for these commands: blanks between words,
// quotes around a word with blanks, a word starting with '#' starts a comment.
QStringList Words(const QString& line) {
  QStringList words;
  QString word;
  bool inWord = false;
  QChar quote;
  for (const QChar c : line) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        word += c;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
      inWord = true;
    } else if (c.isSpace()) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else if (c == u'#' && !inWord) {
      break;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words << word;
  return words;
}

// The command lines of the README's ```sh blocks that start with build/bin/dre, each with
// its backslash continuations joined.
QList<QStringList> ReadmeDreCommands(const QString& readme) {
  QList<QStringList> commands;
  const QStringList lines = readme.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].trimmed() != QLatin1String("```sh")) continue;
    QStringList block;
    for (++i; i < lines.size() && lines[i].trimmed() != QLatin1String("```"); ++i) block << lines[i];
    if (block.isEmpty() || !block.front().startsWith(QLatin1String("build/bin/dre"))) continue;
    QString command;
    for (const QString& line : block) {
      QString text = line.trimmed();
      const bool continued = text.endsWith(QLatin1Char('\\'));
      if (continued) text.chop(1);
      command += text + QLatin1Char(' ');
      if (continued) continue;
      if (command.trimmed().startsWith(QLatin1String("build/bin/dre"))) commands << Words(command);
      command.clear();
    }
    if (command.trimmed().startsWith(QLatin1String("build/bin/dre"))) commands << Words(command);
  }
  return commands;
}

class ReadmeDreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    ASSERT_TRUE(folder_->isValid());
    QProcess erpdb;
    erpdb.setProcessEnvironment(NewUsersEnvironment());
    erpdb.start(QStringLiteral(ERPDB_PROGRAM), {QStringLiteral("create"), QStringLiteral("--demo"),
                                                QStringLiteral("--scale"), QStringLiteral("1"), Database()});
    ASSERT_TRUE(erpdb.waitForFinished(300000));
    ASSERT_EQ(erpdb.exitCode(), 0) << erpdb.readAllStandardError().toStdString();
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  static QString Database() { return folder_->filePath(QStringLiteral("erp.db")); }
  static QString Folder() { return folder_->path(); }

  static QTemporaryDir* folder_;
};

QTemporaryDir* ReadmeDreTest::folder_ = nullptr;

TEST_F(ReadmeDreTest, EveryDreCommandOfTheReadmeRunsAsWritten) {
  QFile file(QStringLiteral(SOURCE_DIR "/README.md"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QStringList> commands = ReadmeDreCommands(QString::fromUtf8(file.readAll()));
  ASSERT_FALSE(commands.isEmpty()) << "README.md has no ```sh block starting with build/bin/dre";

  const QStringList outputOptions{"--pdf", "--json", "--xlsx"};
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
    // The database and the outputs go to the test's folder; everything else stays as
    // written. An options file is read from the repository, as from its root.
    QStringList args = command.mid(1);
    QStringList outputs;
    bool databaseGiven = false;
    bool optionsGiven = false;
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == QLatin1String("--database")) {
        args[++i] = Database();
        databaseGiven = true;
      } else if (outputOptions.contains(args[i])) {
        args[i + 1] = QDir(Folder()).filePath(QFileInfo(args[i + 1]).fileName());
        outputs << args[++i];
      } else if (args[i] == QLatin1String("--options")) {
        const QString options = QDir(QStringLiteral(SOURCE_DIR)).filePath(args[i + 1]);
        ASSERT_TRUE(QFileInfo(options).isFile())
            << "the README's options file " << args[i + 1].toStdString() << " is not in the repository";
        args[++i] = options;
        optionsGiven = true;
      }
    }
    // The file's database, for a command that takes it from an options file: an option
    // given after --options replaces the file's.
    if (!databaseGiven && optionsGiven) args << QStringLiteral("--database") << Database();
    for (const QString& output : outputs) QFile::remove(output);

    QProcess dre;
    dre.setProcessEnvironment(NewUsersEnvironment());
    // Outputs an options file names relative to the working folder land there too.
    dre.setWorkingDirectory(Folder());
    dre.start(QStringLiteral(DRE_PROGRAM), args);
    dre.closeWriteChannel();
    ASSERT_TRUE(dre.waitForFinished(300000));
    EXPECT_EQ(dre.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dre.exitCode(), 0) << dre.readAllStandardError().toStdString();
    for (const QString& output : outputs)
      EXPECT_GT(QFileInfo(output).size(), 0) << output.toStdString() << " was not written";
  }
}

}  // namespace
