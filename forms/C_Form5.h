#pragma once
// TF_Single_Form5: the base of the module's ordinary windows with a close button. Esc
// (the window's popup menu item Sair1) presses B_Sair, so a derived window that changes
// the close button's handler changes Esc too. With key preview on, the window sees
// Enter first: it moves the focus to the next control, except in a data grid (the
// selected column moves right, wrapping to the first) and in a memo (a new line).
//
// A derived window calls the inherited handler first, then adds its own steps; the
// handlers are virtual so that the bindings of this description reach the overrides.
#include "forms/C_Global_Form5.h"
#include "platform/ui/Menus.h"

class TF_Single_Form5 : public TF_Global_Form5 {
  Q_OBJECT
 public:
  TF_Single_Form5();

  // Lets the application handle the window messages already waiting.
  virtual void FormCreate(ui::TObject* Sender);
  // Extension points for derived windows; nothing of their own.
  virtual void FormShow(ui::TObject* Sender);
  virtual void FormDestroy(ui::TObject* Sender);
  virtual void FormKeyPress(ui::TObject* Sender, QChar& Key);
  // Closes the window (a modal one ends with the cancel result).
  virtual void B_SairClick(ui::TObject* Sender);
  // Esc: presses B_Sair.
  virtual void Sair1Click(ui::TObject* Sender);

  ui::TSpeedButton* B_Sair = nullptr;
  ui::TPopupMenu* PopupMenu3 = nullptr;
  ui::TMenuItem* Sair1 = nullptr;
};
