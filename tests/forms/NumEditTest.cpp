// TNumEdit: the value read from and written to its text, the key filter with real key
// events, focus entry and exit with the range check, the mouse selection, the unfocused
// look and the description properties.
#include "forms/NumEdit.h"
#include "forms/NumEditText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/TestMain.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace ui;

namespace {

// A window with the number box and an edit to move the focus to.
class NumEditForm : public TForm {
  Q_OBJECT
 public:
  // An empty description leaves the form built only by CreateComponents.
  explicit NumEditForm(const QString& description = {}) {
    RegisterNumEdit();
    if (!description.isEmpty()) AddDescription(description);
  }

  TNumEdit* NumEdit1 = nullptr;
  TEdit* Edt_Outro = nullptr;

 protected:
  // NumEdit1 is reused when a component by that name already exists, and created only otherwise.
  // Either way the bounds and tab order are set here, so a plain and a described form share the
  // layout. Tab orders 0 and 1 make Tab go from the number box to Edt_Outro, and Shift+Tab come
  // back.
  void CreateComponents() override {
    SetClientWidth(300);
    SetClientHeight(120);
    NumEdit1 = qobject_cast<TNumEdit*>(FindComponent(QStringLiteral("NumEdit1")));
    if (!NumEdit1) {
      NumEdit1 = new TNumEdit(this);  // owned by the form
      NumEdit1->SetName(QStringLiteral("NumEdit1"));
    }
    NumEdit1->SetBounds(10, 10, 150, 24);
    NumEdit1->SetTabOrder(0);
    Edt_Outro = new TEdit(this);  // owned by the form
    Edt_Outro->SetName(QStringLiteral("Edt_Outro"));
    Edt_Outro->SetBounds(10, 50, 150, 24);
    Edt_Outro->SetTabOrder(1);
  }
};

// The description of a window with one number box, written for the case.
class DescribedNumEditForm : public NumEditForm {
  Q_OBJECT
 public:
  // path is static because CreateForm builds the form without arguments. Each description test
  // sets path before calling CreateForm.
  DescribedNumEditForm() : NumEditForm(path) {}
  static inline QString path;
};

// A default-constructed settings object, built once and shared by the FormatFixed rows. Those rows
// expect a comma as the decimal separator and a point for thousands.
const sys::TFormatSettings& brazilian() {
  static const sys::TFormatSettings settings;
  return settings;
}

}  // namespace

class NumEditTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  // Both point into the form created through app_. cleanup resets app_ first and then clears them.
  NumEditForm* form_ = nullptr;
  TNumEdit* edit_ = nullptr;

  // Focused, with the text and the caret given and nothing selected.
  void prepare(const QString& text, int caret = -1) {
    edit_->SetFocus();
    edit_->SetText(text);
    edit_->deselect();
    edit_->setCursorPosition(caret < 0 ? static_cast<int>(text.size()) : caret);
  }

 private slots:
  void initTestCase() {
    // The separators the module's users have; the test run's locale is C.
    QCOMPARE(sys::FormatSettings().DecimalSeparator, QChar(','));
    QCOMPARE(sys::FormatSettings().ThousandSeparator, QChar('.'));
  }

  // Each test gets a new application and form, so handlers and beep counts do not carry over.
  // Waiting for the window to become active makes focus changes reach the controls as they would
  // for a user.
  void init() {
    app_ = std::make_unique<TApplication>();
    form_ = app_->CreateForm<NumEditForm>();
    edit_ = form_->NumEdit1;
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

  void cleanup() {
    app_.reset();
    form_ = nullptr;
    edit_ = nullptr;
  }

  // --- Value

  void valueIsReadLenientlyFromTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Points are dropped as thousands separators, and only the first comma starts the decimals.
    // For example, "1,2,3" reads as 1.23. A minus counts only at the front, so "12-3" reads as
    // 123.
    QTest::newRow("pasted with thousands") << "1.234,50" << 1234.5;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("a lone minus") << "-" << 0.0;
    QTest::newRow("negative") << "-12,5" << -12.5;
    QTest::newRow("only the first separator counts") << "1,2,3" << 1.23;
    QTest::newRow("letters and signs skipped") << "1a2-3" << 123.0;
    QTest::newRow("a minus inside is no sign") << "12-3" << 123.0;
    QTest::newRow("the control's own name") << "NumEdit1" << 0.0;
  }

  void valueIsReadLenientlyFromTheText() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    edit_->SetText(text);
    // The cast makes QCOMPARE compare two doubles.
    QCOMPARE(static_cast<double>(edit_->Value()), expected);
  }

  void valueIsWrittenAsFixedPointWithTheDecimals_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Rounding goes half away from zero: 2.5 gives "3", -2.5 gives "-3", and 0.125 with 2 decimals
    // gives "0,13". A value that rounds to zero, such as -0.001, is written with no sign.
    QTest::newRow("padded") << 2 << 12.5 << "12,50";
    QTest::newRow("no separators") << 2 << 1234567.5 << "1234567,50";
    QTest::newRow("half away from zero") << 0 << 2.5 << "3";
    QTest::newRow("negative half") << 0 << -2.5 << "-3";
    QTest::newRow("zero has no sign") << 2 << -0.001 << "0,00";
    QTest::newRow("carry") << 2 << 9.999 << "10,00";
    QTest::newRow("exact tie") << 2 << 0.125 << "0,13";
  }

  void valueIsWrittenAsFixedPointWithTheDecimals() {
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, text);
    edit_->SetDecimals(static_cast<std::uint8_t>(decimals));
    edit_->SetValue(value);
    QCOMPARE(edit_->Text(), text);
  }

  void changingDecimalsRoundsTheValueToTheNewCount() {
    // Each change rounds the current text. 12,345 at 2 decimals becomes 12,35, and 12,35 at 0
    // decimals becomes 12.
    edit_->SetDecimals(3);
    edit_->SetText("12,345");
    edit_->SetDecimals(2);
    QCOMPARE(edit_->Text(), QStringLiteral("12,35"));
    edit_->SetDecimals(0);
    QCOMPARE(edit_->Text(), QStringLiteral("12"));
  }

  void settingTheValueRunsOnChangeAndSelectsAllWhenFocused() {
    int changes = 0;
    edit_->OnChange = [&](TObject* sender) {
      QCOMPARE(sender, static_cast<TObject*>(edit_));
      ++changes;
    };
    // prepare sets the text and may run OnChange itself, so the counter is reset to count only
    // SetValue.
    prepare("1,00");
    changes = 0;
    edit_->SetValue(42);
    QCOMPARE(changes, 1);
    QCOMPARE(edit_->selectedText(), QStringLiteral("42,00"));
  }

  void fixedTextOfLargeAndSmallValues_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped") << 1234567.5 << 2 << true << "1.234.567,50";
    QTest::newRow("grouped negative") << -1234.0 << 0 << true << "-1.234";
    // 0.6 with no decimals rounds up to 1. The 18-digit row expects the nearest double, printed
    // digit for digit. 1e18 switches to exponent form.
    QTest::newRow("below one") << 0.6 << 0 << false << "1";
    QTest::newRow("small") << 0.004 << 2 << false << "0,00";
    QTest::newRow("eighteen digits") << 123456789012345678.0 << 0 << false << "123456789012345680";
    QTest::newRow("beyond eighteen digits") << 1e18 << 2 << false << "1,00000000000000000E+18";
  }

  void fixedTextOfLargeAndSmallValues() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, grouped);
    QFETCH(QString, text);
    QCOMPARE(numedit::FormatFixed(value, decimals, grouped, brazilian()), text);
  }

  // --- Key filter

  void keysAreFiltered_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("beeps");
    // Each row gives the start text, caret and key, then the expected text, caret and beep count.
    // A point types the decimal separator, while a comma with 0 decimals beeps. A digit at the end
    // of full decimals beeps, but inside them it overwrites the next digit: "12,34", caret 4, key
    // 5 gives "12,35" with caret 5. A second separator moves the caret behind the existing one. A
    // separator typed into "12345" at position 1 keeps only as many digits after it as the
    // decimals allow, giving "1,23". Nothing may be typed in front of a minus.
    QTest::newRow("comma with no decimals") << 0 << "12" << 2 << int(Qt::Key_Comma) << "12" << 2 << 1;
    QTest::newRow("a point is the decimal separator")
        << 2 << "12" << 2 << int(Qt::Key_Period) << "12," << 3 << 0;
    QTest::newRow("a letter") << 2 << "12" << 2 << int(Qt::Key_A) << "12" << 2 << 1;
    QTest::newRow("full decimals, caret at the end")
        << 2 << "12,34" << 5 << int(Qt::Key_5) << "12,34" << 5 << 1;
    QTest::newRow("full decimals, caret inside") << 2 << "12,34" << 4 << int(Qt::Key_5) << "12,35" << 5 << 0;
    QTest::newRow("room left in the decimals") << 2 << "12,3" << 4 << int(Qt::Key_4) << "12,34" << 5 << 0;
    QTest::newRow("second separator jumps behind the first")
        << 2 << "12,34" << 1 << int(Qt::Key_Comma) << "12,34" << 3 << 0;
    QTest::newRow("separator cuts the digits after it")
        << 2 << "12345" << 1 << int(Qt::Key_Comma) << "1,23" << 2 << 0;
    QTest::newRow("nothing in front of the minus") << 2 << "-5" << 0 << int(Qt::Key_3) << "-5" << 0 << 1;
    QTest::newRow("behind the minus") << 2 << "-5" << 1 << int(Qt::Key_3) << "-35" << 2 << 0;
    QTest::newRow("backspace in full decimals only deletes")
        << 2 << "12,34" << 4 << int(Qt::Key_Backspace) << "12,4" << 3 << 0;
    QTest::newRow("backspace at the end") << 2 << "12,34" << 5 << int(Qt::Key_Backspace) << "12,3" << 4 << 0;
    QTest::newRow("delete is no character") << 2 << "12,34" << 0 << int(Qt::Key_Delete) << "2,34" << 0 << 0;
  }

  void keysAreFiltered() {
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    QFETCH(int, beeps);
    edit_->SetDecimals(static_cast<std::uint8_t>(decimals));
    prepare(text, caret);
    // Beeps are counted as a difference, so only the key press under test counts.
    const int before = edit_->BeepCount();
    QTest::keyClick(edit_, Qt::Key(key));
    QCOMPARE(edit_->Text(), after);
    QCOMPARE(edit_->cursorPosition(), caretAfter);
    QCOMPARE(edit_->BeepCount() - before, beeps);
  }

  void minusTogglesTheSignAndKeepsTheCaretByItsDigit() {
    edit_->SetDecimals(0);
    // The caret stays by its digit. "150" with caret 1 becomes "-150" with caret 2, and a second
    // minus restores both. On "0" the minus adds no sign and does not beep.
    prepare("150", 1);
    QTest::keyClick(edit_, Qt::Key_Minus);
    QCOMPARE(edit_->Text(), QStringLiteral("-150"));
    QCOMPARE(edit_->cursorPosition(), 2);
    QTest::keyClick(edit_, Qt::Key_Minus);
    QCOMPARE(edit_->Text(), QStringLiteral("150"));
    QCOMPARE(edit_->cursorPosition(), 1);
    prepare("0", 1);
    QTest::keyClick(edit_, Qt::Key_Minus);
    QCOMPARE(edit_->Text(), QStringLiteral("0"));
    QCOMPARE(edit_->BeepCount(), 0);
  }

  void minusOverTheWholeSelectionIsTyped() {
    prepare("150");
    // With all text selected, the minus replaces the text instead of toggling the sign.
    edit_->selectAll();
    QTest::keyClick(edit_, Qt::Key_Minus);
    QCOMPARE(edit_->Text(), QStringLiteral("-"));
  }

  void typingOverAFullDecimalPartReplacesTheSelection() {
    prepare("12,34");
    // Position 3, length 2 selects the decimals "34". Typing replaces them even though the decimal
    // part was full.
    edit_->setSelection(3, 2);
    QTest::keyClicks(edit_, "5");
    QCOMPARE(edit_->Text(), QStringLiteral("12,5"));
    QCOMPARE(edit_->BeepCount(), 0);
  }

  void onKeyPressSeesTheKeyBeforeTheFilter() {
    QStringList seen;
    // The handler sees every key first and may change it. A cleared key is dropped without a beep,
    // and 'k' becomes '7'. The '.' then passes the filter as the separator, so "1" turns into
    // "17,".
    edit_->OnKeyPress = [&](TObject*, QChar& key) {
      seen << QString(key);
      if (key == QLatin1Char('x')) key = QChar();  // swallowed: no beep follows
      if (key == QLatin1Char('k')) key = QLatin1Char('7');
    };
    prepare("1");
    QTest::keyClicks(edit_, "xk.");
    QCOMPARE(seen, QStringList({"x", "k", "."}));
    QCOMPARE(edit_->Text(), QStringLiteral("17,"));
    QCOMPARE(edit_->BeepCount(), 0);
  }

  // --- Focus and mouse

  void enteringReformatsTheTextAndSelectsIt() {
    int entered = 0;
    edit_->OnEnter = [&](TObject*) { ++entered; };
    // The text is set while the other edit has the focus. Entering through Shift+Tab pads it to
    // the decimals, selects it, and runs OnEnter once.
    form_->Edt_Outro->SetFocus();
    edit_->SetText("12,5");
    QTest::keyClick(form_->Edt_Outro, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(edit_->Focused());
    QCOMPARE(edit_->Text(), QStringLiteral("12,50"));
    QCOMPARE(edit_->selectedText(), QStringLiteral("12,50"));
    QCOMPARE(entered, 1);
  }

  // The first control of a window being shown gets the focus as an activation; typing
  // must replace the formatted text, not append to it. A window handing the focus back
  // later is no entry.
  void theFirstFocusOfANewWindowIsAnEntry() {
    // The box is the first control of the new window, so showing that window enters it. A 7 typed
    // next replaces the whole selected text.
    auto* other = app_->CreateForm<NumEditForm>();
    int entered = 0;
    other->NumEdit1->OnEnter = [&](TObject*) { ++entered; };
    other->NumEdit1->SetText("12,5");
    other->Show();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QVERIFY(other->NumEdit1->Focused());
    QCOMPARE(other->NumEdit1->Text(), QStringLiteral("12,50"));
    QCOMPARE(other->NumEdit1->selectedText(), QStringLiteral("12,50"));
    QCOMPARE(entered, 1);
    QTest::keyClick(other->NumEdit1, Qt::Key_7);
    QCOMPARE(other->NumEdit1->Text(), QStringLiteral("7"));

    // Another window comes and goes: the box gets the focus back as it was.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QVERIFY(other->NumEdit1->Focused());
    QCOMPARE(other->NumEdit1->Text(), QStringLiteral("7"));
    QVERIFY(!other->NumEdit1->hasSelectedText());
  }

  void aClickThatBringsTheFocusSelectsAllAndALaterClickDoesNot() {
    form_->Edt_Outro->SetFocus();
    edit_->SetValue(1234);
    // The point lies inside the 150x24 box. The first click brings the focus and selects all, and
    // the second click only places the caret.
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(20, 12));
    QVERIFY(edit_->Focused());
    QCOMPARE(edit_->selectedText(), QStringLiteral("1234,00"));
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(20, 12));
    QVERIFY(!edit_->hasSelectedText());
  }

  void leavingChecksTheRange_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("passes");
    // Both ends are inclusive. A minimum and maximum both 0 mean no range, so -999 passes.
    QTest::newRow("above") << 1.0 << 10.0 << 11.0 << false;
    QTest::newRow("below") << 1.0 << 10.0 << 0.5 << false;
    QTest::newRow("lower end") << 1.0 << 10.0 << 1.0 << true;
    QTest::newRow("upper end") << 1.0 << 10.0 << 10.0 << true;
    QTest::newRow("no range") << 0.0 << 0.0 << -999.0 << true;
  }

  void leavingChecksTheRange() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(bool, passes);
    int exits = 0;
    edit_->OnExit = [&](TObject*) { ++exits; };
    edit_->SetMinValue(minimum);
    edit_->SetMaxValue(maximum);
    edit_->SetFocus();
    edit_->SetValue(value);
    // With the selection cleared before Tab, a failed check must select the whole text again by
    // itself. A failure also keeps the focus, skips OnExit, and beeps once.
    edit_->deselect();
    QTest::keyClick(edit_, Qt::Key_Tab);
    QCOMPARE(edit_->Focused(), !passes);
    QCOMPARE(exits, passes ? 1 : 0);
    QCOMPARE(edit_->BeepCount(), passes ? 0 : 1);
    if (!passes) QCOMPARE(edit_->selectedText(), edit_->Text());
  }

  void outOfRangeGoesToOnOutOfRangeInsteadOfTheBeep_data() {
    QTest::addColumn<int>("how");
    // 0 leaves by Tab, 1 by a mouse click on the other edit, and 2 by focusing the other edit from
    // code.
    QTest::newRow("Tab") << 0;
    QTest::newRow("a click on another control") << 1;
    QTest::newRow("another control focused from code") << 2;
  }

  void outOfRangeGoesToOnOutOfRangeInsteadOfTheBeep() {
    QFETCH(int, how);
    int exits = 0;
    int entered = 0;
    QList<TObject*> senders;
    edit_->OnExit = [&](TObject*) { ++exits; };
    edit_->OnOutOfRange = [&](TObject* sender) { senders << sender; };
    form_->Edt_Outro->OnEnter = [&](TObject*) { ++entered; };
    edit_->SetMinValue(1);
    edit_->SetMaxValue(10);
    edit_->SetFocus();
    edit_->SetValue(11);
    // In all three cases, with OnOutOfRange set, the handler runs once with the box as sender
    // instead of a beep. The box keeps the focus and stays the active control, the other edit is
    // never entered, and "11,00" is selected.
    switch (how) {
      case 0:
        QTest::keyClick(edit_, Qt::Key_Tab);
        break;
      case 1:
        QTest::mouseClick(form_->Edt_Outro, Qt::LeftButton);
        break;
      case 2:
        form_->Edt_Outro->SetFocus();
        break;
    }
    QCOMPARE(senders, QList<TObject*>{edit_});
    QCOMPARE(edit_->BeepCount(), 0);
    QVERIFY(edit_->Focused());
    QCOMPARE(form_->ActiveControl(), static_cast<TControl*>(edit_));
    QCOMPARE(exits, 0);
    QCOMPARE(entered, 0);
    QCOMPARE(edit_->selectedText(), QStringLiteral("11,00"));

    // Corrected, the box lets the focus go.
    edit_->SetValue(5);
    QTest::keyClick(edit_, Qt::Key_Tab);
    QVERIFY(form_->Edt_Outro->Focused());
    QCOMPARE(exits, 1);
    QCOMPARE(entered, 1);
  }

  void leavingKeepsTheText() {
    prepare("12,5");
    // Leaving does not pad the text, so "12,5" stays and does not become "12,50".
    QTest::keyClick(edit_, Qt::Key_Tab);
    QCOMPARE(edit_->Text(), QStringLiteral("12,5"));
  }

  // --- Unfocused look

  void displayTextIsTheFormattedValue_data() {
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("shown");
    QTest::newRow("with separators") << true << "1.234.567,50";
    QTest::newRow("without") << false << "1234567,50";
  }

  void displayTextIsTheFormattedValue() {
    QFETCH(bool, separator);
    QFETCH(QString, shown);
    // DisplayText groups thousands only when ShowSeparator is on, while Text stays ungrouped
    // either way.
    edit_->SetShowSeparator(separator);
    edit_->SetValue(1234567.5);
    QCOMPARE(edit_->DisplayText(), shown);
    QCOMPARE(edit_->Text(), QStringLiteral("1234567,50"));
  }

  void unfocusedBoxPaintsItsValueOnTheAlignedSide_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("inkLeft");
    QTest::addColumn<bool>("inkRight");
    QTest::newRow("right") << int(taRightJustify) << false << true;
    QTest::newRow("left") << int(taLeftJustify) << true << false;
  }

  void unfocusedBoxPaintsItsValueOnTheAlignedSide() {
    QFETCH(int, alignment);
    QFETCH(bool, inkLeft);
    QFETCH(bool, inkRight);
    // The focus is moved away first so the unfocused look is painted. A pixel with gray below 100
    // counts as ink, and a 4-pixel border is skipped. The single digit 7 falls in just one of the
    // outer thirds.
    form_->Edt_Outro->SetFocus();
    edit_->SetAlignment(static_cast<TAlignment>(alignment));
    edit_->SetValue(7);
    const QImage image = edit_->grab().toImage();
    const auto inkIn = [&image](int from, int to) {
      for (int x = from; x < to; ++x) {
        for (int y = 4; y < image.height() - 4; ++y) {
          if (qGray(image.pixel(x, y)) < 100) return true;
        }
      }
      return false;
    };
    const int third = image.width() / 3;
    QCOMPARE(inkIn(4, third), inkLeft);
    QCOMPARE(inkIn(2 * third, image.width() - 4), inkRight);
  }

  // --- Descriptions

  void propertiesComeFromTheDescription() {
    QTemporaryDir dir;
    // path is set before CreateForm so the form reads this file. Value 1234.5 with Decimals 1 must
    // show "1234,5". Ctl3D and AutoSelect are only accepted here, not checked.
    DescribedNumEditForm::path = dir.filePath("numedit.json");
    QFile file(DescribedNumEditForm::path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({ "Name": "F_Numero", "Components": [
        { "Class": "TNumEdit", "Name": "NumEdit1", "Value": 1234.5, "Decimals": 1, "Alignment": "taCenter",
          "MinValue": 1, "MaxValue": 9999, "ShowSeparator": false, "Ctl3D": true, "AutoSelect": true } ] })");
    file.close();
    auto* form = app_->CreateForm<DescribedNumEditForm>();
    TNumEdit& edit = *form->NumEdit1;
    QCOMPARE(edit.Text(), QStringLiteral("1234,5"));
    QCOMPARE(edit.Decimals(), std::uint8_t(1));
    QCOMPARE(edit.Alignment(), taCenter);
    QCOMPARE(static_cast<double>(edit.MinValue()), 1.0);
    QCOMPARE(static_cast<double>(edit.MaxValue()), 9999.0);
    QVERIFY(!edit.ShowSeparator());
  }

  void badDescriptionValuesAreRefused_data() {
    QTest::addColumn<QString>("entry");
    // Each row puts one bad entry into an otherwise valid description: 300 is above the uint8_t
    // range of Decimals, "taMiddle" is no alignment name, and "12" is text where a number is
    // expected.
    QTest::newRow("too many decimals") << R"("Decimals": 300)";
    QTest::newRow("unknown alignment") << R"("Alignment": "taMiddle")";
    QTest::newRow("value as text") << R"("Value": "12")";
  }

  void badDescriptionValuesAreRefused() {
    QFETCH(QString, entry);
    QTemporaryDir dir;
    DescribedNumEditForm::path = dir.filePath("numedit.json");
    QFile file(DescribedNumEditForm::path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({ "Components": [ { "Class": "TNumEdit", "Name": "NumEdit1", %1 } ] })")
                   .arg(entry)
                   .toUtf8());
    file.close();
    // Creating the form must throw EFormDescriptionError for each row.
    QVERIFY_THROWS_EXCEPTION(EFormDescriptionError, app_->CreateForm<DescribedNumEditForm>());
  }
};

ERP_QT_TEST(NumEditTest);

#include "NumEditTest.moc"
