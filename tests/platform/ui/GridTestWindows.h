#pragma once
// Windows of the grid tests: a data grid (or a summary grid) over TESTE.PRODUTO, built
// in code or from a description file written by the test.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include <QStringList>

namespace gridtest {

inline constexpr char kAlias[] = "GridTest";

class GridWindow : public ui::TForm {
  Q_OBJECT
 public:
  // A description file for the next window made; empty: the grid is built in code.
  static inline QString nextDescription;

  GridWindow() : query(QLatin1String(kAlias)), source(&query) {
    query.SQL().Add(
        QStringLiteral("select codigo, nome, preco, cadastro from teste.produto order by codigo"));
    RegisterDataSource(QStringLiteral("DS_Produto"), &source);
    RegisterHandler(QStringLiteral("DBGrid1TitleClick"), &GridWindow::DBGrid1TitleClick);
    RegisterHandler(QStringLiteral("DBGrid1DblClick"), &GridWindow::DBGrid1DblClick);
    RegisterHandler(QStringLiteral("FormKeyPress"), &GridWindow::FormKeyPress);
    if (!nextDescription.isEmpty()) AddDescription(nextDescription);
    SetClientWidth(500);
    SetClientHeight(300);
  }

  void DBGrid1TitleClick(ui::TObject* Sender) {
    auto* column = qobject_cast<ui::TColumn*>(Sender);
    log << QStringLiteral("TitleClick:") + (column ? column->FieldName() : QStringLiteral("?"));
  }
  void DBGrid1DblClick(ui::TObject* Sender) { log << QStringLiteral("DblClick:") + Sender->objectName(); }
  void FormKeyPress(ui::TObject*, QChar& Key) { log << QStringLiteral("FormKeyPress:%1").arg(Key.unicode()); }

  QStringList log;
  db::Query query;
  db::DataSource source;
  ui::TDBGrid* DBGrid1 = nullptr;
  ui::TcxGrid* cxGrid1 = nullptr;

 protected:
  void CreateComponents() override {
    DBGrid1 = dynamic_cast<ui::TDBGrid*>(FindComponent(QStringLiteral("DBGrid1")));
    cxGrid1 = dynamic_cast<ui::TcxGrid*>(FindComponent(QStringLiteral("cxGrid1")));
    if (DBGrid1 || cxGrid1) return;
    DBGrid1 = new ui::TDBGrid(this);  // owned by the window
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetAlign(ui::alClient);
    DBGrid1->SetDataSource(&source);
  }
};

}  // namespace gridtest
