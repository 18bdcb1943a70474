#pragma once
// TF_Global_Form5: the root of the module's ordinary windows. Its description gives the
// window its size and the white tool bar strip at the top (a spacer, the tool bar and
// the separator line under it); derived windows put their buttons into ToolBar1. It
// has no code of its own.
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"

class TF_Global_Form5 : public ui::TForm {
  Q_OBJECT
 public:
  TF_Global_Form5();

  ui::TPanel* Panel_ToolBar = nullptr;
  ui::TPanel* Panel_TopToolBar = nullptr;
  ui::TToolBar* ToolBar1 = nullptr;
  ui::TBevel* Bevel_Panel = nullptr;
  ui::TPanel* Panel_Separator_1 = nullptr;
};
