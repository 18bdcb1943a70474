// The income statement window for a user who may see no company: it says so, by name and
// with how access is granted, as it opens; a user who sees companies gets no message.
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/reports/income_statement/WindowFixture.h"

#include <QTest>

using windowtest::ObservedWindow;
using windowtest::WindowFixture;

class IncomeStatementAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { uitest::HideAllWindows(); }

  void aUserWhoSeesNoCompanyIsToldWhenTheWindowOpens() {
    WindowFixture fixture;
    fixture.Host().Exec(QStringLiteral("delete from norva.usuario_empresa where usuario = 'NORVA'"));
    ObservedWindow& w = fixture.Open();

    QCOMPARE(fixture.messages.Count(), 1);
    const ui::MessageRecorder::Record& message = fixture.messages.Last();
    QCOMPARE(
        message.text,
        QString("O usuário NORVA não tem acesso a nenhuma empresa; por isso a lista Empresa está vazia e o "
                "relatório não pode ser emitido. Peça ao administrador do sistema que conceda o acesso com "
                "\"erpdb grant <arquivo> NORVA <empresa>\"."));
    QCOMPARE(message.type, ui::mtWarning);
    // The window stays open as it was, its lists empty.
    QVERIFY(w.isVisible());
    QCOMPARE(w.cbxEmpresa->Text(), QString());
    QCOMPARE(w.MAlmoxarifado->Lines().Count(), 0);
    QVERIFY(fixture.errors.isEmpty());
  }

  void aUserWhoSeesACompanyOpensWithoutAMessage() {
    WindowFixture fixture;
    fixture.Host().Exec(QStringLiteral("delete from norva.usuario_empresa where codigo_empresa <> 2"));
    ObservedWindow& w = fixture.Open();
    QCOMPARE(fixture.messages.Count(), 0);
    QCOMPARE(w.Q_Empresa.RecordCount(), 1);
  }
};

ERP_QT_TEST(IncomeStatementAccessTest);

#include "WindowAccessTest.moc"
