#include "forms/C_Form5.h"

#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/StdCtrls.h"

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

void TF_Single_Form5::FormKeyPress(ui::TObject*, QChar& Key) {
  if (Key != QChar(13)) return;
  ui::TControl* active = ActiveControl();
  if (auto* grid = dynamic_cast<ui::TDBGrid*>(active)) {
    // The key goes on to the grid.
    grid->SetSelectedIndex(grid->SelectedIndex() < grid->FieldCount() - 1 ? grid->SelectedIndex() + 1 : 0);
    return;
  }
  if (dynamic_cast<ui::TMemo*>(active)) return;
  Key = QChar(0);
  SelectNext();
}

void TF_Single_Form5::B_SairClick(ui::TObject*) { Close(); }

void TF_Single_Form5::Sair1Click(ui::TObject*) { B_Sair->Click(); }
