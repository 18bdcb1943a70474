// Errors marked "CTB_ONLINE": the accounting inconsistencies are recorded, listed when
// there are any, and cleared whatever happens; the list window and its A4 report.
#include "platform/report/PageModel.h"
#include "platform/sys/Format.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/Messages.h"
#include "plugin/DBRoutines.h"
#include "plugin/U_Datamodule_Library.h"
#include "plugin/U_Erro.h"
#include "plugin/U_ProcessarContabilizacaoInconsistencia.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/ErroFixture.h"

#include <QApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

using namespace plugintest;

namespace {

// Raising this text sends the error down the inconsistency path; theMarkIsCaseSensitive shows that
// the same mark in lower case reaches the ordinary "Mensagem" dialog instead.
constexpr char kMarkedError[] = "ORA-20100: Falha ao contabilizar o documento (CTB_ONLINE)";
// The forms the module's application holds after start-up. Tests compare FormCount against it to
// prove that the list window was freed and that no other window was left behind.
constexpr int kStartupForms = 5;

// Scans the commands in drawing order, skips anything that is not a text run, and returns the
// first run whose text matches exactly, or nullptr. If the same text is drawn twice, the earlier
// one wins.
const report::TextRun* findText(const report::Page& page, const QString& text) {
  for (const report::DrawCommand& command : page.commands) {
    if (const auto* run = std::get_if<report::TextRun>(&command); run && run->text == text) return run;
  }
  return nullptr;
}

// The text in the page footer (the band above the 19.05 mm bottom margin of an A4 page).
const report::TextRun* findFooterText(const report::Page& page, const QString& text) {
  for (const report::DrawCommand& command : page.commands) {
    // Requiring a top below 270 keeps a data cell with the same text higher up the page from
    // matching, such as company code "1" when the search is for page number "1".
    if (const auto* run = std::get_if<report::TextRun>(&command); run && run->text == text && run->top > 270)
      return run;
  }
  return nullptr;
}

// The lines of text drawn at this left edge, top to bottom.
std::vector<const report::TextRun*> textsAt(const report::Page& page, double x) {
  std::vector<const report::TextRun*> runs;
  for (const report::DrawCommand& command : page.commands) {
    // The left edge is matched within 0.01, not exactly, because callers pass computed sums such
    // as 6.35 + 107.95.
    if (const auto* run = std::get_if<report::TextRun>(&command); run && qAbs(run->x - x) < 0.01)
      runs.push_back(run);
  }
  return runs;
}

// What the list window showed while it was up.
struct Listed {
  // Filled from inside the modal handler, because the window is freed once it closes and cannot be
  // read afterwards.
  QString title;
  QStringList especies;  // in the grid's order
  QString footer;
};

}  // namespace

// init builds a fresh SyncedModule for every test, and cleanup destroys it before hiding whatever
// windows remain.
class InconsistenciaTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SyncedModule> session;

  // Issues the same recording procedure that the error path runs first (see the first statement in
  // anErrorWhileCreatingTheListStillClears). The window and report tests can then fill the list
  // without raising an error.
  void recordPendentes() {
    session->Host().Exec("BEGIN NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
  }

  // Creates the list through the module's application and returns it with a deleter that hands it
  // back to FreeForm. The lambda captures the application by reference, so the pointer must go out
  // of scope before cleanup resets session.
  std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, std::function<void(ui::TForm*)>> createList() {
    ui::TApplication& application = session->Module().Application();
    auto* form = application.CreateForm<TF_ProcessarContabilizacaoInconsistencia>();
    return {form, [&application](ui::TForm* f) { application.FreeForm(f); }};
  }

 private slots:
  void init() { session = std::make_unique<SyncedModule>(); }

  void cleanup() {
    session.reset();
    uitest::HideAllWindows();
  }

  // With no pending rows nothing is recorded, so no list opens, no message appears and the error
  // dialog is bypassed, which is why its technical text stays empty.
  void aMarkedErrorWithoutInconsistenciesShowsNothing() {
    ui::MessageRecorder messages;
    uitest::ModalWatchdog watchdog;
    ModalCloser closer;
    session->RaiseDatabaseError(kMarkedError);
    QVERIFY(closer.Titles().isEmpty());
    QCOMPARE(messages.Count(), 0);
    QVERIFY(F_Erro->sMensagemTecnica.isEmpty());
    QCOMPARE(session->Recorded(), 0);
    // The list window was created and is freed once the pending events are handled.
    QTRY_COMPARE(session->Module().Application().FormCount(), kStartupForms);
  }

  void theMarkIsCaseSensitive() {
    uitest::ModalWatchdog watchdog;
    ModalCloser closer;
    // Only the case differs from kMarkedError, and this is enough to route the error to the
    // ordinary error dialog titled "Mensagem".
    session->RaiseDatabaseError("ORA-20100: ctb_online");
    QCOMPARE(closer.Titles(), QStringList{"Mensagem"});
  }

  void aMarkedErrorListsTheRecordedInconsistenciesAndClearsThem() {
    // Three rows across two companies. Two share 05/03 and one is on 01/03, so the expected order
    // (01/03 first, then "Baixa" before "Nota" on 05/03) checks date-then-kind sorting. Total:3
    // shows that every company's rows are listed.
    session->AddPendente(1, "05/03/2024", 120, "Nota fiscal de saída", "NF 1001",
                         "Conta contábil não informada");
    session->AddPendente(1, "01/03/2024", 87, "Duplicata a pagar", "DP 77", "Histórico padrão inexistente");
    session->AddPendente(2, "05/03/2024", 121, "Baixa de título", "BX 5", "Centro de custo inativo");
    ui::MessageRecorder messages;
    uitest::ModalWatchdog watchdog;
    Listed listed;
    QPointer<TF_ProcessarContabilizacaoInconsistencia> shown;
    // Any modal other than the list is closed at once so the test cannot hang. The list is read
    // while it is up, then dismissed with Esc.
    uitest::WhenModal([&](QWidget& modal) {
      auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(&modal);
      if (!list) {
        modal.close();
        return;
      }
      // Tracked with a QPointer so the test can see the window being deleted later.
      shown = list;
      listed.title = list->Caption();
      const ui::GridModel& grid = list->cxGrid1->Model();
      for (int row = 0; row < grid.RowCount(); ++row) listed.especies << grid.CellText(row, 3);
      listed.footer = list->cxGrid1->FooterText(0);
      // Esc in the grid, the base window's way out.
      QTest::keyClick(&list->cxGrid1->View(), Qt::Key_Escape);
    });
    // The list handler has already run by the time this returns, so listed is filled when the
    // checks below read it.
    session->RaiseDatabaseError(kMarkedError);

    QVERIFY(!watchdog.Fired());
    QCOMPARE(listed.title, QString::fromUtf8("Inconsistências Contábeis"));
    QCOMPARE(listed.footer, QString("Total:3"));
    // By date, then kind.
    QCOMPARE(listed.especies, QStringList({"Duplicata a pagar", "Baixa de título", "Nota fiscal de saída"}));
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(session->Recorded(), 0);
    // Both counts are back to zero: the rows were consumed and the recorded set cleared after the
    // list was shown.
    QCOMPARE(session->Pending(), 0);
    // Deletion happens through the event queue, so this waits for the pointer to clear before the
    // form count is compared.
    QTRY_VERIFY(!shown);
    QCOMPARE(session->Module().Application().FormCount(), kStartupForms);
  }

  // The list cannot open its query: the window goes, the inconsistencies are cleared all
  // the same, and the error reaches the user.
  void anErrorWhileCreatingTheListStillClears() {
    // Pointing the data module's database at a RecordingConnection captures every statement sent.
    // The list's query cannot open over it, which drives the failure path.
    auto recording = std::make_shared<Recording>();
    RecordingConnection connection(recording);
    DataModule_Library->Database1.SetHandle(&connection);
    ui::MessageRecorder messages;
    ModalCloser closer;
    session->RaiseDatabaseError(kMarkedError);
    // The host handle is restored right away, so teardown works against the real session.
    DataModule_Library->Database1.SetHandle(session->Host().Handle());

    const QStringList sql = recording->Sql();
    // There are exactly three statements, in order: record, the list's select, and the clearing
    // block. The clear still runs after the select failed. The strings are compared character for
    // character, double spaces included.
    QCOMPARE(sql.size(), 3);
    QCOMPARE(sql[0], QString("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    QVERIFY2(sql[1].startsWith("select i.*,"), qPrintable(sql[1]));
    QCOMPARE(sql[2], QString("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                             "  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    // No modal appears because the list never showed. The single mtError message is the failure
    // reaching the user.
    QVERIFY(closer.Titles().isEmpty());
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().type, ui::mtError);
    QCOMPARE(session->Module().Application().FormCount(), kStartupForms);
  }

  void theListWindowAsCreated() {
    // Company 12 is set in the host session so the header fields pick it up. The 300-character
    // description checks the grid's 250-character cut.
    session->Host().Exec("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(12); END;");
    session->AddPendente(12, "01/03/2024", 1, "Nota fiscal", "NF 1", QString(300, 'a'));
    recordPendentes();
    auto list = createList();
    QCOMPARE(list->Caption(), QString::fromUtf8("Inconsistências Contábeis"));
    QCOMPARE(list->ClientWidth(), 885);
    QCOMPARE(list->ClientHeight(), 560);
    QVERIFY(list->Q_Inconsistencia.Active());
    QCOMPARE(list->DS_Inconsistencia.DataSet(), &list->Q_Inconsistencia);
    QCOMPARE(list->B_Imprime->Caption(), QString("&Imprime"));
    QCOMPARE(list->B_Imprime->Hint(), QString::fromUtf8("Imprimir o relatório"));
    QVERIFY(list->ToolButton1->Style() == ui::TToolButton::tbsDivider);
    QCOMPARE(list->cxGrid1->Model().DataSource(), &list->DS_Inconsistencia);
    const QStringList captions = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    const QStringList fields = {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO"};
    // Widths are given for the first five columns only; the description column's width is not
    // checked, because of the i < 5 guard below.
    const int widths[] = {76, 74, 69, 126, 146};
    QCOMPARE(list->cxGrid1->ColumnCount(), 6);
    for (int i = 0; i < 6; ++i) {
      const ui::GridModel::Column& column = list->cxGrid1->Model().ColumnAt(i);
      QCOMPARE(list->cxGrid1->Model().TitleOf(i), captions[i]);
      QCOMPARE(column.fieldName, fields[i]);
      QCOMPARE(column.titleAlignment, ui::taCenter);
      if (i < 5) QCOMPARE(list->cxGrid1->ColumnWidth(i), widths[i]);
    }
    QVERIFY(list->cxGrid1->Footer());
    QCOMPARE(list->cxGrid1->FooterText(0), QString("Total:1"));
    // The grid shows at most 250 characters of the error text.
    QCOMPARE(list->cxGrid1->Model().CellText(0, 5), QString(250, 'a'));
    // The header strings are filled when the window is created. The period is the server date on
    // both sides, read through DataServidor, so the test holds on any day.
    QCOMPARE(list->sEmpresaContabil, QString("EMPRESA 12"));
    const QString today = sys::DateToStr(DataServidor());
    QCOMPARE(list->sPeriodoContabil, today + " a " + today);
  }

  void theReportListsTheRowsUnderTheHeader() {
    session->AddPendente(1, "01/03/2024", 87, "Duplicata a pagar", "DP 77", "Histórico padrão inexistente");
    session->AddPendente(12, "02/03/2024", 3, "Nota fiscal", "NF 9", QString(40, 'x') + " fim");
    recordPendentes();
    auto list = createList();
    // Fixing the clock makes the issue date in the footer predictable.
    list->Relatorio.Clock = [] { return sys::TDateTime(45366.75); };  // 15/03/2024 18:00
    const std::shared_ptr<const report::PageModel> pages = list->Relatorio.Generate();
    QCOMPARE(pages->PageCount(), 1);
    const report::Page& page = pages->pages[0];
    // The page's left margin; every column offset below is added to it.
    const double left = 6.35;

    // Header, filled before the run.
    const report::TextRun* title =
        findText(page, QString::fromUtf8("Relação Inconsistências Contabilização"));
    QVERIFY(title);
    // Right-aligned text is checked by its right edge (x plus width) in hundredths, which absorbs
    // rounding. Here the title must end at 6.35 + 99.748 + 97.102 = 203.2.
    QCOMPARE(qRound((title->x + title->width) * 100),
             qRound((left + 99.748 + 97.102) * 100));  // right-aligned
    QVERIFY(findText(page, "EMPRESA 1"));
    const QString today = sys::DateToStr(DataServidor());
    QVERIFY(findText(page, today + " a " + today));
    for (const char* heading : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"})
      QVERIFY2(findText(page, QString::fromUtf8(heading)), heading);

    // One line per row, in the columns of the layout.
    const report::TextRun* data = findText(page, "01/03/2024");
    QVERIFY(data);
    // Left-aligned columns are compared in thousandths: the date starts at 6.35 + 13.229 = 19.579.
    QCOMPARE(qRound(data->x * 1000), qRound((left + 13.229) * 1000));
    const report::TextRun* especie = findText(page, "Duplicata a pagar");
    QVERIFY(especie);
    QCOMPARE(qRound(especie->x * 1000), qRound((left + 49.213) * 1000));
    QVERIFY(findText(page, QString::fromUtf8("Histórico padrão inexistente")));
    const report::TextRun* chave = findText(page, "87");
    QVERIFY(chave);
    // The key is right-aligned, so it must end at 6.35 + 30.956 + 17.463 = 54.769.
    QCOMPARE(qRound((chave->x + chave->width) * 100), qRound((left + 30.956 + 17.463) * 100));

    // Footer.
    QVERIFY(findFooterText(page, "Norva - Sistemas Corporativos - RB"));
    QVERIFY(findFooterText(page, QString::fromUtf8("Emissão:")));
    QVERIFY(findFooterText(page, "15/03/2024"));
    QVERIFY(findFooterText(page, "Pag.:"));
    const report::TextRun* pageNo = findFooterText(page, "1");
    QVERIFY(pageNo);
    // The page number ends at 6.35 + 194.998 + 7.144 = 208.492.
    QCOMPARE(qRound((pageNo->x + pageNo->width) * 100), qRound((left + 194.998 + 7.144) * 100));
  }

  void aLongDescriptionGrowsItsRowDownwards() {
    const QString longText =
        QString("Conta contábil de contrapartida não encontrada no plano de contas. ").repeated(6);
    session->AddPendente(1, "01/03/2024", 1, "Primeira", "D1", longText);
    session->AddPendente(1, "02/03/2024", 2, "Segunda", "D2", "curta");
    recordPendentes();
    auto list = createList();
    const std::shared_ptr<const report::PageModel> pages = list->Relatorio.Generate();
    const report::Page& page = pages->pages[0];

    // The description column starts at 6.35 + 107.95 = 114.3. Every run at that edge is gathered:
    // the heading, the wrapped lines of the memo, and the second row's text.
    const std::vector<const report::TextRun*> memo = textsAt(page, 6.35 + 107.95);
    // The heading "Descrição", the long text in several lines, then "curta".
    QVERIFY(memo.size() >= 5);
    QCOMPARE(memo.back()->text, QString("curta"));
    // "curta" is the last run, so the one before it is the final wrapped line of the long text.
    const report::TextRun* lastLine = memo[memo.size() - 2];
    const report::TextRun* second = findText(page, "Segunda");
    QVERIFY(second);
    // The next row starts below the memo's last line, not 3.704 mm under the first.
    QVERIFY(second->top >= lastLine->top + lastLine->height - 0.01);
    const report::TextRun* first = findText(page, "Primeira");
    // 3 × 3.704 = 11.112, so the first row must have taken more than three standard row heights.
    QVERIFY(second->top - first->top > 3 * 3.704);
  }

  void everyPageHasTheHeaderAndItsNumber() {
    // 120 rows is enough to spill onto a second page. The zero-padded number makes the last row
    // "Espécie 120".
    for (int i = 1; i <= 120; ++i)
      session->AddPendente(1, "01/03/2024", i, QString("Espécie %1").arg(i, 3, 10, QChar('0')), "D", "texto");
    recordPendentes();
    auto list = createList();
    const std::shared_ptr<const report::PageModel> pages = list->Relatorio.Generate();
    QVERIFY(pages->PageCount() >= 2);
    for (int p = 0; p < pages->PageCount(); ++p) {
      const report::Page& page = pages->pages[p];
      QVERIFY(findText(page, QString::fromUtf8("Relação Inconsistências Contabilização")));
      QVERIFY(findText(page, "EMPRESA 1"));
      // The page number is looked for only in the footer band, so a "1" in the company column
      // cannot satisfy it.
      QVERIFY2(findFooterText(page, QString::number(p + 1)), qPrintable(QString::number(p + 1)));
    }
    // The last page must hold the final row, showing that no rows are lost where pages break.
    const QString last = pages->PageText(pages->PageCount() - 1);
    QVERIFY(last.contains(QString::fromUtf8("Espécie 120")));
  }

  void printingGoesThroughThePrintDialog() {
    session->AddPendente(1, "01/03/2024", 1, "Uma", "D1", "texto");
    recordPendentes();
    auto list = createList();
    list->Show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    uitest::ModalWatchdog watchdog;
    bool askedPrinter = false;
    uitest::WhenModal([&](QWidget& modal) {
      // The handler records whether the modal was the print dialog and closes it, which cancels
      // the print.
      askedPrinter = qobject_cast<QPrintDialog*>(&modal) != nullptr;
      modal.close();  // cancelled: nothing is printed
    });
    ui::MessageRecorder messages;
    QTest::mouseClick(list->B_Imprime, Qt::LeftButton);
    QVERIFY(askedPrinter);
    QVERIFY(!watchdog.Fired());
    QCOMPARE(messages.Count(), 0);
    // The report's device is set to the printer even though printing was cancelled.
    QVERIFY(list->Relatorio.GetDeviceType() == report::DeviceType::Printer);
  }
};

ERP_QT_TEST(InconsistenciaTest);

#include "InconsistenciaTest.moc"
