#pragma once
// The shared single-selection search dialog F_PesquisaGlobal5: created hidden at library
// load and kept until LibExit. Its search behaviour comes later; for now it is a plain
// window.
#include "platform/ui/Form.h"

class TF_PesquisaGlobal5 : public ui::TForm {
  Q_OBJECT
 public:
  TF_PesquisaGlobal5();
};

// The module's one instance (owned by the module's application object), or null.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
