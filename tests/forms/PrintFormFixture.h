#pragma once
// Fixtures of the print form base's tests: a derived report window whose description
// binds B_Visualiza and B_Imprime to one counting handler (telling them apart by
// Sender) and adds edits, a memo and a data grid; a derived window that leaves
// B_Imprime without an action; and the session data module the translator links to.
#include "forms/C_Print_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ResourceStrings.h"
#include "platform/ui/StdCtrls.h"
#include "plugin/U_Datamodule_Library.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace printformtest {

inline constexpr char kGridAlias[] = "PrintFormTest";
inline constexpr char kGridDriver[] = "PRINTFORM_ROWS";

// Every statement returns the same two rows of three columns.
class RowsConnection : public db::DriverConnection {
 public:
  db::ResultSet execute(const QString&, const std::vector<db::BoundParam>&) override {
    db::ResultSet result;
    result.hasResult = true;
    result.columns = {{"CODIGO", db::FieldType::Float, 0},
                      {"NOME", db::FieldType::String, 30},
                      {"VALOR", db::FieldType::Float, 0}};
    result.rows = {{1.0, QString("Alfa"), 10.0}, {2.0, QString("Beta"), 20.0}};
    return result;
  }
  QString userName() const override { return "TESTE"; }
};

class RowsDriver : public db::Driver {
 public:
  std::unique_ptr<db::DriverConnection> connect(const QStringList&) override {
    return std::make_unique<RowsConnection>();
  }
};

// The database of the grid's query, on the driver above; one at a time.
struct GridDatabase {
  GridDatabase() : database(QLatin1String(kGridAlias)) {
    db::RegisterDriver(QLatin1String(kGridDriver), std::make_shared<RowsDriver>());
    database.SetDriverName(QLatin1String(kGridDriver));
  }
  db::Database database;
};

class PrintFormTestForm : public TF_Print_Form5 {
  Q_OBJECT
 public:
  PrintFormTestForm() : query(QLatin1String(kGridAlias)), source(&query) {
    AddDescription(QStringLiteral(":/printformtest/PrintFormTestForm.json"));
    RegisterHandler(QStringLiteral("Edt_CodigoExit"), &PrintFormTestForm::Edt_CodigoExit);
    RegisterDataSource(QStringLiteral("DS_Teste"), &source);
    DeclareComponent(Edt_Codigo, QStringLiteral("Edt_Codigo"));
    DeclareComponent(Edt_Nome, QStringLiteral("Edt_Nome"));
    DeclareComponent(MLista, QStringLiteral("MLista"));
    DeclareComponent(DBGrid1, QStringLiteral("DBGrid1"));
    query.SQL().Add("select codigo, nome, valor from teste");
  }

  // The report action of both buttons, as a report window binds it.
  void B_VisualizaClick(ui::TObject* Sender) override {
    TF_Print_Form5::B_VisualizaClick(Sender);
    log << QStringLiteral("B_VisualizaClick:") + Sender->objectName();
    activeAtAction = ActiveControl();
    if (action) action(*Sender);
  }
  void Edt_CodigoExit(ui::TObject*) { log << QStringLiteral("Edt_CodigoExit"); }

  int Actions() const {
    int count = 0;
    for (const QString& entry : log) count += entry.startsWith(QLatin1String("B_VisualizaClick")) ? 1 : 0;
    return count;
  }

  std::function<void(ui::TObject&)> action;
  QStringList log;
  ui::TControl* activeAtAction = nullptr;

  db::Query query;
  db::DataSource source;
  ui::TEdit* Edt_Codigo = nullptr;
  ui::TEdit* Edt_Nome = nullptr;
  ui::TMemo* MLista = nullptr;
  ui::TDBGrid* DBGrid1 = nullptr;
};

// A derived window that forgot to bind B_Imprime.
class PrintFormUnboundForm : public TF_Print_Form5 {
  Q_OBJECT
 public:
  PrintFormUnboundForm() { AddDescription(QStringLiteral(":/printformtest/PrintFormUnboundForm.json")); }
};

// The session data module as the plug-in has it (module-level DataModule_Library),
// without a translation file. Leaves the message boxes' texts as it found them.
class Session {
 public:
  Session() : module_(hostDirectory_.path()) { DataModule_Library = &module_; }
  ~Session() {
    DataModule_Library = nullptr;
    ui::ResourceStrings::ResetAll();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  lang::TsiLangDispatcher& Dispatcher() { return module_.siLangDispatcher_Main; }

 private:
  QTemporaryDir hostDirectory_;
  TDataModule_Library module_;
};

}  // namespace printformtest
