#pragma once
// Windows of the base form tests, built in code on the base descriptions: a plain
// TF_Single_Form5 descendant, one that changes the close button's action, and a
// consultation window with two edits, a memo and a data grid over TESTE.PRODUTO.
#include "forms/C_Consult_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/StdCtrls.h"

#include <QStringList>

namespace baseformstest {

inline constexpr char kAlias[] = "BaseFormsTest";

class SingleWindow : public TF_Single_Form5 {
  Q_OBJECT
};

// Its close button asks first: B_SairClick is replaced, and Esc follows.
class AskingWindow : public TF_Single_Form5 {
  Q_OBJECT
 public:
  void B_SairClick(ui::TObject* Sender) override {
    ++asked;
    if (mayClose) TF_Single_Form5::B_SairClick(Sender);
  }
  int asked = 0;
  bool mayClose = false;
};

class ConsultWindow : public TF_Consult_Form5 {
  Q_OBJECT
 public:
  ConsultWindow() : query(QLatin1String(kAlias)), source(&query) {
    query.SQL().Add(QStringLiteral("select codigo, nome, preco from teste.produto"));
  }

  QStringList log;
  db::Query query;
  db::DataSource source;
  ui::TEdit* Edt_Um = nullptr;
  ui::TEdit* Edt_Dois = nullptr;
  ui::TMemo* MObs = nullptr;
  ui::TDBGrid* DBGrid1 = nullptr;

 protected:
  void CreateComponents() override {
    // Owned by the window (Qt parent).
    Edt_Um = new ui::TEdit(this);
    Edt_Dois = new ui::TEdit(this);
    MObs = new ui::TMemo(this);
    DBGrid1 = new ui::TDBGrid(this);
    int order = 0;
    int top = 45;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{Edt_Um, Edt_Dois, MObs, DBGrid1}) {
      control->SetBounds(8, top, 380, control == DBGrid1 ? 100 : 24);
      control->SetTabOrder(order++);
      top += 30;
    }
    Edt_Um->SetName(QStringLiteral("Edt_Um"));
    Edt_Dois->SetName(QStringLiteral("Edt_Dois"));
    MObs->SetName(QStringLiteral("MObs"));
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&source);
    DBGrid1->OnTitleClick = [this](ui::TColumn& column) { CliqueTitulo(column); };
    Edt_Um->OnExit = [this](ui::TObject*) { log << QStringLiteral("Edt_UmExit"); };
    Edt_Um->OnKeyPress = [this](ui::TObject*, QChar& key) {
      log << QStringLiteral("Edt_UmKeyPress:%1").arg(key.unicode());
    };
    SetClientHeight(260);
  }
};

}  // namespace baseformstest
