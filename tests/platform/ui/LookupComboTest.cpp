// The data-aware lookup combo box over a query of three companies.
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Form.h"
#include "tests/platform/ui/TestMain.h"

#include <QAbstractItemView>
#include <QTest>

Q_DECLARE_METATYPE(sys::Variant)

using namespace ui;

namespace {

// Every statement returns the same three companies.
class CompanyConnection : public db::DriverConnection {
 public:
  // Ignores the SQL and the parameters. Every query opened through this driver yields the same two
  // columns and three rows, with the codes stored as floats.
  db::ResultSet execute(const QString&, const std::vector<db::BoundParam>&) override {
    db::ResultSet result;
    result.hasResult = true;
    result.columns = {{"CODIGO_EMPRESA", db::FieldType::Float, 0},
                      {"RAZAO_SOCIAL", db::FieldType::String, 60}};
    result.rows = {{1.0, QString("(01) Alfa")}, {2.0, QString("(02) Beta")}, {3.0, QString("(03) Gama")}};
    return result;
  }
  QString userName() const override { return "TESTE"; }
};

class CompanyDriver : public db::Driver {
 public:
  // Each connect gets a fresh connection. The driver is registered once per class in initTestCase,
  // under the name the form's database asks for.
  std::unique_ptr<db::DriverConnection> connect(const QStringList&) override {
    return std::make_unique<CompanyConnection>();
  }
};

// A window with the combo box bound through its description-style properties.
class CompanyForm : public TForm {
 public:
  // The database and the query share the name UiLookupTest, and the database names the driver
  // UI_COMPANIES. Opening the query therefore reaches CompanyConnection.
  CompanyForm() : database("UiLookupTest"), query("UiLookupTest"), source(&query) {
    database.SetDriverName("UI_COMPANIES");
    query.SQL().Add("select codigo_empresa, razao_social from empresa");
    RegisterDataSource("DS_Empresa", &source);
  }
  // The combo is bound only through string properties; ListSource names the data source registered
  // in the constructor.
  void CreateComponents() override {
    combo = new TDBLookupComboBox(this);  // owned by the form
    combo->SetProperty("KeyField", QString("CODIGO_EMPRESA"));
    combo->SetProperty("ListField", QString("RAZAO_SOCIAL"));
    combo->SetProperty("ListSource", QString("DS_Empresa"));
  }

  db::Database database;
  db::Query query;
  db::DataSource source;
  TDBLookupComboBox* combo = nullptr;
};

// Reads the code on the query's current row, so a test can see where SetKeyValue or a user's
// choice moved the query.
double currentCode(const db::Query& query) { return query.FieldByName("CODIGO_EMPRESA").AsFloat(); }

}  // namespace

class LookupComboTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  CompanyForm* form_ = nullptr;

 private slots:
  void initTestCase() { db::RegisterDriver("UI_COMPANIES", std::make_shared<CompanyDriver>()); }

  // A new application and form are made before each test, and the application is reset after it.
  void init() {
    app_ = std::make_unique<TApplication>();
    form_ = app_->CreateForm<CompanyForm>();
  }

  void cleanup() { app_.reset(); }

  void theKeyValueMovesTheQueryAndShowsItsText_data() {
    QTest::addColumn<sys::Variant>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("row");
    // row is the code the query sits on afterwards. 1.0 for a missing or null key means the query
    // stayed on the first row it opened on.
    QTest::newRow("a float key") << sys::Variant::fromDouble(2) << "(02) Beta" << 2.0;
    QTest::newRow("an integer key matches the float field")
        << sys::Variant::fromInt64(3) << "(03) Gama" << 3.0;
    QTest::newRow("an absent key: no text, the row stays") << sys::Variant::fromDouble(99) << "" << 1.0;
    QTest::newRow("null: no text") << sys::Variant::Null() << "" << 1.0;
  }

  void theKeyValueMovesTheQueryAndShowsItsText() {
    QFETCH(sys::Variant, key);
    QFETCH(QString, text);
    QFETCH(double, row);
    // The list is filled from the open query, so three items must exist before the key is set.
    form_->query.Open();
    QCOMPARE(form_->combo->count(), 3);
    form_->combo->SetKeyValue(key);
    QCOMPARE(form_->combo->Text(), text);
    QCOMPARE(currentCode(form_->query), row);
    // The key given is kept even when it is not in the list.
    QVERIFY(SameKey(form_->combo->KeyValue(), key));
  }

  // Moving to code 2 and then asking for code 0 must clear the text but leave the query on code 2,
  // not send it back to the first row.
  void anAbsentKeyLeavesTheRowWhereItWas() {
    form_->query.Open();
    form_->combo->SetKeyValue(sys::Variant::fromDouble(2));
    form_->combo->SetKeyValue(sys::Variant::fromDouble(0));
    QCOMPARE(form_->combo->Text(), QString());
    QCOMPARE(currentCode(form_->query), 2.0);
  }

  // The key is set while the query is closed, so there is no text yet. Opening looks it up and
  // moves to code 3, closing empties the list, and reopening lands on code 3 again instead of the
  // first row.
  void reopeningTheQueryLooksTheKeyUpAgain() {
    form_->combo->SetKeyValue(sys::Variant::fromDouble(3));
    QCOMPARE(form_->combo->Text(), QString());
    form_->query.Open();
    QCOMPARE(form_->combo->Text(), QString("(03) Gama"));
    QCOMPARE(currentCode(form_->query), 3.0);
    form_->query.Close();
    QCOMPARE(form_->combo->count(), 0);
    form_->query.Open();
    QCOMPARE(currentCode(form_->query), 3.0);
  }

  // Down arrow from code 1 selects the next item, code 2. That must update KeyValue, move the
  // query and fire OnClick exactly once.
  void theUsersChoiceSetsTheKeyAndMovesTheQuery() {
    form_->query.Open();
    form_->combo->SetKeyValue(sys::Variant::fromDouble(1));
    int clicks = 0;
    form_->combo->OnClick = [&](TObject*) { ++clicks; };
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->combo->SetFocus();
    QTest::keyClick(form_->combo, Qt::Key_Down);
    QCOMPARE(form_->combo->KeyValue().toDouble(), 2.0);
    QCOMPARE(currentCode(form_->query), 2.0);
    QCOMPARE(clicks, 1);
  }

  // The short wait after the first close-up checks that hiding the popup does not raise OnCloseUp
  // a second time later.
  void closingTheListRunsOnCloseUp() {
    form_->query.Open();
    int closed = 0;
    form_->combo->OnCloseUp = [&](TObject*) { ++closed; };
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->combo->showPopup();
    form_->combo->hidePopup();
    QTRY_COMPARE(closed, 1);
    QTest::qWait(20);
    QCOMPARE(closed, 1);
  }

  // Clicking the third item (index 2, code 3) must have set KeyValue already when OnCloseUp runs.
  // The single recorded key proves both the order and that there is only one call.
  void onCloseUpSeesTheItemChosenInTheList() {
    form_->query.Open();
    form_->combo->SetKeyValue(sys::Variant::fromDouble(1));
    QList<double> keysAtCloseUp;
    form_->combo->OnCloseUp = [&](TObject*) { keysAtCloseUp << form_->combo->KeyValue().toDouble(); };
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->combo->showPopup();
    QAbstractItemView* list = form_->combo->view();
    QTRY_VERIFY(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    QCOMPARE(keysAtCloseUp, QList<double>({3}));
    QTest::qWait(20);
    QCOMPARE(keysAtCloseUp.size(), 1);
  }
};

ERP_QT_TEST(LookupComboTest);

#include "LookupComboTest.moc"
