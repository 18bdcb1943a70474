// The desktop opener asks the desktop's database of programs (xdg-mime, here a script
// found first on PATH) in a process of its own: it returns at once, and the file is
// opened, or the failure told, when the answer comes.
#include "forms/DesktopOpener.h"
#include "tests/platform/ui/TestMain.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

// Receives the files the desktop is asked to open, in place of a real program.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QStringList files;
 signals:
  void opened();
 public slots:
  void open(const QUrl& url) {
    files << url.toLocalFile();
    emit opened();
  }
};

// PATH for the test, restored afterwards: the folder first, then the system's programs
// unless the folder is to be the only place to look.
class PathFirst {
 public:
  PathFirst(const QString& folder, bool alone) : previous_(qgetenv("PATH")) {
    qputenv("PATH", folder.toLocal8Bit() + (alone ? "" : ":/usr/bin:/bin"));
  }
  ~PathFirst() { qputenv("PATH", previous_); }
  PathFirst(const PathFirst&) = delete;
  PathFirst& operator=(const PathFirst&) = delete;

 private:
  QByteArray previous_;
};

}  // namespace

class DesktopOpenerTest : public QObject {
  Q_OBJECT

 private slots:
  void theAnswerDecidesBetweenOpeningAndTheWarning_data() {
    QTest::addColumn<QString>("script");  // the body of xdg-mime; empty: there is none
    QTest::addColumn<bool>("opened");
    QTest::newRow("a program for the type") << "echo libreoffice-calc.desktop" << true;
    QTest::newRow("no program for the type") << "echo" << false;
    QTest::newRow("the query fails: taken to have one") << "exit 3" << true;
    QTest::newRow("no database to ask") << "" << true;
  }
  void theAnswerDecidesBetweenOpeningAndTheWarning() {
    QFETCH(QString, script);
    QFETCH(bool, opened);
    const QTemporaryDir folder;
    // The desktop answers only once the test lets it: the opener must return before.
    const QString release = folder.filePath("release");
    if (!script.isEmpty()) {
      writeScript(folder.filePath("xdg-mime"),
                  QStringLiteral("while [ ! -e '%1' ]; do sleep 0.01; done\n%2\n").arg(release, script));
    }
    const PathFirst path(folder.path(), script.isEmpty());
    OpenedFiles files;
    QObject window;
    int warnings = 0;
    const QString file = folder.filePath("dre.xlsx");
    forms::OpenWithDefaultProgram(file, window, [&warnings] { ++warnings; });
    if (!script.isEmpty()) {
      QCoreApplication::processEvents();
      QVERIFY(files.files.isEmpty() && warnings == 0);
      QFile(release).open(QIODevice::WriteOnly);
    }
    QTRY_VERIFY(!files.files.isEmpty() || warnings > 0);
    QCOMPARE(files.files, opened ? QStringList{file} : QStringList{});
    QCOMPARE(warnings, opened ? 0 : 1);
  }

  // A window closed before the desktop answers: the question goes with it, and nothing
  // is opened or told afterwards.
  void aWindowClosedBeforeTheAnswerDropsTheQuestion() {
    const QTemporaryDir folder;
    const QString asked = folder.filePath("asked");
    writeScript(folder.filePath("xdg-mime"),
                QStringLiteral("touch '%1'\nwhile :; do sleep 0.01; done\n").arg(asked));
    const PathFirst path(folder.path(), false);
    OpenedFiles files;
    int warnings = 0;
    {
      QObject window;
      forms::OpenWithDefaultProgram(folder.filePath("dre.xlsx"), window, [&warnings] { ++warnings; });
      QTRY_VERIFY(QFile::exists(asked));
    }
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    QVERIFY(files.files.isEmpty());
    QCOMPARE(warnings, 0);
  }

  // An installed opener answers at once, before the call returns.
  void anInstalledOpenerAnswersAtOnce() {
    const forms::FileOpener previous = forms::InstallFileOpener([](const QString&) { return false; });
    QObject window;
    int warnings = 0;
    forms::OpenWithDefaultProgram(QStringLiteral("/tmp/x.xlsx"), window, [&warnings] { ++warnings; });
    forms::InstallFileOpener(previous);
    QCOMPARE(warnings, 1);
  }

 private:
  static void writeScript(const QString& name, const QString& body) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body).toUtf8());
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
};

ERP_QT_TEST(DesktopOpenerTest);
#include "DesktopOpenerTest.moc"
