/*
 * Loads the root window description and binds five tool bar fields to its components by name; it
 * registers no handlers.
 */
#include "forms/C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5() {
  AddDescription(QStringLiteral(":/forms/C_Global_Form5.json"));
  DeclareComponent(Panel_ToolBar, QStringLiteral("Panel_ToolBar"));
  DeclareComponent(Panel_TopToolBar, QStringLiteral("Panel_TopToolBar"));
  DeclareComponent(ToolBar1, QStringLiteral("ToolBar1"));
  DeclareComponent(Bevel_Panel, QStringLiteral("Bevel_Panel"));
  DeclareComponent(Panel_Separator_1, QStringLiteral("Panel_Separator_1"));
}
