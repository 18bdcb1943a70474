// The controls' own behaviour: date edit, radio group, memo lines, check box, layout.
#include "platform/sys/ConvertError.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChoiceCtrls.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ResourceStrings.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/TestForms.h"
#include "tests/platform/ui/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

using namespace ui;

// The fixture builds a fresh application and a shown form for every test. The form holds a date
// edit with a change counter and a plain edit that can take the focus away. Both controls are
// children of the form, so they are freed when cleanup resets the application.
class ControlsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  TForm* form_ = nullptr;
  TDateEdit* date_ = nullptr;
  TEdit* other_ = nullptr;
  int changes_ = 0;

 private slots:
  void init() {
    app_ = std::make_unique<TApplication>();
    form_ = app_->CreateForm<TForm>();
    date_ = new TDateEdit(form_);  // owned by the form
    date_->OnChange = [this](TObject*) { ++changes_; };
    other_ = new TEdit(form_);
    // Placed below the date edit so the two controls do not overlap.
    other_->move(0, 40);
    // Reset after setup, so each test counts only the changes its own actions cause.
    changes_ = 0;
    form_->Show();
    // The focus checks need an active window, so setup fails if the window never becomes active.
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

  void cleanup() { app_.reset(); }

  void anAutoSizedLabelFitsItsCaptionInAnyFont() {
    // A description sets the caption before the font (its keys come sorted).
    auto* label = new TLabel(form_);  // owned by the form
    label->SetProperty("Caption", QString("<Todas>"));
    QJsonObject bold{{"Bold", true}, {"Height", -20}};
    label->SetProperty("Font", bold);
    // The width must be refit after the font change as well, so the larger bold text still fits.
    QVERIFY(label->Width() >= label->fontMetrics().horizontalAdvance("<Todas>"));
  }

  void typingADateThroughTheMask_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("date");
    QTest::addColumn<QString>("textAfterExit");
    QTest::newRow("a whole date") << "25122024" << sys::EncodeDate(2024, 12, 25) << "25/12/2024";
    QTest::newRow("leap day") << "29022024" << sys::EncodeDate(2024, 2, 29) << "29/02/2024";
  }

  void typingADateThroughTheMask() {
    QFETCH(QString, typed);
    QFETCH(double, date);
    QFETCH(QString, textAfterExit);
    date_->SetFocus();
    date_->setCursorPosition(0);
    // The mask supplies the slashes, so typing eight digits from position 0 fills a whole date.
    // OnChange fires only once for the whole entry.
    QTest::keyClicks(date_, typed);
    QCOMPARE(date_->Date(), date);
    QCOMPARE(changes_, date == 0 ? 0 : 1);
    other_->SetFocus();
    QCOMPARE(date_->Text(), textAfterExit);
  }

  void textThatIsNotADateIsRefusedOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such day") << "31022026"
                                 << "'31/02/2026' não é uma data válida";
    QTest::newRow("not a leap year") << "29022023"
                                     << "'29/02/2023' não é uma data válida";
    QTest::newRow("no such month") << "01132026"
                                   << "'01/13/2026' não é uma data válida";
    QTest::newRow("half a date") << "2512"
                                 << "'25/12/' não é uma data válida";
  }

  // Leaving the field with invalid text shows a warning and keeps the focus. OnExit and OnChange
  // do not fire, and the date stays empty. Every way out repeats the warning: Tab, focusing
  // another control, and SetActiveControl, which throws EAbort.
  void textThatIsNotADateIsRefusedOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    MessageRecorder messages;
    int exits = 0;
    date_->OnExit = [&exits](TObject*) { ++exits; };
    date_->SetFocus();
    date_->setCursorPosition(0);
    QTest::keyClicks(date_, typed);
    // Tab, a click elsewhere and a toolbar action that takes the focus all stop here.
    QTest::keyClick(date_, Qt::Key_Tab);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, message);
    QCOMPARE(messages.Last().type, mtWarning);
    QCOMPARE(messages.Last().buttons, TMsgDlgButtons(mbOK));
    QVERIFY(date_->hasFocus());
    QCOMPARE(exits, 0);
    QVERIFY(date_->IsEmpty());
    QCOMPARE(changes_, 0);
    other_->SetFocus();
    QVERIFY(date_->hasFocus());
    QCOMPARE(messages.Count(), 2);
    QVERIFY_THROWS_EXCEPTION(EAbort, form_->SetActiveControl(nullptr));
    QVERIFY(date_->hasFocus());
    QCOMPARE(messages.Count(), 3);
    // The typed text stays to be corrected; Esc puts the date's own (empty) text back.
    QVERIFY(date_->displayText().startsWith(message.mid(1, 5)));
    QTest::keyClick(date_, Qt::Key_Escape);
    QVERIFY(!date_->displayText().contains(QRegularExpression("[0-9]")));
    // After Esc the field holds no digits, so leaving succeeds without a new warning and OnExit
    // fires once.
    other_->SetFocus();
    QVERIFY(other_->hasFocus());
    QCOMPARE(exits, 1);
    QCOMPARE(messages.Count(), 3);
  }

  void anEmptiedDateIsAcceptedAsNoDate() {
    MessageRecorder messages;
    date_->SetDate(sys::EncodeDate(2026, 1, 15));
    date_->SetFocus();
    date_->selectAll();
    // Deleting all the text counts as no date, not as an invalid date.
    QTest::keyClick(date_, Qt::Key_Delete);
    other_->SetFocus();
    QVERIFY(other_->hasFocus());
    QCOMPARE(messages.Count(), 0);
    QVERIFY(date_->IsEmpty());
  }

  void settingTheDateFromCode() {
    // SetDate drops the time part and fires OnChange. A date of 0 means no date and empties the
    // text.
    date_->SetDate(sys::EncodeDateTime(2023, 1, 5, 14, 30, 0));
    QCOMPARE(date_->Date(), sys::EncodeDate(2023, 1, 5));
    QCOMPARE(date_->Text(), QString("05/01/2023"));
    QCOMPARE(date_->displayText(), QString("05/01/2023"));
    QCOMPARE(changes_, 1);
    date_->SetDate(0);
    QVERIFY(date_->IsEmpty());
    QCOMPARE(date_->Text(), QString());
    QCOMPARE(changes_, 2);
    // A day count beyond year 9999 fails and changes nothing.
    QVERIFY_THROWS_EXCEPTION(sys::EConvertError, date_->SetDate(1e9));
    QVERIFY(date_->IsEmpty());
    QCOMPARE(changes_, 2);
  }

  void theCalendarsButtons() {
    // DropDown creates the popup, and a click on either button closes it, so Popup() is null
    // afterwards. Today sets the current date and Clear sets 0, and each counts as one change.
    date_->DropDown();
    QFrame* popup = date_->Popup();
    QVERIFY(popup);
    auto* today = popup->findChild<QPushButton*>("TodayButton");
    auto* clear = popup->findChild<QPushButton*>("ClearButton");
    QCOMPARE(today->text(), QString("Hoje"));
    QCOMPARE(clear->text(), QString("Limpar"));
    today->click();
    QVERIFY(!date_->Popup());
    QCOMPARE(date_->Date(), sys::Date());
    date_->DropDown();
    date_->Popup()->findChild<QPushButton*>("ClearButton")->click();
    QCOMPARE(date_->Date(), 0.0);
    QCOMPARE(changes_, 2);
    // The buttons read their texts when the calendar opens.
    ResourceStrings::Set(texts::DateEditToday, "Hoy");
    date_->DropDown();
    QCOMPARE(date_->Popup()->findChild<QPushButton*>("TodayButton")->text(), QString("Hoy"));
    // Restores the default text so that later tests see it again.
    ResourceStrings::Reset(texts::DateEditToday);
    date_->CloseUp();
  }

  // Items given as objects carry both a caption and a value. With no item chosen, the index is -1
  // and the value is empty. SetItemIndex called from code fires OnClick. SetValue returns false
  // for an unknown value and leaves the selection where it was.
  void radioGroupItemsWithValues() {
    TRadioGroup group(form_);
    int clicks = 0;
    group.OnClick = [&](TObject*) { ++clicks; };
    QJsonArray items;
    for (const auto& [caption, value] :
         {std::pair{"Baixa", "B"}, {"Emissão", "E"}, {"Vencimento", "V"}, {"Criação", "C"}}) {
      items.append(QJsonObject{{"Caption", caption}, {"Value", value}});
    }
    group.SetProperty("Items", items);
    group.SetProperty("Columns", 4);
    QCOMPARE(group.ItemIndex(), -1);
    QCOMPARE(group.Value(), QString());
    group.SetItemIndex(2);
    QCOMPARE(group.Value(), QString("V"));
    QCOMPARE(clicks, 1);
    QVERIFY(group.SetValue("C"));
    QCOMPARE(group.ItemIndex(), 3);
    QVERIFY(!group.SetValue("X"));
    QCOMPARE(group.ItemIndex(), 3);
    // A translation changes the captions and keeps the values.
    group.SetProperty("Items", QJsonArray{"Pago", "Emitido", "Vencido", "Creado"});
    QCOMPARE(group.Items().value(3), QString("Creado"));
    QCOMPARE(group.Value(), QString("C"));
    // Four columns: one row.
    auto buttons = group.findChildren<QRadioButton*>();
    QCOMPARE(buttons.size(), 4);
    QCOMPARE(buttons[0]->y(), buttons[3]->y());
    // Index 4 is past the four items, so it throws out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, group.SetItemIndex(4));
  }

  void aClickOnARadioButtonChoosesItsItem() {
    TRadioGroup group(form_);
    // SetItems takes the captions and the values as parallel lists.
    group.SetItems({"Produtos", "Materiais e Serviços", "Todos"}, {"P", "M", "T"});
    group.SetItemIndex(0);
    QStringList seen;
    group.OnClick = [&](TObject*) { seen << group.Value(); };
    // The group needs a size and must be shown before its buttons have a geometry that can be
    // clicked.
    group.SetBounds(0, 0, 300, 90);
    group.show();
    auto buttons = group.findChildren<QRadioButton*>();
    // On the indicator: a radio button answers only there and on its text.
    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(6, buttons[2]->height() / 2));
    QCOMPARE(group.ItemIndex(), 2);
    QCOMPARE(seen, QStringList({"T"}));
  }

  void memoLines() {
    TMemo memo(form_);
    int changed = 0;
    // Each Add, Delete and SetText fires OnChange. Three Adds, one Delete and one SetText make the
    // five counted below. Text ends every line with a line break.
    memo.OnChange = [&](TObject*) { ++changed; };
    TMemoLines& lines = memo.Lines();
    QCOMPARE(lines.Count(), 0);
    lines.Add("10");
    lines.Add("20");
    lines.Add("30");
    QCOMPARE(lines.Count(), 3);
    QCOMPARE(lines[1], QString("20"));
    QCOMPARE(lines.IndexOf("30"), 2);
    lines.Delete(1);
    QCOMPARE(lines.Text(), QString("10\n30\n"));
    // Empty lines inside count; a final line break does not.
    lines.SetText("1\r\n\r\n2\r\n");
    QCOMPARE(lines.ToStringList(), QStringList({"1", "", "2"}));
    QCOMPARE(changed, 5);
    lines.Clear();
    QCOMPARE(lines.Count(), 0);
    // Reading by index on an empty list throws out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, lines.Strings(0));
  }

  void checkBoxFromCodeAndFromTheUser() {
    TCheckBox box(form_);
    int clicks = 0;
    box.OnClick = [&](TObject*) { ++clicks; };
    // SetChecked fires OnClick only on a real change, so setting true twice counts once. A user
    // click toggles the box and fires OnClick too.
    box.SetChecked(true);
    box.SetChecked(true);
    QCOMPARE(clicks, 1);
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(!box.Checked());
    QCOMPARE(clicks, 2);
    box.OnClick = [](TObject*) { Abort(); };
    // An exception thrown in OnClick passes out through SetChecked.
    QVERIFY_THROWS_EXCEPTION(EAbort, box.SetChecked(true));
  }

  void comboBoxAndRadioButtons() {
    TComboBox combo(form_);
    combo.SetProperty("Items", QJsonArray{"Excel", "PDF"});
    int changed = 0;
    combo.OnChange = [&](TObject*) { ++changed; };
    // SetItemIndex from code does not fire OnChange, but a key press that changes the item does.
    combo.SetItemIndex(1);
    QCOMPARE(combo.Text(), QString("PDF"));
    QCOMPARE(changed, 0);
    combo.show();
    combo.SetFocus();
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.ItemIndex(), 0);
    QCOMPARE(changed, 1);

    // Radio buttons on one panel exclude each other, so checking lower unchecks upper. Each
    // SetChecked fires only its own button's OnClick, and the unchecking fires nothing.
    TPanel panel(form_);
    TRadioButton upper(&panel);
    TRadioButton lower(&panel);
    QStringList clicked;
    upper.OnClick = [&](TObject*) { clicked << "upper"; };
    lower.OnClick = [&](TObject*) { clicked << "lower"; };
    upper.SetChecked(true);
    lower.SetChecked(true);
    QVERIFY(!upper.Checked());
    QCOMPARE(clicked, QStringList({"upper", "lower"}));
  }

  void alignedPanelsFollowTheWindow() {
    // This test builds its own application and form. The toolbar panel starts at the form's full
    // width of 320 and follows SetClientWidth to 500.
    TApplication app;
    auto* form = app.CreateForm<uitest::BaseForm>();
    auto* toolbarPanel = qobject_cast<QWidget*>(form->FindComponent("Panel_ToolBar"));
    QCOMPARE(toolbarPanel->geometry(), QRect(0, 0, 320, 37));
    form->SetClientWidth(500);
    QCOMPARE(toolbarPanel->width(), 500);
  }
};

ERP_QT_TEST(ControlsTest);

#include "ControlsTest.moc"
