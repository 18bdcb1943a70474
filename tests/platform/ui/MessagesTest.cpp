// The message service: the recorder, the real boxes' Portuguese texts, the cursor.
#include "platform/ui/Messages.h"
#include "platform/ui/ResourceStrings.h"
#include "platform/ui/Screen.h"
#include "tests/platform/ui/TestMain.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

using namespace ui;

class MessagesTest : public QObject {
  Q_OBJECT

 private slots:
  // scripted is -1 when no answer is queued. The unscripted Yes/No row shows the recorder
  // answering mrYes, and a queued mrNo comes back as given.
  void theRecorderRecordsAndAnswers_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("scripted");
    QTest::addColumn<int>("answer");
    QTest::newRow("warning, OK") << int(mtWarning) << int(mbOK) << -1 << int(mrOk);
    QTest::newRow("confirmation, Yes/No unscripted")
        << int(mtConfirmation) << int(mbYesNo) << -1 << int(mrYes);
    QTest::newRow("confirmation, Yes/No answered No")
        << int(mtConfirmation) << int(mbYesNo) << int(mrNo) << int(mrNo);
  }

  // Whatever the answer, the recorder keeps one entry holding the exact text, type and buttons
  // passed to MessageDlg.
  void theRecorderRecordsAndAnswers() {
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(int, scripted);
    QFETCH(int, answer);
    MessageRecorder recorder;
    if (scripted >= 0) recorder.Answer(scripted);
    QCOMPARE(MessageDlg("Atenção! Texto.", TMsgDlgType(type), TMsgDlgButtons(buttons)), answer);
    QCOMPARE(recorder.Count(), 1);
    QCOMPARE(recorder.Last().text, QString("Atenção! Texto."));
    QCOMPARE(int(recorder.Last().type), type);
    QCOMPARE(int(recorder.Last().buttons), buttons);
  }

  // Recorders nest like a stack. While inner lives it takes the message, and its destruction gives
  // ShowMessage back to outer. Outer's count of 1 proves it never saw dentro, and the message it
  // does see is recorded as mtCustom.
  void aRecorderPutsThePreviousPresenterBack() {
    MessageRecorder outer;
    {
      MessageRecorder inner;
      ShowMessage("dentro");
      QCOMPARE(inner.Count(), 1);
    }
    ShowMessage("fora");
    QCOMPARE(outer.Count(), 1);
    QCOMPARE(outer.Last().type, mtCustom);
    QCOMPARE(outer.Last().text, QString("fora"));
  }

  void captionsAndButtonsArePortuguese_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("warning") << int(mtWarning) << "Aviso";
    QTest::newRow("error") << int(mtError) << "Erro";
    QTest::newRow("information") << int(mtInformation) << "Informação";
    QTest::newRow("confirmation") << int(mtConfirmation) << "Confirmação";
  }

  // The caption depends on the type, while the button texts are the same for every row.
  void captionsAndButtonsArePortuguese() {
    QFETCH(int, type);
    QFETCH(QString, caption);
    QCOMPARE(Messages::Caption(TMsgDlgType(type)), caption);
    QCOMPARE(Messages::ButtonText(mbOK), QString("OK"));
    QCOMPARE(Messages::ButtonText(mbYes), QString("Sim"));
    QCOMPARE(Messages::ButtonText(mbNo), QString("Não"));
  }

  // With no recorder, MessageDlg shows a real QMessageBox, and WhenModal clicks its Não button
  // from the event loop. The watchdog, which closes any box still open after its default five
  // seconds, must not have fired.
  void theRealBoxShowsTheTextsAndReturnsTheChoice() {
    uitest::ModalWatchdog watchdog;
    QString title;
    QStringList buttons;
    uitest::WhenModal([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      QVERIFY(box);
      title = box->windowTitle();
      QAbstractButton* no = nullptr;
      for (QAbstractButton* button : box->buttons()) {
        buttons << button->text();
        if (button->text() == "Não") no = button;
      }
      no->click();
    });
    QCOMPARE(MessageDlg("Confirma?", mtConfirmation, mbYesNo), int(mrNo));
    QCOMPARE(title, QString("Confirmação"));
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Não", "Sim"}));
    QVERIFY(!watchdog.Fired());
  }

  // Escape on a Yes/No box answers mrNo, the same as its cancel button.
  void closingTheRealBoxAnswersAsItsCancelButton() {
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
    QCOMPARE(MessageDlg("Confirma?", mtConfirmation, mbYesNo), int(mrNo));
  }

  // Nested guards. The inner guard is told to restore crDefault, so after it ends the screen
  // cursor is crDefault and no override cursor remains, even while the outer guard is alive. The
  // outer guard's own exit still leaves crDefault.
  void theCursorGuardPutsTheCursorBack() {
    QCOMPARE(Screen().Cursor(), crDefault);
    {
      CursorGuard wait(crSQLWait);
      QCOMPARE(Screen().Cursor(), crSQLWait);
      // crSQLWait maps to Qt's busy cursor, and crHourGlass to the wait cursor.
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
      {
        CursorGuard hourglass(crHourGlass, crDefault);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      }
      QCOMPARE(Screen().Cursor(), crDefault);
      QVERIFY(!QGuiApplication::overrideCursor());
    }
    QCOMPARE(Screen().Cursor(), crDefault);
  }
};

ERP_QT_TEST(MessagesTest);

#include "MessagesTest.moc"
