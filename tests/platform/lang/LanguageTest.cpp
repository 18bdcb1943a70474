// The language dispatcher and the window translators.
#include "platform/lang/LangDispatcher.h"
#include "platform/lang/SiLang.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ResourceStrings.h"
#include "tests/platform/ui/TestMain.h"

#include <QPointer>
#include <QTest>

using namespace ui;
using lang::TsiLang;
using lang::TsiLangDispatcher;

namespace {

// A window built from the JSON form description; each DeclareComponent ties a field below to the
// component of that name, and the tests dereference these fields, so every name must exist in the
// description.
class TranslatedForm : public TForm {
  Q_OBJECT
 public:
  TranslatedForm() {
    AddDescription(":/forms/TranslatedForm.json");
    DeclareComponent(B_Visualiza, "B_Visualiza");
    DeclareComponent(B_Sair, "B_Sair");
    DeclareComponent(RdG_Tipo, "RdG_Tipo");
    DeclareComponent(translator, "siLang_F_Traduzida");
  }

  // Caption and hint of both buttons, the window's caption and the radio items.
  QStringList Texts() const {
    // The order here matches kPortuguese, kSpanish and kEnglish: window caption, then caption and
    // hint of each button, then the radio items joined with '|'.
    return {Caption(),         B_Visualiza->Caption(), B_Visualiza->Hint(),
            B_Sair->Caption(), B_Sair->Hint(),         RdG_Tipo->Items().join('|')};
  }

  TSpeedButton* B_Visualiza = nullptr;
  TSpeedButton* B_Sair = nullptr;
  TRadioGroup* RdG_Tipo = nullptr;
  TsiLang* translator = nullptr;
};

// What a window shows in each language, in the order Texts() returns; Portuguese is also what a
// window keeps when no valid language has been applied to it.
const QStringList kPortuguese{"Relatorio", "&Visualiza",      "Exibir o relatório em vídeo",
                              "&Sair",     "Fechar a janela", "Produtos|Todos"};
const QStringList kSpanish{"Reporte",           "&Ver",           "Vea el informe en video", "&Salir",
                           "Cierre la ventana", "Productos|Todos"};
const QStringList kEnglish{"Report",           "&View",       "View the report on video", "E&xit",
                           "Close the window", "Products|All"};

}  // namespace

// Each test gets a new dispatcher and application from init(), so language state and linked
// translators never carry over between tests.
class LanguageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TsiLangDispatcher> dispatcher_;
  std::unique_ptr<TApplication> app_;

 private slots:
  void init() {
    // The dispatcher is made before the application; its name is the one Find locates, in any
    // case, in the last test.
    dispatcher_ = std::make_unique<TsiLangDispatcher>("siLangDispatcher_Teste");
    app_ = std::make_unique<TApplication>();
  }

  // The application goes first, so its windows' translators unlink while the dispatcher still
  // exists; ResetAll then undoes the global message texts that a language switch changes, so they
  // do not leak into the next test.
  void cleanup() {
    app_.reset();
    dispatcher_.reset();
    ResourceStrings::ResetAll();
  }

  void theDispatcherStartsInPortuguese() {
    // Languages are numbered from 1 in the order of LangNames: 1 Portuguese, 2 Spanish, 3 English.
    QCOMPARE(dispatcher_->ActiveLanguage(), 1);
    QCOMPARE(dispatcher_->LangNames(), QStringList({"Portuguese", "Spanish", "English"}));
    auto* form = app_->CreateForm<TranslatedForm>();
    QCOMPARE(form->Texts(), kPortuguese);
    QCOMPARE(form->translator->Dispatcher(), dispatcher_.get());
  }

  // Each row gives the language to switch to, the texts both windows must then show, and the
  // global warning caption and Yes button text for that language.
  void switchingReappliesEveryLinkedWindow_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("yes");
    QTest::newRow("Spanish") << 2 << kSpanish << "Advertencia"
                             << "&Sí";
    QTest::newRow("English") << 3 << kEnglish << "Warning"
                             << "&Yes";
    QTest::newRow("back to Portuguese") << 1 << kPortuguese << "Aviso"
                                        << "Sim";
  }

  void switchingReappliesEveryLinkedWindow() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    QFETCH(QString, warning);
    QFETCH(QString, yes);
    auto* first = app_->CreateForm<TranslatedForm>();
    auto* second = app_->CreateForm<TranslatedForm>();
    // Only the first window gets an item chosen, so the two windows must report different values
    // after the switch.
    first->RdG_Tipo->SetItemIndex(0);
    // Switching to English first makes every row a real change, including the switch back to
    // Portuguese.
    dispatcher_->SetActiveLanguage(3);
    dispatcher_->SetActiveLanguage(language);
    QCOMPARE(first->Texts(), texts);
    QCOMPARE(second->Texts(), texts);
    // Radio items keep their values and the chosen item.
    QCOMPARE(first->RdG_Tipo->Value(), QString("P"));
    // The second window had no item chosen by the test and still reads "T", whatever language it
    // now shows.
    QCOMPARE(second->RdG_Tipo->Value(), QString("T"));
    // Message captions and button texts are global, not per window, yet they follow the
    // dispatcher's language too.
    QCOMPARE(Messages::Caption(mtWarning), warning);
    QCOMPARE(Messages::ButtonText(mbYes), yes);
  }

  // A window created after a switch shows the active language from the start, not its design-time
  // Portuguese.
  void aWindowCreatedLaterStartsInTheActiveLanguage() {
    dispatcher_->SetActiveLanguage(3);
    auto* form = app_->CreateForm<TranslatedForm>();
    QCOMPARE(form->Texts(), kEnglish);
  }

  // Rows cover zero, one past the last language, a negative index and a large one.
  void aLanguageOutsideOneToThreeChangesNothing_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("0") << 0;
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
    QTest::newRow("99") << 99;
  }

  void aLanguageOutsideOneToThreeChangesNothing() {
    QFETCH(int, language);
    auto* form = app_->CreateForm<TranslatedForm>();
    dispatcher_->SetActiveLanguage(2);
    // The dispatcher stores the out-of-range index as is, but windows keep the last texts applied,
    // and a new window keeps its design-time Portuguese instead of taking Spanish.
    dispatcher_->SetActiveLanguage(language);
    QCOMPARE(dispatcher_->ActiveLanguage(), language);
    QCOMPARE(form->Texts(), kSpanish);
    // A window created now keeps its own texts too.
    auto* later = app_->CreateForm<TranslatedForm>();
    QCOMPARE(later->Texts(), kPortuguese);
  }

  // Freeing the window drops the dispatcher's translator count from 1 to 0; the later switch must
  // not reach the freed translator.
  void aTranslatorUnlinksWhenItsWindowGoes() {
    auto* form = app_->CreateForm<TranslatedForm>();
    QCOMPARE(dispatcher_->TranslatorCount(), 1);
    app_->FreeForm(form);
    QCOMPARE(dispatcher_->TranslatorCount(), 0);
    dispatcher_->SetActiveLanguage(2);
  }

  // Destroying the dispatcher clears each linked translator's Dispatcher to null; the translator
  // can still switch its own window's language.
  void aDispatcherThatGoesFirstLeavesItsTranslatorsUnlinked() {
    auto* form = app_->CreateForm<TranslatedForm>();
    dispatcher_.reset();
    QCOMPARE(form->translator->Dispatcher(), nullptr);
    form->translator->SetActiveLanguage(3);
    QCOMPARE(form->Texts(), kEnglish);
  }

  void aDispatcherNameIsFoundAndTakenOnce() {
    // Find matches the name without regard to case.
    QCOMPARE(TsiLangDispatcher::Find("SILANGDISPATCHER_TESTE"), dispatcher_.get());
    // A second dispatcher with a name already in use throws invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TsiLangDispatcher("siLangDispatcher_Teste"));
    TsiLang translator;
    // Pointing a translator's Dispatcher property at a name with no dispatcher throws
    // EFormDescriptionError.
    QVERIFY_THROWS_EXCEPTION(EFormDescriptionError, translator.SetProperty("Dispatcher", QString("Nenhum")));
  }
};

ERP_QT_TEST(LanguageTest);

#include "LanguageTest.moc"
