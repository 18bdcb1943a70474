// Focus events and the key route: OnExit / OnEnter when the focus moves, OnKeyDown and
// OnKeyPress with the window's key preview, popup menu shortcuts.
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "tests/platform/ui/TestForms.h"
#include "tests/platform/ui/TestMain.h"

#include <QTest>

using namespace ui;
using uitest::DerivedForm;

class FocusAndKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  // Set in init and cleared in cleanup. Every test starts with this window shown and the focus in
  // Edt_Codigo.
  DerivedForm* form_ = nullptr;

  // Counts the Edt_CodigoExit entries in the window's log, which records each time Edt_Codigo's
  // exit handler runs.
  int exits() const { return static_cast<int>(form_->log.count("Edt_CodigoExit")); }

 private slots:
  // The focus starts in Edt_Codigo. The log is cleared after that, so the events from reaching
  // this state do not count.
  void init() {
    app_ = std::make_unique<TApplication>();
    form_ = app_->CreateForm<DerivedForm>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->Edt_Codigo->SetFocus();
    QVERIFY(form_->Edt_Codigo->Focused());
    form_->log.clear();
  }

  void cleanup() {
    app_.reset();
    form_ = nullptr;
  }

  // Each value of how picks one way of moving the focus away from Edt_Codigo in the switch below.
  void onExitRunsWhenTheFocusLeaves_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("another control takes it from code") << 0;
    QTest::newRow("Tab") << 1;
    QTest::newRow("a mouse click on another control") << 2;
    QTest::newRow("the window's active control is cleared") << 3;
    QTest::newRow("Enter moves on (key preview)") << 4;
  }

  void onExitRunsWhenTheFocusLeaves() {
    QFETCH(int, how);
    int entered = 0;
    form_->Edt_Nome->OnEnter = [&](TObject*) { ++entered; };
    switch (how) {
      case 0:
        form_->Edt_Nome->SetFocus();
        break;
      case 1:
        QTest::keyClick(form_->Edt_Codigo, Qt::Key_Tab);
        break;
      case 2:
        QTest::mouseClick(form_->Edt_Nome, Qt::LeftButton);
        break;
      case 3:
        // Clearing the active control still runs Edt_Codigo's exit, but nothing is entered, so
        // ActiveControl becomes null and OnEnter stays at 0.
        form_->SetActiveControl(nullptr);
        break;
      case 4:
        // With the window's key preview, Enter moves to the next control the same way Tab does.
        QTest::keyClick(form_->Edt_Codigo, Qt::Key_Return);
        break;
    }
    QCOMPARE(exits(), 1);
    QCOMPARE(entered, how == 3 ? 0 : 1);
    QCOMPARE(form_->ActiveControl(), how == 3 ? nullptr : static_cast<TControl*>(form_->Edt_Nome));
  }

  // The exit handler shows a message, puts the focus back and calls Abort. The move to Edt_Nome is
  // cancelled, so its OnEnter never runs. MessageRecorder counts the message dialog.
  void onExitMayTakeTheFocusBack() {
    MessageRecorder recorder;
    int entered = 0;
    form_->Edt_Nome->OnEnter = [&](TObject*) { ++entered; };
    form_->onCodigoExit = [this] {
      MessageDlg("Código inválido!", mtWarning, mbOK);
      form_->Edt_Codigo->SetFocus();
      Abort();
    };
    QTest::keyClick(form_->Edt_Codigo, Qt::Key_Tab);
    QCOMPARE(exits(), 1);
    QCOMPARE(recorder.Count(), 1);
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->Edt_Codigo));
    QCOMPARE(entered, 0);
  }

  // Clicking a speed button runs its click handler without taking the focus, so Edt_Codigo gets no
  // exit.
  void aSpeedButtonLeavesTheFocusWhereItIs() {
    QTest::mouseClick(form_->B_Visualiza, Qt::LeftButton);
    QVERIFY(form_->log.contains("Derived.B_VisualizaClick:B_Visualiza"));
    QCOMPARE(exits(), 0);
    QVERIFY(form_->Edt_Codigo->Focused());
  }

  // SetFocus throws EInvalidOperation for a disabled control, and again for a hidden one once it
  // is enabled.
  void focusingAHiddenOrDisabledControlFails() {
    form_->Edt_Nome->SetEnabled(false);
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form_->Edt_Nome->SetFocus());
    form_->Edt_Nome->SetEnabled(true);
    form_->Edt_Nome->Hide();
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form_->Edt_Nome->SetFocus());
  }

  // Each expected entry is "KeyDown:key:shift". The shift state is a bit set: Shift gives 1 and
  // Ctrl gives 4. Return and keypad Enter both arrive as 13.
  void onKeyDownGetsTheVirtualKey_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "KeyDown:114:0";
    QTest::newRow("Shift+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "KeyDown:114:1";
    QTest::newRow("Ctrl+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier) << "KeyDown:114:4";
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "KeyDown:13:0";
    // The keypad modifier does not change the key code, so keypad Enter logs the same entry as
    // Return.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "KeyDown:13:0";
    QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "KeyDown:65:0";
  }

  void onKeyDownGetsTheVirtualKey() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QTest::keyClick(form_->Edt_Codigo, Qt::Key(qtKey), Qt::KeyboardModifiers(modifiers));
    // Shift and Ctrl come first as keys of their own (16, 17), as they are pressed first.
    QVERIFY2(form_->log.contains(expected), qPrintable(form_->log.join(' ')));
    // F3 clicks the search button from the handler, whatever the shift state.
    QCOMPARE(form_->log.contains("Derived.B_VisualizaClick:B_Visualiza"), qtKey == Qt::Key_F3);
  }

  // In an edit, Enter moves on to Edt_Nome. In the memo MLista, Enter adds a line instead, so
  // "10", Enter, "20" gives two lines and the focus stays.
  void enterMovesOnButAddsALineInAMemo() {
    QTest::keyClick(form_->Edt_Codigo, Qt::Key_Return);
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->Edt_Nome));
    form_->MLista->SetFocus();
    QTest::keyClicks(form_->MLista, "10");
    QTest::keyClick(form_->MLista, Qt::Key_Return);
    QTest::keyClicks(form_->MLista, "20");
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(form_->MLista));
    QCOMPARE(form_->MLista->Lines().ToStringList(), QStringList({"10", "20"}));
  }

  // Setting key to QChar(0) drops the character, and every other character is upper-cased. "abxc"
  // therefore becomes "ABC".
  void onKeyPressMayChangeTheTypedCharacter() {
    form_->Edt_Nome->SetFocus();
    form_->Edt_Nome->OnKeyPress = [](TObject*, QChar& key) {
      if (key == QLatin1Char('x')) key = QChar(0);
      key = key.toUpper();
    };
    QTest::keyClicks(form_->Edt_Nome, "abxc");
    QCOMPARE(form_->Edt_Nome->Text(), QString("ABC"));
  }

  void aPopupShortcutActsWhileTheWindowIsActive() {
    // Esc: the window's popup item "Sair1" clicks B_Sair, which closes (hides) the window.
    QTest::keyClick(form_->Edt_Nome, Qt::Key_Escape);
    QVERIFY(!form_->isVisible());
  }

  // With Sair1 disabled, Esc does not reach B_Sair, and the window stays visible.
  void aDisabledItemsShortcutDoesNothing() {
    auto* item = qobject_cast<TMenuItem*>(form_->FindComponent("Sair1"));
    QVERIFY(item);
    item->SetEnabled(false);
    QTest::keyClick(form_->Edt_Nome, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
  }

  // The focused control's popup gets the shortcut before the window's. Esc in Edt_Nome runs
  // "Localizar" and the window stays visible. Once the focus is in Edt_Codigo, Esc falls through
  // to Sair1 and the window hides.
  void theFocusedControlsPopupComesBeforeTheWindows() {
    TPopupMenu menu(form_);
    int searched = 0;
    menu.Add("Localizar", TextToShortCut("Esc"), [&](TObject*) { ++searched; });
    form_->Edt_Nome->SetPopupMenu(&menu);
    form_->Edt_Nome->SetFocus();
    QTest::keyClick(form_->Edt_Nome, Qt::Key_Escape);
    QCOMPARE(searched, 1);
    QVERIFY(form_->isVisible());
    form_->Edt_Codigo->SetFocus();
    QTest::keyClick(form_->Edt_Codigo, Qt::Key_Escape);
    QCOMPARE(searched, 1);
    QVERIFY(!form_->isVisible());
    // The menu lives in this function's frame, so the edit is detached from it before the menu is
    // destroyed.
    form_->Edt_Nome->SetPopupMenu(nullptr);
  }

  // Each row pairs a text with its shortcut value: modifiers are or-ed into the key, as in scCtrl
  // | 'L'. An empty text pairs with 0.
  void shortCutTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shortCut");
    QTest::newRow("F3") << "F3" << int(VK_F3);
    QTest::newRow("Esc") << "Esc" << int(VK_ESCAPE);
    QTest::newRow("Enter") << "Enter" << int(VK_RETURN);
    QTest::newRow("Ctrl+L") << "Ctrl+L" << int(scCtrl | 'L');
    QTest::newRow("Shift+Del") << "Shift+Del" << int(scShift | VK_DELETE);
    QTest::newRow("none") << "" << 0;
  }

  void shortCutTexts() {
    QFETCH(QString, text);
    QFETCH(int, shortCut);
    QCOMPARE(int(TextToShortCut(text)), shortCut);
    // Checking both directions makes each text the one form that ShortCutToText gives back.
    QCOMPARE(ShortCutToText(TShortCut(shortCut)), text);
  }

  void anUnknownShortCutIsAnError() {
    // A modifier name the parser does not know throws EFormDescriptionError.
    QVERIFY_THROWS_EXCEPTION(EFormDescriptionError, TextToShortCut("Hyper+Q"));
  }
};

ERP_QT_TEST(FocusAndKeysTest);

#include "FocusAndKeysTest.moc"
