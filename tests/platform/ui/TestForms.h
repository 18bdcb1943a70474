/*
 * Test windows built from description resources. BaseForm loads its description, registers its
 * handlers by the event names the description uses, and declares the components it expects to
 * find. DerivedForm layers a second description over the base one and overrides two virtual
 * handlers, each of which still calls the base version first. BrokenForm only loads its own
 * description resource, and FailingForm throws from OnCreate. The handlers append to a shared log,
 * so tests can check which handler ran and in what order.
 */
#pragma once
// Small windows for the UI tests: a base window with a description of its own and a
// derived one whose description adds to the base's and whose handlers override it.
#include "platform/ui/Buttons.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"

#include <QStringList>

namespace uitest {

class BaseForm : public ui::TForm {
  Q_OBJECT
 public:
  // Handlers are found by string, so each name must match an event name in the description.
  // DeclareComponent pairs each pointer member with the component name it should point to.
  BaseForm() {
    AddDescription(QStringLiteral(":/forms/BaseForm.json"));
    RegisterHandler(QStringLiteral("FormCreate"), &BaseForm::FormCreate);
    RegisterHandler(QStringLiteral("FormKeyPress"), &BaseForm::FormKeyPress);
    RegisterHandler(QStringLiteral("B_VisualizaClick"), &BaseForm::B_VisualizaClick);
    RegisterHandler(QStringLiteral("B_SairClick"), &BaseForm::B_SairClick);
    RegisterHandler(QStringLiteral("Sair1Click"), &BaseForm::Sair1Click);
    RegisterHandler(QStringLiteral("Edt_CodigoExit"), &BaseForm::Edt_CodigoExit);
    RegisterHandler(QStringLiteral("Edt_CodigoKeyDown"), &BaseForm::Edt_CodigoKeyDown);
    DeclareComponent(B_Visualiza, QStringLiteral("B_Visualiza"));
    DeclareComponent(B_Sair, QStringLiteral("B_Sair"));
    DeclareComponent(Edt_Codigo, QStringLiteral("Edt_Codigo"));
    DeclareComponent(Edt_Nome, QStringLiteral("Edt_Nome"));
    DeclareComponent(MLista, QStringLiteral("MLista"));
  }

  virtual void FormCreate(ui::TObject*) { log << QStringLiteral("Base.FormCreate"); }
  virtual void B_VisualizaClick(ui::TObject* sender) {
    log << QStringLiteral("Base.B_VisualizaClick:") + sender->objectName();
  }
  void B_SairClick(ui::TObject*) { Close(); }
  void Sair1Click(ui::TObject*) { B_Sair->Click(); }

  // Enter moves on, except in a memo.
  void FormKeyPress(ui::TObject*, QChar& key) {
    ui::TControl* active = ActiveControl();
    // Only Enter (code 13) is handled, and not while a memo is active, so the memo still gets its
    // new lines. The key is cleared to 0 before SelectNext moves focus.
    if (key != QChar(13) || (active && qobject_cast<ui::TMemo*>(&active->Widget()))) return;
    key = QChar(0);
    SelectNext();
  }

  void Edt_CodigoExit(ui::TObject*) {
    log << QStringLiteral("Edt_CodigoExit");
    // onCodigoExit is an optional hook a test may set; the exit is logged either way.
    if (onCodigoExit) onCodigoExit();
  }
  void Edt_CodigoKeyDown(ui::TObject*, ui::Word& key, ui::TShiftState shift) {
    // Logs the key and shift as numbers. F3 goes through B_Visualiza->Click(), the same path as a
    // real click on the button.
    log << QStringLiteral("KeyDown:%1:%2").arg(key).arg(shift.toInt());
    if (key == ui::VK_F3) B_Visualiza->Click();
  }

  std::function<void()> onCodigoExit;
  QStringList log;
  ui::TSpeedButton* B_Visualiza = nullptr;
  ui::TSpeedButton* B_Sair = nullptr;
  ui::TEdit* Edt_Codigo = nullptr;
  ui::TEdit* Edt_Nome = nullptr;
  ui::TMemo* MLista = nullptr;
};

class DerivedForm : public BaseForm {
  Q_OBJECT
 public:
  DerivedForm() {
    AddDescription(QStringLiteral(":/forms/DerivedForm.json"));
    RegisterHandler(QStringLiteral("ChkBxOpcaoClick"), &DerivedForm::ChkBxOpcaoClick);
    DeclareComponent(B_Imprime, QStringLiteral("B_Imprime"));
    DeclareComponent(ChkBxOpcao, QStringLiteral("ChkBxOpcao"));
  }

  // The base runs first, so the log shows Base.FormCreate before Derived.FormCreate.
  void FormCreate(ui::TObject* sender) override {
    BaseForm::FormCreate(sender);
    log << QStringLiteral("Derived.FormCreate");
  }
  // The base line is logged before the derived one, and onVisualiza runs last, once both are in
  // the log.
  void B_VisualizaClick(ui::TObject* sender) override {
    BaseForm::B_VisualizaClick(sender);
    log << QStringLiteral("Derived.B_VisualizaClick:") + sender->objectName();
    if (onVisualiza) onVisualiza();
  }
  void ChkBxOpcaoClick(ui::TObject*) { log << QStringLiteral("ChkBxOpcaoClick"); }

  std::function<void()> onVisualiza;
  ui::TSpeedButton* B_Imprime = nullptr;
  ui::TCheckBox* ChkBxOpcao = nullptr;
};

class BrokenForm : public ui::TForm {
  Q_OBJECT
 public:
  BrokenForm() { AddDescription(QStringLiteral(":/forms/BrokenForm.json")); }
};

// A form without a description whose OnCreate raises.
class FailingForm : public ui::TForm {
  Q_OBJECT
 public:
  FailingForm() {
    // The constructor only sets OnCreate; the exception comes later, when creation runs OnCreate.
    OnCreate = [](ui::TObject*) { throw std::runtime_error("falhou na criação"); };
  }
};

}  // namespace uitest
