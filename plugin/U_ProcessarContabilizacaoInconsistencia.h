#pragma once
// The accounting inconsistency list: the rows the server recorded for an error marked
// "CTB_ONLINE", in a grid with a row count, printable as an A4 report. The error dialog
// creates one per marked error and releases it when that error's handling ends.
#include "forms/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Buttons.h"

#include <QString>

namespace ui {
class TcxGrid;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
  Q_OBJECT
 public:
  TF_ProcessarContabilizacaoInconsistencia();

  // The base window's creation step, then the report header's company and period.
  void FormCreate(ui::TObject* Sender) override;
  void FormShow(ui::TObject* Sender) override;
  // Prints the list: the report engine's print dialog, then the printer.
  void B_ImprimeClick(ui::TObject* Sender);
  // Before each print run: the header labels take the company and the period.
  void RelatorioBeforePrint();

  db::Query Q_Inconsistencia{QStringLiteral("Data_Base")};
  db::DataSource DS_Inconsistencia{&Q_Inconsistencia};
  report::TppReport Relatorio;

  ui::TToolButton* ToolButton1 = nullptr;
  ui::TSpeedButton* B_Imprime = nullptr;
  ui::TcxGrid* cxGrid1 = nullptr;

  // The current company's name and the period "dd/mm/yyyy a dd/mm/yyyy" (server date
  // both times), shown in the report header.
  QString sEmpresaContabil;
  QString sPeriodoContabil;

 protected:
  // The query opens as the window is created, before FormCreate.
  void CreateComponents() override;
};
