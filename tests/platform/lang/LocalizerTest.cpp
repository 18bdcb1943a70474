// The localizer of the controls' built-in texts and its translation file.
#include "platform/lang/Localizer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ResourceStrings.h"
#include "tests/platform/ui/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using lang::ELocalizerError;
using lang::TcxLocalizer;
using ui::ResourceStrings;

// Every test writes its INI file to the same path in a temporary directory, so each write replaces
// the last.
class LocalizerTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Truncate drops any earlier, longer content; qFatal stops the whole run when the file cannot be
  // opened.
  QString write(const QByteArray& content) {
    const QString path = dir_.filePath("traducaodevexpress.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      qFatal("não foi possível escrever %s", qPrintable(path));
    file.write(content);
    return path;
  }

  // Reads the date editor's "Today" text through ResourceStrings, where an active localizer puts
  // its translation.
  static QString today() { return ResourceStrings::Get(ui::texts::DateEditToday); }

 private slots:
  // Resets the resource strings even when a test fails before its localizer restores them.
  void cleanup() { ResourceStrings::ResetAll(); }

  void theSecondLanguageOfTheFileReplacesTheBuiltInTexts() {
    // The file starts with a UTF-8 byte order mark and a ';' comment, names its section
    // "[español]" in lower case while Name1 is "Español", and puts spaces around '=': the test
    // still expects "Hoy", so all of these are accepted.
    const QString path = write(
        "\xEF\xBB\xBF; textos dos controles\n"
        "[Languages]\n"
        "Count=2\n"
        "Name0=Português\n"
        "Name1=Español\n"
        "\n"
        "[español]\n"
        "DateEdit.Today = Hoy\n"
        "DateEdit.Clear=Borrar\n"
        "Dialog.Yes=Sí\n");
    {
      // The block makes the localizer go out of scope, so the test can check what its destructor
      // restores.
      TcxLocalizer localizer;
      localizer.LoadFromFile(path);
      QCOMPARE(localizer.LanguageCount(), 2);
      QCOMPARE(localizer.LanguageName(1), QString("Español"));
      // Index 1 is the second name in [Languages]; the language is chosen before activating.
      localizer.SetLanguage(1);
      localizer.SetActive(true);
      QCOMPARE(today(), QString("Hoy"));
      QCOMPARE(ui::Messages::ButtonText(ui::mbYes), QString("Sí"));
      // Keys the language does not list keep the built-in text.
      QCOMPARE(ui::Messages::ButtonText(ui::mbNo), QString("Não"));
      // The first language has no section: built-in texts.
      localizer.SetLanguage(0);
      // Switching to language 0 while active takes effect at once and brings the built-in text
      // back.
      QCOMPARE(today(), QString("Hoje"));
      localizer.SetLanguage(1);
      // Deactivating restores built-in texts; activating again means the destructor runs on an
      // active localizer.
      localizer.SetActive(false);
      QCOMPARE(today(), QString("Hoje"));
      localizer.SetActive(true);
    }
    // A localizer that goes puts the built-in texts back.
    QCOMPARE(today(), QString("Hoje"));
  }

  // With Count=1, index 1 is past the end and is clamped to 0, the last valid index.
  void anIndexBeyondTheFilesLanguagesIsClamped() {
    const QString path = write("[Languages]\nCount=1\nName0=English\n[English]\nDateEdit.Today=Today\n");
    TcxLocalizer localizer;
    localizer.LoadFromFile(path);
    localizer.SetLanguage(1);
    QCOMPARE(localizer.Language(), 0);
    localizer.SetActive(true);
    QCOMPARE(today(), QString("Today"));
  }

  // With no languages the index becomes -1, and activating then changes no text.
  void aFileWithoutLanguagesActivatesNothing() {
    const QString path = write("[Languages]\nCount=0\n");
    TcxLocalizer localizer;
    localizer.LoadFromFile(path);
    localizer.SetLanguage(1);
    QCOMPARE(localizer.Language(), -1);
    localizer.SetActive(true);
    QCOMPARE(today(), QString("Hoje"));
  }

  // The error names the missing file, and the localizer keeps zero languages and built-in texts.
  void aMissingFileIsAnErrorThatChangesNothing() {
    TcxLocalizer localizer;
    try {
      localizer.LoadFromFile(dir_.filePath("nao-existe.ini"));
      QFAIL("sem erro");
    } catch (const ELocalizerError& error) {
      QVERIFY(QString::fromStdString(error.what()).contains("nao-existe.ini"));
    }
    QCOMPARE(localizer.LanguageCount(), 0);
    localizer.SetActive(true);
    QCOMPARE(today(), QString("Hoje"));
  }

  // Each row breaks one rule: a [Languages] section with a numeric Count is required, every index
  // below Count needs a Name, every line must be a section or key=value entry, and entries must
  // come after a section header.
  void aFileThatBreaksTheLayoutIsAnError_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no [Languages]") << QByteArray("[English]\nDateEdit.Today=Today\n");
    QTest::newRow("no Count") << QByteArray("[Languages]\nName0=English\n");
    QTest::newRow("Count is not a number") << QByteArray("[Languages]\nCount=dois\n");
    QTest::newRow("a language without a name") << QByteArray("[Languages]\nCount=2\nName0=English\n");
    QTest::newRow("a line that is not an entry") << QByteArray("[Languages]\nCount=1\nName0=English\nlixo\n");
    QTest::newRow("an entry before any section") << QByteArray("Count=1\n[Languages]\n");
  }

  void aFileThatBreaksTheLayoutIsAnError() {
    QFETCH(QByteArray, content);
    TcxLocalizer localizer;
    QVERIFY_THROWS_EXCEPTION(ELocalizerError, localizer.LoadFromFile(write(content)));
  }
};

ERP_QT_TEST(LocalizerTest);

#include "LocalizerTest.moc"
