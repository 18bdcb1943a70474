#pragma once
// What the income statement window's tests stand on: the module started and connected
// to a small ERP database of its own (companies, a branch, accounts, families, groups
// and warehouses written for these cases), the window created by the module's
// application and shown, a recorder in place of the message boxes and another in place
// of the error dialog.
#include "platform/ui/Messages.h"
#include "plugin/LibraryModule.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"
#include "tests/plugin/PluginFixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Reads the list texts a run leaves for the report header.
struct IncomeStatementWindowProbe {
  static QString Almoxarifado(const TF_RDemonstrativoResultadoExercicio& w) { return w.Almoxarifado; }
  static QString DesconsideraContas(const TF_RDemonstrativoResultadoExercicio& w) {
    return w.DesconsideraContas;
  }
  static QString DesconsideraGrupo(const TF_RDemonstrativoResultadoExercicio& w) {
    return w.DesconsideraGrupo;
  }
  static QString CategoriaCompra(const TF_RDemonstrativoResultadoExercicio& w) { return w.CategoriaCompra; }
};

class TNumEdit;
namespace db {
class Query;
}

namespace windowtest {

// Types the code into the field and leaves it with Tab, as the user does. Entering the
// field selects its text, so typing replaces it.
void TypeAndLeave(TNumEdit* field, const QString& text);
// Replaces a query's statement (closing it first).
void SetStatement(db::Query& query, const char* text);

// The window with the report step observed: how often it ran and for which button.
class ObservedWindow : public TF_RDemonstrativoResultadoExercicio {
  Q_OBJECT
 public:
  QList<QObject*> reports;

 protected:
  void ImprimeRelatorio(ui::TObject* Sender) override { reports << Sender; }
};

// The fixture's data, by code:
//   companies 1 to 3 and 12 ("Empresa N"); the user sees 1, 2 and 12; 2 is a branch of 1;
//   accounts of company 1: 1234 "Despesas Gerais", 1235 "Despesas Bancárias",
//     500 "Resultado" (has the sub-account 501), 600 "Conta Encerrada" (inactive);
//   account of company 2: 700 "Fretes da Filial"; of company 3: 800 "Outra Empresa";
//   families 1 "Alimentos", 2 "Bebidas", 1500 "Limpeza";
//   groups 10 "Grãos" and 11 "Farinhas" (inactive) of family 1, 20 "Sucos" of family 2,
//     2001 "Detergentes" of family 1500;
//   warehouses of company 1: 1 and 7 active, 3 inactive; of company 2: 5; of company 3: 9;
//   materials: 1 of kind 'P' in group 10, 2 of kind 'M' in group 11, 3 of kind 'M' in
//     group 20 (family 1500 has none);
//   purchase categories 1 "Revenda" and 2 "Uso e consumo", 3 "Importação" (inactive).
class WindowFixture {
 public:
  // Starts the module on a fresh database with the session's company `company`.
  explicit WindowFixture(int company = 1);
  ~WindowFixture();
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;

  // Creates the window as the report export does and shows it (non-modal), active.
  ObservedWindow& Open();
  ObservedWindow& Window() { return *window_; }

  plugintest::HostConnection& Host() { return *host_; }
  // The numbers of a keyed list, in ascending order.
  QList<double> Keyed(int key);
  // Replaces the six statements by the fixture's own, which echo their parameters.
  void UseEchoStatements();

  ui::MessageRecorder messages;
  // What reached the module's exception handler (the error dialog's place).
  QStringList errors;

 private:
  std::unique_ptr<plugintest::ScopedEnvironment> noPassword_, noPasswordFile_;
  std::unique_ptr<plugintest::ErpDatabaseFile> file_;
  std::unique_ptr<plugintest::HostConnection> host_;
  std::unique_ptr<plugin::LibraryModule> module_;
  ObservedWindow* window_ = nullptr;
};

}  // namespace windowtest
