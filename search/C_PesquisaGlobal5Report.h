#pragma once
// The shared report search dialog with marking, F_PesquisaGlobal5Report: created hidden
// at library load and kept until LibExit. Its behaviour comes later; for now it is a
// plain window.
#include "platform/ui/Form.h"

class TF_PesquisaGlobal5Report : public ui::TForm {
  Q_OBJECT
 public:
  TF_PesquisaGlobal5Report();
};

// The module's one instance (owned by the module's application object), or null.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
