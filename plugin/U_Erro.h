#pragma once
// The error dialog F_Erro: created hidden at library load, kept until LibExit. DBSync
// makes Translate the exception handler of the module's application object, so every
// error raised while the module's windows run ends up here.
#include "platform/ui/Form.h"

#include <exception>

class TF_Erro : public ui::TForm {
  Q_OBJECT
 public:
  TF_Erro();

  // Shows the error's text in an error box. The server's translation of database errors
  // and the technical details come with the full dialog.
  void Translate(const std::exception& error);
};

// The module's one instance (owned by the module's application object), or null.
extern TF_Erro* F_Erro;
