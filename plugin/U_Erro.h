#pragma once
// The error dialog F_Erro: created hidden at library load, kept until LibExit. DBSync
// makes Translate the exception handler of the module's application object, so every
// error raised while the module's windows run ends up here (the silent abort never
// does: the dispatch point drops it).
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QString>
#include <exception>

class TF_Erro : public ui::TForm {
  Q_OBJECT
 public:
  TF_Erro();

  // The exception handler. An error whose text holds "CTB_ONLINE" records the accounting
  // inconsistencies on the server, lists them (only when there are any) and clears them
  // again, without this dialog. Any other error: its text is kept as the technical
  // message, the server translates it for the user, and the dialog shows the translation
  // modally. Should the translation itself fail, the dialog shows the raw text instead.
  void Translate(const std::exception& E);

  // OK and "Fechar": closes the dialog.
  void SpeedButton1Click(ui::TObject* Sender);
  // "Copiar informações técnicas": the message shown and the technical message on the
  // clipboard, as five lines each ended by CR LF.
  void Copiarinformaestcnicas1Click(ui::TObject* Sender);

  // The memo's text as the user sees it, lines separated by CR LF.
  QString MensagemExibida() const;

  // The raw text of the last error shown.
  QString sMensagemTecnica;

  ui::TImage* Image1 = nullptr;
  ui::TSpeedButton* SpeedButton1 = nullptr;
  ui::TImage* Image2 = nullptr;
  ui::TMemo* Memo1 = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  ui::TMenuItem* Copiarinformaestcnicas1 = nullptr;
  ui::TMenuItem* Fechar1 = nullptr;

 protected:
  // The artwork is drawn, not loaded.
  void CreateComponents() override;

 private:
  void mostraMensagem(const QString& mensagemTecnica);
  void processaInconsistencias();
};

// The module's one instance (owned by the module's application object), or null.
extern TF_Erro* F_Erro;
