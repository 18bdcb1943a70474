// The database utility routines on a real server session (the host's connection adopted
// under "Data_Base"), and on a recording connection where what is sent matters.
#include "platform/db/DatabaseError.h"
#include "platform/sys/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "plugin/DBRoutines.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/PluginFixture.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <memory>

using namespace plugintest;

namespace {

// A window with the two date controls of a period.
class PeriodForm : public ui::TForm {
 public:
  // The controls carry the names the period checks report through focus. fim is moved 40 pixels
  // down so the two do not overlap.
  PeriodForm() {
    inicio = new ui::TDateEdit(this);  // owned by the window
    fim = new ui::TDateEdit(this);
    inicio->SetName("Edt_DataInicial");
    fim->SetName("Edt_DataFinal");
    fim->move(0, 40);
  }
  ui::TDateEdit* inicio;
  ui::TDateEdit* fim;
};

}  // namespace

class DBRoutinesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ErpDatabaseFile> file;
  std::unique_ptr<HostConnection> host;
  // Recreated in every init; the routines under test reach it through the Data_Base alias.
  std::unique_ptr<db::Database> dataBase;

  // The module's alias on a recording connection instead of the server.
  struct Recorded {
    // The recording is shared, so a test can still read what was sent through the connection that
    // owns it.
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    RecordingConnection connection{recording};
  };

  // Points the Data_Base alias at a different connection, either the host session or a recording
  // one.
  void adopt(db::DriverConnection* connection) { dataBase->SetHandle(connection); }

 private slots:
  // Each test gets a new database file and a host connection opened with 2, the company
  // EmpresaAtual reports in sessionUserCompanyAndClock. The Data_Base database adopts that host's
  // handle.
  void init() {
    file = std::make_unique<ErpDatabaseFile>();
    host = std::make_unique<HostConnection>(file->Path(), 2);
    dataBase = std::make_unique<db::Database>("Data_Base");
    adopt(host->Handle());
  }

  // Teardown runs in reverse of setup, so the database drops its handle before the host connection
  // and the file are released.
  void cleanup() {
    dataBase.reset();
    host.reset();
    file.reset();
    uitest::HideAllWindows();
  }

  // Only ASCII a to z are upper-cased, so é, ç, ú and ã stay lower-case among the capitals. A code
  // with no company gives an empty string.
  void nomeEmpresaCapitalizesOnlyAToZ() {
    host->AddCompany(20, QString::fromUtf8("Comércio de Açúcar São João ltda"));
    QCOMPARE(NomeEmpresa(20), QString::fromUtf8("COMéRCIO DE AçúCAR SãO JOãO LTDA"));
    QCOMPARE(NomeEmpresa(99), QString());
  }

  // Codes 0 and -1 answer <Todas> without sending anything. For code 4, the statement is recorded
  // with the code bound as a float before the empty answer raises EDatabaseError.
  void nomeEmpresaOfAllCompaniesAsksNothing() {
    Recorded recorded;
    adopt(&recorded.connection);
    QCOMPARE(NomeEmpresa(0), QString("<Todas>"));
    QCOMPARE(NomeEmpresa(-1), QString("<Todas>"));
    QVERIFY(recorded.recording->statements.empty());

    QVERIFY_THROWS_EXCEPTION(db::EDatabaseError, NomeEmpresa(4));  // the recorder answers no rows
    const RecordedStatement& sent = recorded.recording->statements.at(0);
    QCOMPARE(sent.sql,
             QString("select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    QCOMPARE(sent.Param("empresa")->type, db::FieldType::Float);
    QCOMPARE(std::get<double>(sent.Param("empresa")->value), 4.0);
  }

  // The cases cover a stored bitmap, a PNG, no logo and bytes that are not an image. Only the
  // first two should produce an image, of the stored size.
  void logotipoEmpresaReadsTheCurrentCompanysImage() {
    QByteArray png;
    {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      QImage(5, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    struct Case {
      const char* name;
      QByteArray logo;  // null: no logo stored
      QSize size;       // empty: none expected
    };
    const Case cases[] = {
        {"bitmap", SmallBitmap(12, 7), QSize(12, 7)},
        {"png", png, QSize(5, 4)},
        {"null", QByteArray(), QSize()},
        {"unreadable", QByteArray("isto não é uma imagem"), QSize()},
    };
    ui::MessageRecorder messages;
    int code = 30;
    for (const Case& c : cases) {
      host->AddCompany(++code, "Empresa", c.logo);
      // Each case adds a company with the next code, 31 to 34, and makes it the session's current
      // company through the package call, which LogotipoEmpresa then reads.
      host->Exec("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:e); END;",
                 [code](db::Query& q) { q.ParamByName("e").SetAsFloat(code); });
      const std::unique_ptr<QImage> image = LogotipoEmpresa();
      if (c.size.isEmpty()) {
        QVERIFY2(!image, c.name);
      } else {
        QVERIFY2(image, c.name);
        QCOMPARE(image->size(), c.size);
      }
    }
    // No database at all: none, and never a word.
    dataBase.reset();
    QVERIFY(!LogotipoEmpresa());
    // No case, whether it failed or had no database, may raise a message.
    QCOMPARE(messages.Count(), 0);
  }

  // The clock check allows two seconds of slack, 2.0/86400 of a day. After SetClockOffset(1.5),
  // the server time must be a day and a half ahead of the local clock.
  void sessionUserCompanyAndClock() {
    QCOMPARE(UsuarioBanco(), QString("NORVA"));
    const sys::Variant company = EmpresaAtual();
    QCOMPARE(company.type(), sys::varInteger);
    QCOMPARE(company.toInt(), 2);

    const double before = sys::Now();
    const sys::TDateTime server = DataServidor();
    QVERIFY(server > before - 2.0 / 86400 && server <= sys::Now());
    file->SetClockOffset(1.5);
    QVERIFY(std::abs(DataServidor() - (sys::Now() + 1.5)) < 2.0 / 86400);
  }

  void insereClausulaInWritesTheColumnOfTheVariantType() {
    // A date with a time of day travels as "dd/mm/yyyy hh:nn:ss" (see the recording
    // case below); the server's session date format takes the date alone.
    const sys::TDateTime christmas = sys::EncodeDate(2024, 12, 25);
    struct Case {
      const char* name;
      sys::Variant value;
      const char* column;
      db::Value stored;
    };
    // Numeric types land in NUMERO, dates in DATA and strings in CARACTER, and the other two
    // columns must stay null.
    const Case cases[] = {
        {"smallint", sys::Variant::fromSmallint(-3), "NUMERO", -3.0},
        {"integer", sys::Variant::fromInteger(42), "NUMERO", 42.0},
        {"single", sys::Variant::fromSingle(1.5f), "NUMERO", 1.5},
        {"double", sys::Variant::fromDouble(2.25), "NUMERO", 2.25},
        {"currency", sys::Variant::fromCurrency(3.5), "NUMERO", 3.5},
        {"byte", sys::Variant::fromByte(200), "NUMERO", 200.0},
        {"date", sys::Variant::fromDate(christmas), "DATA", christmas},
        {"unicode string", sys::Variant::fromString(QString::fromUtf8("Almoxarifado Central ção")),
         "CARACTER", QString::fromUtf8("Almoxarifado Central ção")},
        {"8-bit string", sys::Variant::fromAnsiString("abc"), "CARACTER", QString("abc")},
    };
    // Keys start at 101 and rise per case, so each select reads exactly one row.
    int key = 100;
    for (const Case& c : cases) {
      ++key;
      InsereClausulaIn(key, c.value);
      db::Query rows(HostConnection::kAlias);
      rows.SQL().Add("select numero, data, caracter from norva.clausula_in where chave = :k");
      rows.ParamByName("k").SetAsInteger(key);
      rows.Open();
      QCOMPARE(rows.RecordCount(), 1);
      for (const char* column : {"NUMERO", "DATA", "CARACTER"}) {
        const db::Field& field = rows.FieldByName(column);
        if (QLatin1String(column) != QLatin1String(c.column)) {
          QVERIFY2(field.IsNull(), c.name);
        } else if (std::holds_alternative<double>(c.stored)) {
          QVERIFY2(!field.IsNull(), c.name);
          QCOMPARE(field.AsFloat(), std::get<double>(c.stored));
        } else {
          QCOMPARE(field.AsString(), std::get<QString>(c.stored));
        }
      }
    }
    // The caller's variant is left as it was.
    const sys::Variant kept = sys::Variant::fromDouble(9.75);
    // Only checks that the argument is unchanged; key 1 is not read back.
    InsereClausulaIn(1, kept);
    QCOMPARE(kept, sys::Variant::fromDouble(9.75));
  }

  // Every value goes as text in :DADOS, with the key as an integer. A bare date becomes
  // dd/mm/yyyy, a date with a time adds hh:nn:ss, and the number goes through FloatToStr. The
  // statement texts differ in their line breaks per column.
  void insereClausulaInSendsTextInTheModulesFormats() {
    Recorded recorded;
    adopt(&recorded.connection);
    InsereClausulaIn(4, sys::Variant::fromDouble(1234.5));
    InsereClausulaIn(1, sys::Variant::fromDate(sys::EncodeDate(2024, 3, 5)));
    InsereClausulaIn(1, sys::Variant::fromDate(sys::EncodeDateTime(2024, 3, 5, 8, 0, 9)));
    InsereClausulaIn(3, sys::Variant::fromString("x"));
    const auto& sent = recorded.recording->statements;
    QCOMPARE(sent.size(), size_t(4));
    QCOMPARE(sent[0].sql,
             QString("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"));
    QCOMPARE(sent[1].sql,
             QString("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )"));
    QCOMPARE(sent[3].sql,
             QString("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \nCARACTER ) \nVALUES ( :CHAVE , :DADOS )"));
    const QString expected[] = {sys::FloatToStr(1234.5), "05/03/2024", "05/03/2024 08:00:09", "x"};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(sent[i].Param("CHAVE")->type, db::FieldType::Integer);
      QCOMPARE(sent[i].Param("DADOS")->type, db::FieldType::String);
      QCOMPARE(std::get<QString>(sent[i].Param("DADOS")->value), expected[i]);
    }
  }

  // Each refused variant must throw the same message, and nothing may reach the connection. QFAIL
  // names the type that got through.
  void insereClausulaInRefusesOtherTypesBeforeSendingAnything() {
    Recorded recorded;
    adopt(&recorded.connection);
    const sys::Variant refused[] = {
        sys::Variant(),
        sys::Variant::Null(),
        sys::Variant::fromBoolean(true),
        sys::Variant::fromShortInt(1),
        sys::Variant::fromWord(1),
        sys::Variant::fromLongWord(1),
        sys::Variant::fromInt64(1),
        sys::Variant::fromUInt64(1),
        sys::Variant::fromOleStr("texto"),
        sys::Variant::array({sys::Variant::fromInteger(1)}),
        sys::Variant::byRef(std::make_shared<sys::Variant>(sys::Variant::fromInteger(1))),
    };
    for (const sys::Variant& value : refused) {
      try {
        InsereClausulaIn(1, value);
        QFAIL(qPrintable(sys::VarTypeAsText(value.type())));
      } catch (const std::exception& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QString::fromUtf8("Tipo de dado inválido!"));
      }
    }
    QVERIFY(recorded.recording->statements.empty());
  }

  void limpaClausulaInEmptiesOneKey() {
    // Key 1 gets two rows and key 2 gets one. Clearing key 1 removes both of its rows and leaves
    // key 2's row.
    for (int key : {1, 1, 2}) InsereClausulaIn(key, sys::Variant::fromInteger(key * 10));
    LimpaClausulaIn(1);
    QCOMPARE(host->Count("select count(*) from norva.clausula_in where chave = 1"), 0);
    QCOMPARE(host->Count("select count(*) from norva.clausula_in where chave = 2"), 1);

    Recorded recorded;
    adopt(&recorded.connection);
    // On the recording connection, the key is sent as a 64-bit integer under the parameter name
    // Chave.
    LimpaClausulaIn(7);
    const RecordedStatement& sent = recorded.recording->statements.at(0);
    QCOMPARE(sent.sql, QString("DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    QCOMPARE(sent.Param("Chave")->type, db::FieldType::Integer);
    QCOMPARE(std::get<qint64>(sent.Param("Chave")->value), qint64(7));
  }

  // Rows carry an order number, and the text follows it (1, 2, 3, 4). Each name loses its *BDE*
  // marks, so *BDE*ALIAS*BDE* becomes ALIAS, and a value's own equals sign is kept. Each pair ends
  // with CRLF, and an empty value still gives NAME=. Only the *BDE* rows are deleted, so OUTRO
  // survives.
  void leParametrosSessaoReadsInOrderAndDeletesTheRows() {
    host->WriteSessionRow("*BDE*SERVER NAME", "erp.db", 2);
    host->WriteSessionRow("*BDE*LANGUAGE", "3", 1);
    host->WriteSessionRow("*BDE*PASSWORD", "", 3);
    host->WriteSessionRow("*BDE*ALIAS*BDE*", "a=b", 4);
    host->WriteSessionRow("OUTRO", "fica", 0);
    QCOMPARE(LeParametrosSessao(), QString("LANGUAGE=3\r\nSERVER NAME=erp.db\r\nPASSWORD=\r\nALIAS=a=b\r\n"));
    QCOMPARE(host->Count("select count(*) from norva.norva_session where name like '*BDE*%'"), 0);
    QCOMPARE(host->Count("select count(*) from norva.norva_session"), 1);
    // Nothing left: an empty text.
    QCOMPARE(LeParametrosSessao(), QString());
  }

  // A start of 0 or an end of -1 counts as not given. An end one second before the start is
  // refused and focuses the start field. An equal or later end passes with no message.
  void validaPeriodoWarnsAndFocuses() {
    const sys::TDateTime day = sys::EncodeDate(2024, 6, 10);
    const sys::TDateTime oneSecond = 1.0 / 86400;
    struct Case {
      const char* name;
      sys::TDateTime inicio, fim;
      QString message;      // empty: passes
      const char* focused;  // the control focused after a refusal
    };
    const Case cases[] = {
        {"no start", 0, day, QString::fromUtf8("ATENÇÃO: É necessário informar a data inicial."),
         "Edt_DataInicial"},
        {"no end", day, -1, QString::fromUtf8("ATENÇÃO: É necessário informar a data final."),
         "Edt_DataFinal"},
        {"end a second before", day + 0.5, day + 0.5 - oneSecond,
         QString::fromUtf8("ATENÇÃO: A data final deve ser maior ou igual a data inicial."),
         "Edt_DataInicial"},
        {"equal", day + 0.5, day + 0.5, {}, nullptr},
        {"end later", day, day + 1, {}, nullptr},
    };
    for (const Case& c : cases) {
      PeriodForm form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // Focus is cleared first, so ActiveControl after a refusal shows what ValidaPeriodo chose to
      // focus.
      form.SetActiveControl(nullptr);
      ui::MessageRecorder messages;
      const bool valid = ValidaPeriodo(form.inicio, form.fim, c.inicio, c.fim);
      QCOMPARE(valid, c.message.isEmpty());
      if (c.message.isEmpty()) {
        QCOMPARE(messages.Count(), 0);
        continue;
      }
      QCOMPARE(messages.Count(), 1);
      QCOMPARE(messages.Last().text, c.message);
      QCOMPARE(messages.Last().type, ui::mtWarning);
      // Every refusal is a single warning with only an OK button.
      QCOMPARE(messages.Last().buttons, ui::TMsgDlgButtons(ui::mbOK));
      QVERIFY2(form.ActiveControl(), c.name);
      QCOMPARE(form.ActiveControl()->Name(), QString(c.focused));
    }
    // Without controls the messages still come.
    ui::MessageRecorder messages;
    // With null controls and an end a day before the start, the check still fails and warns once.
    QVERIFY(!ValidaPeriodo(nullptr, nullptr, day, day - 1));
    QCOMPARE(messages.Count(), 1);
  }
};

ERP_QT_TEST(DBRoutinesTest);
#include "DBRoutinesTest.moc"
