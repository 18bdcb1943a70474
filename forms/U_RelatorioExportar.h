#pragma once
// TF_RelatorioExportar: the export chooser. The user picks a format (Excel or PDF) and
// a file path; "&Salvar" (the consultation window's search button, renamed) writes the
// caller's rows as a workbook or the caller's report as a PDF through a hidden print
// form of the window's own, and the window stays open for another export. It closes
// with "&Sair" or Esc.
//
// Opened by TF_Print_Form5::exportar_relatorio, which sets Q_Registro, ppRelatorio and
// NumeroTotalColunas before showing it modally.
#include "forms/C_Consult_Form5.h"
#include "platform/ui/ChoiceCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QPointer>

namespace db {
class Query;
}
namespace report {
class TppReport;
}

class TF_Print_Form5;
class TSaveDialog;

class TF_RelatorioExportar : public TF_Consult_Form5 {
  Q_OBJECT
 public:
  // The formats in the order of cxComboFormaExportar's items.
  enum Formato { fmExcel = 0, fmPDF = 1 };

  TF_RelatorioExportar();
  // Clears F_RelatorioExportar when it refers to this window.
  ~TF_RelatorioExportar() override;

  // Creates the hidden print form that provides the exports (F_Print_Form5).
  void FormCreate(ui::TObject* Sender) override;
  // Selects "Excel".
  void FormShow(ui::TObject* Sender) override;
  // Schedules the release of the hidden print form.
  void FormDestroy(ui::TObject* Sender) override;
  // Salvar: exports in the chosen format to the typed path ("PDF" appends ".pdf").
  void B_LocalizaClick(ui::TObject* Sender) override;
  // Chooses the path in the save dialog, proposing a folder and a name for the format.
  void b_arquivoClick(ui::TObject* Sender);

  // The print form this window exports through; null once it is gone.
  TF_Print_Form5* PrintForm() const { return printForm_; }

  ui::TLabel* Label1 = nullptr;
  ui::TComboBox* cxComboFormaExportar = nullptr;
  ui::TLabel* Label11 = nullptr;
  ui::TEdit* caminho = nullptr;
  ui::TSpeedButton* b_arquivo = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;

  // Set by the caller: the rows for a workbook, the report for a PDF, and a column
  // count this window hands over unused.
  db::Query* Q_Registro = nullptr;
  report::TppReport* ppRelatorio = nullptr;
  int NumeroTotalColunas = 0;

 protected:
  void CreateComponents() override;

 private:
  QPointer<TF_Print_Form5> printForm_;
};

// The module's export chooser while one exists, or null.
extern TF_RelatorioExportar* F_RelatorioExportar;
