// The print form base's translator: linked to the data module's dispatcher, it switches
// the window's caption, the buttons' captions and hints and the message boxes' captions
// and buttons between Portuguese, Spanish and English.
#include "platform/lang/SiLang.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "tests/forms/PrintFormFixture.h"
#include "tests/platform/ui/TestMain.h"

#include <QTest>

using namespace ui;
using printformtest::PrintFormTestForm;
using printformtest::Session;

namespace {

// Caption; B_Visualiza, B_Imprime, B_Envia, B_Sair captions; then their hints.
QStringList windowTexts(const TF_Print_Form5& form) {
  // Nine texts in a fixed order; QCOMPARE checks the whole list, so each data row must give the
  // same nine texts in the same order.
  return {form.Caption(),          form.B_Visualiza->Caption(), form.B_Imprime->Caption(),
          form.B_Envia->Caption(), form.B_Sair->Caption(),      form.B_Visualiza->Hint(),
          form.B_Imprime->Hint(),  form.B_Envia->Hint(),        form.B_Sair->Hint()};
}

// Warning, error, information, confirmation captions; OK, Yes, No, Cancel buttons.
QStringList dialogTexts() {
  // Reads the message-box texts without any window, so the result is the translation in force at
  // the moment of the call; its eight entries are compared whole against the row's dialog list.
  return {Messages::Caption(mtWarning),      Messages::Caption(mtError),    Messages::Caption(mtInformation),
          Messages::Caption(mtConfirmation), Messages::ButtonText(mbOK),    Messages::ButtonText(mbYes),
          Messages::ButtonText(mbNo),        Messages::ButtonText(mbCancel)};
}

}  // namespace

// Each test function runs with a new session and a new application, made by init and dropped by
// cleanup.
class PrintFormLanguageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Session> session_;
  std::unique_ptr<TApplication> app_;

 private slots:
  void init() {
    session_ = std::make_unique<Session>();
    app_ = std::make_unique<TApplication>();
  }

  // Dropped in the reverse order of init, so the application goes before the session; the session
  // may already be empty here, as after the last test, and resetting an empty pointer does
  // nothing.
  void cleanup() {
    app_.reset();
    session_.reset();
  }

  // Each row is keyed by the dispatcher's language number (1 Portuguese, 2 Spanish, 3 English) and
  // gives the nine window texts and eight dialog texts expected for that language.
  void theTextsFollowTheDispatcher_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("window");
    QTest::addColumn<QStringList>("dialog");
    QTest::newRow("Portuguese") << 1
                                << QStringList{"Relatorio",
                                               "&Visualiza",
                                               "&Imprime",
                                               "&Envia",
                                               "&Sair",
                                               "Exibir o relatório em vídeo",
                                               "Imprimir o relatório",
                                               "Enviar E-mail",
                                               "Fechar a janela"}
                                << QStringList{"Aviso", "Erro", "Informação", "Confirmação",
                                               "OK",    "Sim",  "Não",        "Cancelar"};
    // Spanish keeps the Portuguese captions of the print and send buttons, and its Yes and No
    // buttons carry an accelerator that the Portuguese ones lack.
    QTest::newRow("Spanish") << 2
                             << QStringList{"Reporte",
                                            "&Ver",
                                            "&Imprime",
                                            "&Envia",
                                            "&Salir",
                                            "Vea el informe en video",
                                            "Imprimir el informe",
                                            "Enviar correo",
                                            "Cierre la ventana"}
                             << QStringList{"Advertencia", "Error", "Información", "Confirmación",
                                            "OK",          "&Sí",   "&No",         "Cancelar"};
    QTest::newRow("English") << 3 << QStringList{"Report",
                                                 "&View",
                                                 "&Print",
                                                 "&Send",
                                                 "E&xit",
                                                 "View the report on video",
                                                 "Print the report",
                                                 "Send E-mail",
                                                 "Close the window"}
                             << QStringList{"Warning", "Error", "Information", "Confirmation",
                                            "OK",      "&Yes",  "&No",         "Cancel"};
  }

  void theTextsFollowTheDispatcher() {
    QFETCH(int, language);
    QFETCH(QStringList, window);
    QFETCH(QStringList, dialog);
    // A window made in another language switches with the dispatcher...
    session_->Dispatcher().SetActiveLanguage(language == 1 ? 2 : 1);
    // The statement just above starts the dispatcher in Spanish for the Portuguese row and in
    // Portuguese for the other rows, so the form is always made in a language other than the
    // row's; the check below proves the switch has something to change.
    auto* before = app_->CreateForm<TF_Print_Form5>();
    QVERIFY(windowTexts(*before) != window);
    // Switching now must retranslate the form that already exists, not only forms made later.
    session_->Dispatcher().SetActiveLanguage(language);
    QCOMPARE(windowTexts(*before), window);
    QCOMPARE(dialogTexts(), dialog);
    // ...and one made afterwards starts in the dispatcher's language.
    auto* after = app_->CreateForm<TF_Print_Form5>();
    QCOMPARE(windowTexts(*after), window);
    // The hidden export button has no translation.
    QCOMPARE(after->B_Exportar->Caption(), QString("E&xportar"));
  }

  // A form derived from the print form base sets its own caption; in Spanish that caption stays as
  // set, while the inherited view button still takes the Spanish text.
  void aDerivedWindowKeepsItsOwnCaption() {
    session_->Dispatcher().SetActiveLanguage(2);
    auto* form = app_->CreateForm<PrintFormTestForm>();
    QCOMPARE(form->Caption(), QString("Teste"));
    QCOMPARE(form->B_Visualiza->Caption(), QString("&Ver"));
  }

  // English is chosen, then the session, and the dispatcher with it, is dropped before the form
  // exists; the form's translator is left with no dispatcher, and the texts stay the Portuguese
  // ones rather than the English ones.
  void withoutTheDataModuleTheWindowStaysInPortuguese() {
    session_->Dispatcher().SetActiveLanguage(3);
    session_.reset();
    auto* form = app_->CreateForm<TF_Print_Form5>();
    QCOMPARE(form->siLang_F_Print_Form5->Dispatcher(), nullptr);
    QCOMPARE(form->Caption(), QString("Relatorio"));
    QCOMPARE(form->B_Sair->Caption(), QString("&Sair"));
  }
};

ERP_QT_TEST(PrintFormLanguageTest);

#include "PrintFormLanguageTest.moc"
