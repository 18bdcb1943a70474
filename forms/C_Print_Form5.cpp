#include "forms/C_Print_Form5.h"

#include "forms/EnterKey.h"
#include "forms/U_Preview.h"
#include "platform/lang/SiLang.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "plugin/U_Datamodule_Library.h"

#include <QPointer>

TF_Print_Form5* F_Print_Form5 = nullptr;

TF_Print_Form5::TF_Print_Form5() {
  AddDescription(QStringLiteral(":/forms/C_Print_Form5.json"));
  RegisterHandler(QStringLiteral("FormCreate"), &TF_Print_Form5::FormCreate);
  RegisterHandler(QStringLiteral("FormShow"), &TF_Print_Form5::FormShow);
  RegisterHandler(QStringLiteral("FormKeyPress"), &TF_Print_Form5::FormKeyPress);
  RegisterHandler(QStringLiteral("B_VisualizaClick"), &TF_Print_Form5::B_VisualizaClick);
  RegisterHandler(QStringLiteral("B_ImprimeClick"), &TF_Print_Form5::B_ImprimeClick);
  RegisterHandler(QStringLiteral("B_SairClick"), &TF_Print_Form5::B_SairClick);
  RegisterHandler(QStringLiteral("B_ConfiguraClick"), &TF_Print_Form5::B_ConfiguraClick);
  RegisterHandler(QStringLiteral("ToolButton6Click"), &TF_Print_Form5::ToolButton6Click);
  DeclareComponent(PrintDialog1, QStringLiteral("PrintDialog1"));
  DeclareComponent(Panel_ToolBar, QStringLiteral("Panel_ToolBar"));
  DeclareComponent(Panel_TopToolBar, QStringLiteral("Panel_TopToolBar"));
  DeclareComponent(ToolBar1, QStringLiteral("ToolBar1"));
  DeclareComponent(B_Sair, QStringLiteral("B_Sair"));
  DeclareComponent(B_Imprime, QStringLiteral("B_Imprime"));
  DeclareComponent(B_Visualiza, QStringLiteral("B_Visualiza"));
  DeclareComponent(B_Envia, QStringLiteral("B_Envia"));
  DeclareComponent(B_Exportar, QStringLiteral("B_Exportar"));
  DeclareComponent(Bevel_Panel, QStringLiteral("Bevel_Panel"));
  DeclareComponent(siLang_F_Print_Form5, QStringLiteral("siLang_F_Print_Form5"));
  DeclareComponent(ToolButton1, QStringLiteral("ToolButton1"));
}

TF_Print_Form5::~TF_Print_Form5() {
  if (F_Print_Form5 == this) F_Print_Form5 = nullptr;
}

void TF_Print_Form5::CreateComponents() {
  // Without the data module (a window made outside the plug-in) the translator keeps
  // its own language, Portuguese.
  if (!DataModule_Library) return;
  auto* translator = qobject_cast<lang::TsiLang*>(FindComponent(QStringLiteral("siLang_F_Print_Form5")));
  // Texts apply once the window has loaded (TsiLang::Loaded).
  if (translator) translator->SetDispatcher(&DataModule_Library->siLangDispatcher_Main);
}

void TF_Print_Form5::FormCreate(ui::TObject*) {
  ui::TApplication::ProcessMessages();
  EventoVisualizaFilho = B_Visualiza->OnClick;
  EventoImprimeFilho = B_Imprime->OnClick;
  B_Visualiza->OnClick = [this](ui::TObject* Sender) { CliqueVisualiza(Sender); };
  B_Imprime->OnClick = [this](ui::TObject* Sender) { CliqueImprime(Sender); };
  BotaoClicado = false;
}

void TF_Print_Form5::FormShow(ui::TObject*) {}

void TF_Print_Form5::B_VisualizaClick(ui::TObject*) {}

void TF_Print_Form5::B_ImprimeClick(ui::TObject*) {}

void TF_Print_Form5::FormKeyPress(ui::TObject*, QChar& Key) { forms::HandleEnterKey(*this, Key); }

void TF_Print_Form5::B_SairClick(ui::TObject*) { Close(); }

void TF_Print_Form5::B_ConfiguraClick(ui::TObject*) { PrintDialog1->Execute(); }

void TF_Print_Form5::ToolButton6Click(ui::TObject*) { Close(); }

void TF_Print_Form5::Preview(ui::TObject*, report::TppReport& Report) {
  ui::TApplication* application = Application();
  if (!application) {
    throw ui::EInvalidOperation(
        QStringLiteral("A janela '%1' não pertence à aplicação: não pode abrir a visualização").arg(Name()));
  }
  application->CreateForm(F_Preview);
  // Released on every way out; the window may already be gone when Execute returns (the
  // application freed it), and F_Preview must not point at a window on its way out.
  struct ReleaseWhenDone {
    QPointer<TF_Preview> window;
    ~ReleaseWhenDone() {
      if (F_Preview == window.data()) F_Preview = nullptr;
      if (window) window->Release();
    }
  } release{F_Preview};
  F_Preview->Execute(Report);
}

void TF_Print_Form5::CliqueVisualiza(ui::TObject* Sender) {
  guardedClick(EventoVisualizaFilho, *B_Visualiza, Sender);
}

void TF_Print_Form5::CliqueImprime(ui::TObject* Sender) {
  guardedClick(EventoImprimeFilho, *B_Imprime, Sender);
}

void TF_Print_Form5::guardedClick(const ui::TNotifyEvent& saved, const ui::TSpeedButton& button,
                                  ui::TObject* Sender) {
  // The focused editor loses the focus, so its OnExit runs before the action.
  SetActiveControl(nullptr);
  // A click delivered while an action runs (from a nested event loop) does nothing.
  if (BotaoClicado) ui::Abort();
  BotaoClicado = true;
  // Reset on every way out, unless the action freed the window.
  struct ResetFlag {
    QPointer<TF_Print_Form5> form;
    ~ResetFlag() {
      if (form) form->BotaoClicado = false;
    }
  } reset{this};
  // A derived window must bind an action: say which button lacks one instead of
  // letting an empty handler fail without a name.
  if (!saved) {
    throw ui::EInvalidOperation(
        QStringLiteral("A janela '%1' não tem ação para o botão '%2'").arg(Name(), button.Name()));
  }
  saved(Sender);
}
