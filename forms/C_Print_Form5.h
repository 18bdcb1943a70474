#pragma once
// TF_Print_Form5: the base of the printable report windows. A white tool bar carries
// preview, print, export and send (both hidden until a derived window shows them) and
// close; a translator switches captions, hints and the message boxes' texts with the
// data module's language.
//
// The click guard: FormCreate keeps the handlers that the descriptions bound to
// B_Visualiza and B_Imprime and puts its wrappers in their place, so a click that
// arrives while one of those actions still runs (from the event loop of a preview or a
// progress window) ends silently. A derived window therefore binds its actions in its
// description (handlers assigned in code after creation bypass the guard) and keeps
// FormCreate as its OnCreate, or calls it first.
//
// With key preview on, the window sees Enter first: it moves the focus to the next
// control, except in a data grid (the selected column moves right, wrapping to the
// first) and in a memo (a new line).
//
// Handlers are virtual so that the bindings of this description reach a derived
// window's overrides, which call the inherited handler first.
//
// The export services write a query's rows as an xlsx workbook, a report as a PDF file,
// and open the export chooser (TF_RelatorioExportar) over both. Every file is written
// whole or not at all: into a temporary file beside the target, renamed over it at the
// end, so a failure leaves the previous file as it was. A written workbook opens in the
// desktop's program for it.
#include "forms/XlsxWorkbook.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QString>

namespace db {
class Query;
}
namespace lang {
class TsiLang;
}
namespace report {
class TppReport;
}

class TF_Print_Form5 : public ui::TForm {
  Q_OBJECT
 public:
  TF_Print_Form5();
  // Clears F_Print_Form5 when it refers to this window.
  ~TF_Print_Form5() override;

  // Installs the click guard over the handlers bound to B_Visualiza and B_Imprime.
  virtual void FormCreate(ui::TObject* Sender);
  // Extension points for derived windows; nothing of their own.
  virtual void FormShow(ui::TObject* Sender);
  virtual void B_VisualizaClick(ui::TObject* Sender);
  virtual void B_ImprimeClick(ui::TObject* Sender);
  // Enter: the next control, or the grid's next column; a memo keeps the key.
  virtual void FormKeyPress(ui::TObject* Sender, QChar& Key);
  // Closes the window (a modal one ends with the cancel result).
  virtual void B_SairClick(ui::TObject* Sender);
  // Printer set-up, for a derived window with a set-up button.
  virtual void B_ConfiguraClick(ui::TObject* Sender);
  // Closes the window, for a derived window's own close button.
  virtual void ToolButton6Click(ui::TObject* Sender);

  // Shows the report in a new preview window (F_Preview) modally and releases the
  // window afterwards, also when the preview raised.
  void Preview(ui::TObject* Sender, report::TppReport& Report);

  // Opens the export chooser modally over the rows (for a workbook) and the report (for
  // a PDF), and releases it afterwards, also when it raised. NumeroTotalColunas is
  // handed to the chooser, which does not use it.
  void exportar_relatorio(db::Query* Q_Registro, report::TppReport* ppRelatorio, int NumeroTotalColunas);
  // Writes the rows to `caminho` as a workbook through XLS: the first sheet, renamed
  // "Relatório", is cleared and filled (a header row of display names, then the records
  // typed by their fields' types) and one more empty sheet is appended on every call.
  // An existing file is replaced without a question. Then offers to open the file. A
  // failure shows "Erro ao Gerar Arquivo!" with its reason and goes no further.
  void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
  // Prints the report into the PDF file `caminho`, after asking before replacing an
  // existing file (No: nothing happens). The report's device stays "PDFFile" with
  // `caminho` as its file. Failures go on to the caller.
  void exportar_pdf(report::TppReport& ppRelatorio, const QString& caminho);
  // Writes the first NumeroTotalColunas fields (0: all) to `caminho` as a new workbook
  // of one sheet, each value typed by what its text reads as, after asking before
  // replacing an existing file; then opens it. Failures go on to the caller.
  void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);

  // The workbook of exportar_excel2, kept for the life of the form.
  forms::XlsxWorkbook XLS;

  ui::TPrintDialog* PrintDialog1 = nullptr;
  ui::TPanel* Panel_ToolBar = nullptr;
  ui::TPanel* Panel_TopToolBar = nullptr;
  ui::TToolBar* ToolBar1 = nullptr;
  ui::TSpeedButton* B_Sair = nullptr;
  ui::TSpeedButton* B_Imprime = nullptr;
  ui::TSpeedButton* B_Visualiza = nullptr;
  ui::TSpeedButton* B_Envia = nullptr;
  ui::TSpeedButton* B_Exportar = nullptr;
  ui::TBevel* Bevel_Panel = nullptr;
  lang::TsiLang* siLang_F_Print_Form5 = nullptr;
  ui::TToolButton* ToolButton1 = nullptr;

  // For derived windows; this class never reads or writes them.
  db::Query* MainTable = nullptr;
  report::TppReport* ppRelatorio = nullptr;
  int QuantidadeColunas = 0;
  int forma_exportar = 0;
  QString caminho;

 protected:
  // Links the translator to the data module's language dispatcher when the module
  // exists. A derived window that builds components in code calls this one first.
  void CreateComponents() override;

  // Opens a written workbook in the desktop's program for it, the window staying live
  // while the desktop answers; a warning when there is none.
  void AbrePlanilha(const QString& FileName);
  // True when there is no file at `caminho` or the user lets it be replaced.
  static bool ConfirmaSubstituicao(const QString& caminho);

 private:
  // The guard wrappers that FormCreate puts on B_Visualiza and B_Imprime.
  void CliqueVisualiza(ui::TObject* Sender);
  void CliqueImprime(ui::TObject* Sender);
  void guardedClick(const ui::TNotifyEvent& saved, const ui::TSpeedButton& button, ui::TObject* Sender);

  // True while a guarded action runs.
  bool BotaoClicado = false;
  // The handlers the descriptions bound, saved by FormCreate for the form's life.
  ui::TNotifyEvent EventoVisualizaFilho;
  ui::TNotifyEvent EventoImprimeFilho;
};

// The module's plain print form while one exists (the export chooser's), or null.
extern TF_Print_Form5* F_Print_Form5;
