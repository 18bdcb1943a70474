#pragma once
// TF_Preview: a report shown on screen page by page before printing. A tool bar with
// close, print, the page buttons around a page-number box and a zoom list sits over the
// report engine's viewer; the page box also pages and scrolls the viewer from the
// keyboard. The report is generated when the page box first takes the focus in a
// showing, which is as soon as the window shows.
//
// Callers create the window (TApplication::CreateForm), call Execute with a report whose
// device is the screen and release the window when Execute returns.
#include "platform/ui/Buttons.h"
#include "platform/ui/ChoiceCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace report {
class TppReport;
}

class TNumEdit;
class TppViewerControl;

class TF_Preview : public ui::TForm {
  Q_OBJECT
 public:
  TF_Preview();
  // Clears F_Preview when it refers to this window.
  ~TF_Preview() override;

  // Attaches the report to the viewer and shows the window modally; returns when it
  // closes.
  void Execute(report::TppReport& report);

  // Handlers bound by the form description.
  void FormShow(ui::TObject* Sender);
  void NumEdit1Enter(ui::TObject* Sender);
  void NumEdit1Exit(ui::TObject* Sender);
  void NumEdit1KeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
  void SpeedButton3Click(ui::TObject* Sender);
  void SpeedButton4Click(ui::TObject* Sender);
  void SpeedButton5Click(ui::TObject* Sender);
  void SpeedButton6Click(ui::TObject* Sender);
  void AdrockComboBox1Change(ui::TObject* Sender);
  void ppViewer1PageChange(ui::TObject* Sender);
  void ppViewer1StatusChange(ui::TObject* Sender);
  void B_ImprimeClick(ui::TObject* Sender);
  void B_SairClick(ui::TObject* Sender);
  void Imprime1Click(ui::TObject* Sender);
  void Irparapgina1Click(ui::TObject* Sender);
  void Zoom1Click(ui::TObject* Sender);
  void Sair1Click(ui::TObject* Sender);

  ui::TToolBar* ToolBar1 = nullptr;
  ui::TSpeedButton* B_Sair = nullptr;
  ui::TSpeedButton* B_Imprime = nullptr;
  ui::TSpeedButton* SpeedButton3 = nullptr;
  ui::TSpeedButton* SpeedButton4 = nullptr;
  ui::TSpeedButton* SpeedButton5 = nullptr;
  ui::TSpeedButton* SpeedButton6 = nullptr;
  TNumEdit* NumEdit1 = nullptr;
  ui::TComboBox* AdrockComboBox1 = nullptr;
  TppViewerControl* ppViewer1 = nullptr;
  ui::TLabel* L_Status = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  ui::TMenuItem* Imprime1 = nullptr;
  ui::TMenuItem* Irparapgina1 = nullptr;
  ui::TMenuItem* Zoom1 = nullptr;
  ui::TMenuItem* Sair1 = nullptr;

  // The report has been generated in this showing.
  bool Executed = false;

 protected:
  void CreateComponents() override;

 private:
  void fitZoomBox();
};

// The module's preview window while one exists, or null.
extern TF_Preview* F_Preview;
