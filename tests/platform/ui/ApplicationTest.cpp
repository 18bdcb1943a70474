// The application object: two-phase form creation, ownership and release, modal show,
// and the dispatch point.
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "tests/platform/ui/TestForms.h"
#include "tests/platform/ui/TestMain.h"

#include <QPointer>
#include <QTest>

using namespace ui;
using uitest::BaseForm;
using uitest::DerivedForm;

// Each slot builds its own TApplication, so forms from one case do not leak into the next. cleanup
// hides any windows still shown.
class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { uitest::HideAllWindows(); }

  void createFormBindsTheDerivedHandlers() {
    TApplication app;
    DerivedForm* form = nullptr;
    // The pointer overload sets the reference to the new form. Creation runs the base handler
    // before the derived one.
    app.CreateForm(form);
    QVERIFY(form);
    QCOMPARE(form->log, QStringList({"Base.FormCreate", "Derived.FormCreate"}));
    form->log.clear();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    // A click reaches both handlers, base first, and each handler receives the sender's name.
    QCOMPARE(form->log,
             QStringList({"Base.B_VisualizaClick:B_Visualiza", "Derived.B_VisualizaClick:B_Visualiza"}));
  }

  void derivedDescriptionExtendsTheBaseOne() {
    TApplication app;
    // The derived description overrides the base's form name, caption and button properties.
    auto* form = app.CreateForm<DerivedForm>();
    QCOMPARE(form->Name(), QString("F_Derived"));
    QCOMPARE(form->Caption(), QString("Derivada"));
    QCOMPARE(form->B_Visualiza->Caption(), QString("&Ver"));
    QCOMPARE(form->B_Visualiza->Hint(), QString("Exibir o relatório em vídeo"));
    // The derived description binds its own button to the base's handler name.
    form->B_Imprime->Click();
    QVERIFY(form->log.contains("Derived.B_VisualizaClick:B_Imprime"));
    // Tool bar order follows Left: B_Visualiza (0), B_Imprime (70), B_Sair (200).
    QCOMPARE(form->B_Visualiza->Left(), 0);
    QCOMPARE(form->B_Imprime->Left(), 65);
    QCOMPARE(form->B_Sair->Left(), 130);
  }

  void aHandlerThatDoesNotExistFailsTheCreation() {
    TApplication app;
    // CreateForm points the reference at the form before the second phase.
    uitest::BrokenForm* form = nullptr;
    QVERIFY_THROWS_EXCEPTION(EFormDescriptionError, app.CreateForm(form));
    // On failure the reference is set back to null and the application keeps no form, so the
    // caller is left with no pointer to a freed form.
    QCOMPARE(form, nullptr);
    QCOMPARE(app.FormCount(), 0);
  }

  void aFailingOnCreateFreesTheFormAndPassesTheError() {
    TApplication app;
    // An exception from the form's own creation handler passes through unchanged, and the form is
    // not kept.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, app.CreateForm<uitest::FailingForm>());
    QCOMPARE(app.FormCount(), 0);
  }

  void releaseFreesTheFormOncePendingEventsAreHandled() {
    TApplication app;
    QPointer<BaseForm> form = app.CreateForm<BaseForm>();
    // Release defers the free. The form survives and stays owned until ProcessMessages handles the
    // pending deletion, which the QPointer observes.
    form->Release();
    QVERIFY(form);
    QVERIFY(app.Owns(form));
    TApplication::ProcessMessages();
    QVERIFY(!form);
    QCOMPARE(app.FormCount(), 0);
  }

  void theApplicationFreesItsFormsLastCreatedFirst() {
    QStringList destroyed;
    {
      TApplication app;
      auto* first = app.CreateForm<BaseForm>();
      auto* second = app.CreateForm<DerivedForm>();
      first->OnDestroy = [&](TObject*) { destroyed << "first"; };
      second->OnDestroy = [&](TObject*) { destroyed << "second"; };
    }
    QCOMPARE(destroyed, QStringList({"second", "first"}));
  }

  void showModalEndsWithTheModalResult() {
    TApplication app;
    // WhenModal runs its action once the modal window is up. The watchdog must not have fired, so
    // every loop is expected to end through the form itself.
    uitest::ModalWatchdog watchdog;
    auto* form = app.CreateForm<BaseForm>();
    uitest::WhenModal([form](QWidget&) { form->SetModalResult(mrOk); });
    // A modal result set directly ends the loop with that value. A click on the close button ends
    // it with mrCancel.
    QCOMPARE(form->ShowModal(), int(mrOk));
    uitest::WhenModal([form](QWidget&) { QTest::mouseClick(form->B_Sair, Qt::LeftButton); });
    QCOMPARE(form->ShowModal(), int(mrCancel));
    // Esc is the shortcut of the window's popup item, which clicks the close button.
    uitest::WhenModal([form](QWidget&) { QTest::keyClick(form->Edt_Nome, Qt::Key_Escape); });
    QCOMPARE(form->ShowModal(), int(mrCancel));
    QVERIFY(!watchdog.Fired());
  }

  // A modal form that ends itself while it is being shown (a search that finds one row
  // confirms at once) ends when its loop starts, instead of leaving the loop waiting.
  void aModalFormMayEndWhileItIsShown_data() {
    QTest::addColumn<int>("result");
    QTest::newRow("confirmed") << int(mrOk);
    QTest::newRow("closed") << int(mrCancel);
  }

  void aModalFormMayEndWhileItIsShown() {
    QFETCH(int, result);
    TApplication app;
    uitest::ModalWatchdog watchdog;
    auto* form = app.CreateForm<BaseForm>();
    form->OnShow = [form, result](TObject*) {
      if (result == mrOk) {
        form->SetModalResult(mrOk);
      } else {
        form->Close();
      }
    };
    // OnShow runs before the loop starts. ShowModal still returns the result set there, and the
    // form ends hidden.
    QCOMPARE(form->ShowModal(), result);
    QVERIFY(!form->isVisible());
    QVERIFY(!watchdog.Fired());
  }

  void onCloseMayKeepAModalFormOpen() {
    TApplication app;
    uitest::ModalWatchdog watchdog;
    auto* form = app.CreateForm<BaseForm>();
    int asked = 0;
    form->OnClose = [&](TObject*, TCloseAction& action) {
      // Setting caNone on the first close keeps the form open. The second close goes through, so
      // ShowModal ends with mrCancel after OnClose was asked twice.
      if (++asked == 1) action = caNone;
    };
    uitest::WhenModal([form](QWidget&) {
      form->Close();
      QVERIFY(form->isVisible());
      form->Close();
    });
    QCOMPARE(form->ShowModal(), int(mrCancel));
    QCOMPARE(asked, 2);
  }

  void dispatch_data() {
    QTest::addColumn<bool>("abort");
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("handled");
    // Dispatch returns false whenever the action throws. EAbort produces no box and no handler
    // call. Any other exception goes to OnException when one is set; otherwise an error box shows
    // its text with a single OK button.
    QTest::newRow("EAbort is silent") << true << false << 0 << 0;
    QTest::newRow("EAbort never reaches the handler") << true << true << 0 << 0;
    QTest::newRow("an error goes to the handler") << false << true << 0 << 1;
    QTest::newRow("without a handler an error box shows the text") << false << false << 1 << 0;
  }

  void dispatch() {
    QFETCH(bool, abort);
    QFETCH(bool, withHandler);
    QFETCH(int, boxes);
    QFETCH(int, handled);
    MessageRecorder recorder;
    TApplication app;
    QStringList seen;
    if (withHandler) app.OnException = [&](const std::exception& e) { seen << QString::fromUtf8(e.what()); };
    // Abort throws EAbort, so when abort is set the runtime_error line is never reached.
    const bool completed = app.Dispatch([abort] {
      if (abort) Abort();
      throw std::runtime_error("Código inválido!");
    });
    QVERIFY(!completed);
    QCOMPARE(recorder.Count(), boxes);
    QCOMPARE(seen.size(), handled);
    if (boxes) {
      QCOMPARE(recorder.Last().text, QString("Código inválido!"));
      QCOMPARE(recorder.Last().type, mtError);
      QCOMPARE(recorder.Last().buttons, TMsgDlgButtons(mbOK));
    }
    if (handled) QCOMPARE(seen.first(), QString("Código inválido!"));
  }

  // When OnException itself throws, a box shows the handler's error instead of the original one.
  void anErrorOfTheHandlerItselfIsShown() {
    MessageRecorder recorder;
    TApplication app;
    app.OnException = [](const std::exception&) { throw std::runtime_error("o manipulador falhou"); };
    app.Dispatch([] { throw std::runtime_error("original"); });
    QCOMPARE(recorder.Count(), 1);
    QCOMPARE(recorder.Last().text, QString("o manipulador falhou"));
  }

  // An error from a user click is caught at the dispatch point and passed to OnException, with no
  // message box.
  void aUserClickThatRaisesEndsAtTheDispatchPoint() {
    MessageRecorder recorder;
    TApplication app;
    QStringList seen;
    app.OnException = [&](const std::exception& e) { seen << QString::fromUtf8(e.what()); };
    auto* form = app.CreateForm<DerivedForm>();
    form->onVisualiza = [] { throw std::runtime_error("falha no clique"); };
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    // Qt's own click() emits the signal without notify: caught all the same.
    form->B_Visualiza->click();
    QCOMPARE(seen, QStringList({"falha no clique", "falha no clique"}));
    QCOMPARE(recorder.Count(), 0);
  }

  // Click called from code does not go through the dispatch point, so EAbort reaches the caller.
  void aClickFromCodeLetsTheErrorThroughToTheCaller() {
    TApplication app;
    auto* form = app.CreateForm<DerivedForm>();
    form->onVisualiza = [] { Abort(); };
    QVERIFY_THROWS_EXCEPTION(EAbort, form->B_Visualiza->Click());
  }

  // Even without any TApplication, an error in a component's click handler still ends in an error
  // box.
  void componentsOutsideAnApplicationShowTheirErrors() {
    MessageRecorder recorder;
    TSpeedButton button;
    button.OnClick = [](TObject*) { throw std::runtime_error("sem aplicação"); };
    button.click();
    QCOMPARE(recorder.Count(), 1);
    QCOMPARE(recorder.Last().text, QString("sem aplicação"));
  }
};

ERP_QT_TEST(ApplicationTest);

#include "ApplicationTest.moc"
