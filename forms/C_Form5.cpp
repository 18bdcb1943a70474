/*
 * Gives the module's ordinary windows their close button, an Esc menu item routed through that
 * button, and Enter-key navigation. The handlers are registered by name so that the description's
 * bindings reach them.
 */
#include "forms/C_Form5.h"

#include "forms/EnterKey.h"
#include "platform/ui/Application.h"

TF_Single_Form5::TF_Single_Form5() {
  AddDescription(QStringLiteral(":/forms/C_Form5.json"));
  RegisterHandler(QStringLiteral("FormCreate"), &TF_Single_Form5::FormCreate);
  RegisterHandler(QStringLiteral("FormShow"), &TF_Single_Form5::FormShow);
  RegisterHandler(QStringLiteral("FormDestroy"), &TF_Single_Form5::FormDestroy);
  RegisterHandler(QStringLiteral("FormKeyPress"), &TF_Single_Form5::FormKeyPress);
  RegisterHandler(QStringLiteral("B_SairClick"), &TF_Single_Form5::B_SairClick);
  RegisterHandler(QStringLiteral("Sair1Click"), &TF_Single_Form5::Sair1Click);
  DeclareComponent(B_Sair, QStringLiteral("B_Sair"));
  DeclareComponent(PopupMenu3, QStringLiteral("PopupMenu3"));
  DeclareComponent(Sair1, QStringLiteral("Sair1"));
}

void TF_Single_Form5::FormCreate(ui::TObject*) { ui::TApplication::ProcessMessages(); }

void TF_Single_Form5::FormShow(ui::TObject*) {}

void TF_Single_Form5::FormDestroy(ui::TObject*) {}

// The key is passed by reference so that the shared Enter handling can change or consume it.
void TF_Single_Form5::FormKeyPress(ui::TObject*, QChar& Key) { forms::HandleEnterKey(*this, Key); }

void TF_Single_Form5::B_SairClick(ui::TObject*) { Close(); }

void TF_Single_Form5::Sair1Click(ui::TObject*) { B_Sair->Click(); }
