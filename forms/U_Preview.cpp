/*
 * Implements TF_Preview on top of the components its form description creates. The constructor
 * binds the description's handler names to methods and its component names to the member pointers.
 * CreateComponents then sets up the buttons and widens the zoom box. Execute attaches the caller's
 * report to the viewer and shows the window modally, and the report is generated on the page box's
 * first entry in each showing. From then on, the page box, buttons, zoom list and popup menu drive
 * the viewer, whose page and status events feed back into the page box and the status label.
 */
#include "forms/U_Preview.h"

#include "forms/NumEdit.h"
#include "forms/U_PreviewGlyphs.h"
#include "forms/U_PreviewViewer.h"
#include "platform/report/Report.h"
#include "platform/sys/Format.h"
#include "platform/ui/Keys.h"

#include <QComboBox>
#include <QScrollBar>

// Cleared by the destructor only while it still points at the window being destroyed.
TF_Preview* F_Preview = nullptr;

namespace {

// The zoom list, in the order of its items.
enum class Zoom { PageWidth, WholePage, Percentage };
struct ZoomItem {
  const char* text;
  Zoom zoom;
  int percent;
};
// The zoom box's text is compared with these texts: "Tamanho Normal" and "100%" both give 100
// percent, and a text not listed here changes no zoom.
constexpr ZoomItem kZoomItems[] = {
    {"Largura da Página", Zoom::PageWidth, 0},
    {"Página Inteira", Zoom::WholePage, 0},
    {"Tamanho Normal", Zoom::Percentage, 100},
    {"10%", Zoom::Percentage, 10},
    {"25%", Zoom::Percentage, 25},
    {"50%", Zoom::Percentage, 50},
    {"75%", Zoom::Percentage, 75},
    {"100%", Zoom::Percentage, 100},
    {"150%", Zoom::Percentage, 150},
};

// Page keys scroll by this many line steps.
constexpr int kPageLines = 10;

}  // namespace

TF_Preview::TF_Preview() {
  // The number box and viewer classes are registered before the description that names them is
  // added.
  RegisterNumEdit();
  RegisterPreviewViewer();
  AddDescription(QStringLiteral(":/forms/U_Preview.json"));
  RegisterHandler(QStringLiteral("FormShow"), &TF_Preview::FormShow);
  RegisterHandler(QStringLiteral("NumEdit1Enter"), &TF_Preview::NumEdit1Enter);
  RegisterHandler(QStringLiteral("NumEdit1Exit"), &TF_Preview::NumEdit1Exit);
  RegisterHandler(QStringLiteral("NumEdit1KeyDown"), &TF_Preview::NumEdit1KeyDown);
  RegisterHandler(QStringLiteral("SpeedButton3Click"), &TF_Preview::SpeedButton3Click);
  RegisterHandler(QStringLiteral("SpeedButton4Click"), &TF_Preview::SpeedButton4Click);
  RegisterHandler(QStringLiteral("SpeedButton5Click"), &TF_Preview::SpeedButton5Click);
  RegisterHandler(QStringLiteral("SpeedButton6Click"), &TF_Preview::SpeedButton6Click);
  RegisterHandler(QStringLiteral("AdrockComboBox1Change"), &TF_Preview::AdrockComboBox1Change);
  RegisterHandler(QStringLiteral("ppViewer1PageChange"), &TF_Preview::ppViewer1PageChange);
  RegisterHandler(QStringLiteral("ppViewer1StatusChange"), &TF_Preview::ppViewer1StatusChange);
  RegisterHandler(QStringLiteral("B_ImprimeClick"), &TF_Preview::B_ImprimeClick);
  RegisterHandler(QStringLiteral("B_SairClick"), &TF_Preview::B_SairClick);
  RegisterHandler(QStringLiteral("Imprime1Click"), &TF_Preview::Imprime1Click);
  RegisterHandler(QStringLiteral("Irparapgina1Click"), &TF_Preview::Irparapgina1Click);
  RegisterHandler(QStringLiteral("Zoom1Click"), &TF_Preview::Zoom1Click);
  RegisterHandler(QStringLiteral("Sair1Click"), &TF_Preview::Sair1Click);
  // Each member is bound to the component of the same name in the description.
  DeclareComponent(ToolBar1, QStringLiteral("ToolBar1"));
  DeclareComponent(B_Sair, QStringLiteral("B_Sair"));
  DeclareComponent(B_Imprime, QStringLiteral("B_Imprime"));
  DeclareComponent(SpeedButton3, QStringLiteral("SpeedButton3"));
  DeclareComponent(SpeedButton4, QStringLiteral("SpeedButton4"));
  DeclareComponent(SpeedButton5, QStringLiteral("SpeedButton5"));
  DeclareComponent(SpeedButton6, QStringLiteral("SpeedButton6"));
  DeclareComponent(NumEdit1, QStringLiteral("NumEdit1"));
  DeclareComponent(AdrockComboBox1, QStringLiteral("AdrockComboBox1"));
  DeclareComponent(ppViewer1, QStringLiteral("ppViewer1"));
  DeclareComponent(L_Status, QStringLiteral("L_Status"));
  DeclareComponent(PopupMenu1, QStringLiteral("PopupMenu1"));
  DeclareComponent(Imprime1, QStringLiteral("Imprime1"));
  DeclareComponent(Irparapgina1, QStringLiteral("Irparapgina1"));
  DeclareComponent(Zoom1, QStringLiteral("Zoom1"));
  DeclareComponent(Sair1, QStringLiteral("Sair1"));
}

TF_Preview::~TF_Preview() {
  if (F_Preview == this) F_Preview = nullptr;
}

void TF_Preview::CreateComponents() {
  const auto glyph = [this](const QString& name, PreviewGlyph kind, Qt::ToolButtonStyle style) {
    auto* button = qobject_cast<QToolButton*>(FindComponent(name));
    // A button missing from the description is skipped.
    if (!button) return;
    button->setIcon(PreviewIcon(kind));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(style);
  };
  glyph(QStringLiteral("B_Sair"), PreviewGlyph::Close, Qt::ToolButtonTextUnderIcon);
  glyph(QStringLiteral("B_Imprime"), PreviewGlyph::Print, Qt::ToolButtonTextUnderIcon);
  glyph(QStringLiteral("SpeedButton3"), PreviewGlyph::FirstPage, Qt::ToolButtonIconOnly);
  glyph(QStringLiteral("SpeedButton4"), PreviewGlyph::PriorPage, Qt::ToolButtonIconOnly);
  glyph(QStringLiteral("SpeedButton5"), PreviewGlyph::NextPage, Qt::ToolButtonIconOnly);
  glyph(QStringLiteral("SpeedButton6"), PreviewGlyph::LastPage, Qt::ToolButtonIconOnly);
  fitZoomBox();
}

void TF_Preview::fitZoomBox() {
  // The zoom box shows its longest entry ("Largura da Página") whole in any font; its
  // panel grows with it.
  auto* zoom = dynamic_cast<ui::TControl*>(FindComponent(QStringLiteral("AdrockComboBox1")));
  auto* panel = dynamic_cast<ui::TControl*>(FindComponent(QStringLiteral("Panel3")));
  auto* box = zoom ? qobject_cast<QComboBox*>(&zoom->Widget()) : nullptr;
  if (!box || !panel) return;
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The extra width is how much more the contents need: a hint of 150 against a width of 120
  // widens the box and its panel by 30.
  const int extra = box->sizeHint().width() - zoom->Width();
  if (extra <= 0) return;
  zoom->SetWidth(zoom->Width() + extra);
  panel->SetWidth(panel->Width() + extra);
}

void TF_Preview::Execute(report::TppReport& report) {
  ppViewer1->SetReport(&report);
  // The report is the caller's: once the window has closed the viewer lets it go, so a
  // later run of the report reaches no closed window.
  struct Detach {
    TppViewerControl* viewer;
    ~Detach() { viewer->SetReport(nullptr); }
  } detach{ppViewer1};
  // A window shown again must enter its page box again, which generates the report.
  if (ActiveControl()) SetActiveControl(nullptr);
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowModal();
}

void TF_Preview::FormShow(ui::TObject*) {
  // Each showing starts ungenerated, so the first entry into the page box generates the report
  // again.
  Executed = false;
  // The viewer starts at page width already.
  AdrockComboBox1->SetItemIndex(0);
}

void TF_Preview::NumEdit1Enter(ui::TObject*) {
  // The report is generated once per showing; later entries only move the focus.
  if (Executed) return;
  ppViewer1->Generate();
  Executed = true;
}

void TF_Preview::NumEdit1Exit(ui::TObject*) {
  // The box's value passes through text to become the integer page number that GotoPage takes.
  const QString page = sys::FloatToStr(static_cast<double>(NumEdit1->Value()));
  ppViewer1->GotoPage(sys::StrToInt(page));
}

void TF_Preview::NumEdit1KeyDown(ui::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
  report::TppViewer& viewer = *ppViewer1;
  const int position = viewer.VertPosition();
  // bottom is the last vertical position in the current page: its range minus the visible height.
  const int bottom = viewer.VertRange() - viewer.ClientHeight();
  const int lineStep = viewer.VertScrollBar()->singleStep();
  switch (Key) {
    case ui::VK_RETURN:
      NumEdit1Exit(Sender);
      break;
    case ui::VK_PRIOR:
      // At the top, Page Up goes to the previous page and shows its end; the range is read again
      // after the page change, so this is the new page's bottom.
      if (position == 0) {
        viewer.PriorPage();
        viewer.SetVertPosition(viewer.VertRange() - viewer.ClientHeight());
      } else {
        // Otherwise it scrolls by kPageLines line steps: with a step of 20, that is 200.
        viewer.SetVertPosition(position - kPageLines * lineStep);
      }
      break;
    case ui::VK_NEXT:
      // At the bottom, Page Down goes to the top of the next page.
      if (position == bottom) {
        viewer.NextPage();
        viewer.SetVertPosition(0);
      } else {
        viewer.SetVertPosition(position + kPageLines * lineStep);
      }
      break;
    case ui::VK_END:
      // Only Ctrl on its own jumps pages; Ctrl with another modifier, or no modifier, scrolls
      // within the page.
      if (Shift == ui::TShiftState(ui::ssCtrl)) {
        viewer.LastPage();
      } else {
        viewer.SetVertPosition(bottom);
      }
      break;
    case ui::VK_HOME:
      if (Shift == ui::TShiftState(ui::ssCtrl)) {
        viewer.FirstPage();
      } else {
        viewer.SetVertPosition(0);
      }
      break;
    case ui::VK_LEFT:
      // Left and right scroll by the horizontal bar's single step.
      viewer.SetHorzPosition(viewer.HorzPosition() - viewer.HorzScrollBar()->singleStep());
      break;
    case ui::VK_RIGHT:
      viewer.SetHorzPosition(viewer.HorzPosition() + viewer.HorzScrollBar()->singleStep());
      break;
    case ui::VK_UP:
      viewer.SetVertPosition(position - lineStep);
      break;
    case ui::VK_DOWN:
      viewer.SetVertPosition(position + lineStep);
      break;
    default:
      break;
  }
}

void TF_Preview::SpeedButton3Click(ui::TObject*) { ppViewer1->FirstPage(); }
void TF_Preview::SpeedButton4Click(ui::TObject*) { ppViewer1->PriorPage(); }
void TF_Preview::SpeedButton5Click(ui::TObject*) { ppViewer1->NextPage(); }
void TF_Preview::SpeedButton6Click(ui::TObject*) { ppViewer1->LastPage(); }

void TF_Preview::AdrockComboBox1Change(ui::TObject*) {
  const QString chosen = AdrockComboBox1->Text();
  for (const ZoomItem& item : kZoomItems) {
    // The first matching item wins and ends the loop.
    if (chosen != QString::fromUtf8(item.text)) continue;
    switch (item.zoom) {
      case Zoom::PageWidth:
        ppViewer1->SetZoomSetting(report::ZoomSetting::PageWidth);
        break;
      case Zoom::WholePage:
        ppViewer1->SetZoomSetting(report::ZoomSetting::WholePage);
        break;
      case Zoom::Percentage:
        ppViewer1->SetZoomPercentage(item.percent);
        break;
    }
    break;
  }
  // Focus returns to the page box so its keys keep driving the viewer.
  NumEdit1->SetFocus();
}

// A page change from any source shows up in the page box.
void TF_Preview::ppViewer1PageChange(ui::TObject*) { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(ui::TObject*) { L_Status->SetCaption(ppViewer1->Status()); }

void TF_Preview::B_ImprimeClick(ui::TObject*) { ppViewer1->Print(); }

void TF_Preview::B_SairClick(ui::TObject*) { Close(); }

// The menu items act through the buttons' Click, so they do whatever the button's click does.
void TF_Preview::Imprime1Click(ui::TObject*) { B_Imprime->Click(); }

// Focusing the page box lets the user type a page; on the first entry in a showing, it also
// generates the report.
void TF_Preview::Irparapgina1Click(ui::TObject*) { NumEdit1->SetFocus(); }

void TF_Preview::Zoom1Click(ui::TObject*) { AdrockComboBox1->SetFocus(); }

void TF_Preview::Sair1Click(ui::TObject*) { B_Sair->Click(); }
