// The window's "E&xportar" button: the run's checks and queries, the file asked for,
// the statement workbook written there (read back from its XML), the months of a longer
// period under a progress dialog that can cancel, the question before replacing a file,
// the offer to open it, and a file that cannot be written.
#include "forms/DesktopOpener.h"
#include "forms/SaveDialog.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/reports/income_statement/WindowFixture.h"
#include "tests/reports/income_statement/WorkbookReader.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using income_statement::testing::XlsxReader;
using windowtest::ObservedWindow;
using windowtest::WindowFixture;

namespace {

// Statements of fixed figures in the six queries' shapes, with a stock row for each
// warehouse listed for the company, so a run without warehouses of the company finds no
// data. They take every parameter the run and the chain give them.
const char* const kRelatorio =
    "select a.codigo_almoxarifado codigo_grupo, 'GRUPO ' || a.codigo_almoxarifado nome_grupo,\n"
    "10 quantidade_estoque_inicial, 1 peso_estoque_inicial, 100.5 valor_estoque_inicial,\n"
    "2 compra_quantidade, 0.2 compra_peso, 20.25 compra_valor, 3 venda_quantidade, 0.3 venda_peso,\n"
    "45 venda_valor, 9 quantidade_estoque_final, 0.9 peso_estoque_final, 90.45 valor_estoque_final,\n"
    "90 valor_total_venda, 30.3 saldo, 59.7 lucro_bruto\n"
    "from norva_mat.almoxarifado a\n"
    "where a.codigo_almoxarifado in (select numero from norva.clausula_in c where c.chave = 1)\n"
    "and a.codigo_empresa = :codigo_empresa and :data_inicial <= :data_final\n"
    "and :codigo_familia >= 0 and :codigo_grupo >= 0 and :tipo is not null\n"
    "order by 1";
// Fixed receipt figures, with 15 as the surcharge and 25 as the discount. The where clause only
// makes sure each parameter the window binds is accepted.
const char* const kRecebimentos =
    "select 15 acrescimo, 25 desconto from norva.dual\n"
    "where :codigo_empresa > 0 and :data_inicial <= :data_final and :data_base is not null\n"
    "and :codigo_empresa_local >= 0";
const char* const kPagamento =
    "select 7 pagamento_acrescimo, 3 pagamento_desconto from norva.dual\n"
    "where :codigo_empresa > 0 and :data_inicial <= :data_final and :data_base is not null\n"
    "and :codigo_empresa_local >= 0";
// A single expense row of -40. Expenses enter as negatives, so kLucroLiquido adds total_despesas
// rather than subtracting it.
const char* const kDespesa =
    "select 101 codigo_empenho, 'ALUGUEL' conta_contabil, null codigo_objeto_custo,\n"
    "null descricao_objeto_custo, 0 credito, -40 debito, -40 saldo, -40 valor_total, 100 percentual,\n"
    "1 linha_objeto_custo, 0 percentual_objeto_custo\n"
    "from norva.dual\n"
    "where :codigo_empresa > 0 and :data_inicial <= :data_final and :data_base is not null\n"
    "and :codigo_empresa_local >= 0 and :codigo_empenho >= 0 and :tipo_data is not null\n"
    "and :listar_movimento_bancario >= 0 and :listar_objeto_custo >= 0 and :listar_credito >= 0";
// The four parameters are fed from the receipt and payment queries: 59.7 - 25 + 15 + 3 - 7 gives
// 45.7.
const char* const kLucroBrutoAtualizado =
    "select :lucro_bruto lucro_bruto,\n"
    ":lucro_bruto - :desconto_cliente + :juros_cliente + :desconto_fornecedor - :juros_fornecedor\n"
    "lucro_bruto_atualizado\n"
    "from norva.dual";
// nullif turns zero sales into null, so the percentage comes out null instead of dividing by zero.
const char* const kLucroLiquido =
    "select :lucro_bruto lucro_bruto, :lucro_bruto + :total_despesas lucro_liquido,\n"
    ":lucro_bruto + :total_despesas transf_lucros_prejuizos, 0 saldo_apurado_periodo,\n"
    "round((:lucro_bruto + :total_despesas) * 100 / nullif(:valor_venda, 0), 5) perc_sobre_faturamento\n"
    "from norva.dual";

// Watches for the months' progress dialog: notes what it shows when it appears and, when
// told to, clicks its cancel button as soon as the export lets events through.
class ProgressWatcher : public QObject {
 public:
  // The filter goes on the application, so it sees the Show event of a dialog created inside the
  // export. The destructor removes it, so a watcher scoped to one test cannot outlive it.
  explicit ProgressWatcher(bool cancel) : cancel_(cancel) { qApp->installEventFilter(this); }
  ~ProgressWatcher() override { qApp->removeEventFilter(this); }

  QString label, button;
  Qt::WindowModality modality = Qt::NonModal;
  int shown = 0;

  // Always returns false, so the watched events still reach the dialog unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (!dialog || event->type() != QEvent::Show) return false;
    ++shown;
    label = dialog->labelText();
    modality = dialog->windowModality();
    // Takes the first QPushButton child, which the test expects to be the cancel button labelled
    // "Cancelar".
    auto* cancelButton = dialog->findChild<QPushButton*>();
    if (!cancelButton) return false;
    button = cancelButton->text();
    // The click is queued rather than sent inside the Show handler. It is delivered only when the
    // export next processes events, which is why the first month's label is recorded before the
    // cancel.
    if (cancel_)
      QMetaObject::invokeMethod(
          cancelButton, [cancelButton] { QTest::mouseClick(cancelButton, Qt::LeftButton); },
          Qt::QueuedConnection);
    return false;
  }

 private:
  bool cancel_;
};

}  // namespace

class IncomeStatementExportTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> fixture;
  ObservedWindow* w = nullptr;
  std::unique_ptr<QTemporaryDir> folder;

  // The save dialog's answer (empty: cancelled) and what it proposed.
  QString answer;
  // answer doubles as the user's choice: an empty string makes the hooked dialog report a cancel.
  QString proposedName, proposedFolder, defaultExt;
  int dialogs = 0;
  // Holds the presenter that Install returned, so cleanup can put the real dialog back.
  TSaveDialog::Presenter previousDialog;
  // Files the desktop was asked to open.
  QStringList opened;
  // Same for the desktop opener, which is replaced so no file is actually launched.
  forms::FileOpener previousOpener;

  QString path(const QString& name) const { return folder->filePath(name); }

  void pressExport() { QTest::mouseClick(w->B_Exportar, Qt::LeftButton); }

 private slots:
  // Each test starts with all six statements replaced and a full-year period, so a run spans
  // twelve months unless the test narrows it.
  void init() {
    fixture = std::make_unique<WindowFixture>();
    w = &fixture->Open();
    windowtest::SetStatement(w->Qr_Relatorio, kRelatorio);
    windowtest::SetStatement(w->Qr_Recebimentos, kRecebimentos);
    windowtest::SetStatement(w->Qr_Pagamento, kPagamento);
    windowtest::SetStatement(w->Qr_DespesaContabil, kDespesa);
    windowtest::SetStatement(w->Qr_LucroBrutoAtualizado, kLucroBrutoAtualizado);
    windowtest::SetStatement(w->Qr_LucroLiquido, kLucroLiquido);
    w->Edt_DataInicio->SetDate(sys::EncodeDate(2026, 1, 1));
    w->Edt_DataFim->SetDate(sys::EncodeDate(2026, 12, 31));
    folder = std::make_unique<QTemporaryDir>();
    answer.clear();
    dialogs = 0;
    opened.clear();
    // Records the proposed name, folder and extension, then either cancels or hands back answer as
    // the chosen file.
    previousDialog = TSaveDialog::Install([this](TSaveDialog& dialog) {
      ++dialogs;
      proposedName = dialog.FileName();
      proposedFolder = dialog.InitialDir();
      defaultExt = dialog.DefaultExt();
      if (answer.isEmpty()) return false;
      dialog.SetFileName(answer);
      return true;
    });
    // Records the file instead of opening it; returning true reports success to the window.
    previousOpener = forms::InstallFileOpener([this](const QString& file) {
      opened << file;
      return true;
    });
  }

  // The hooks are restored before the errors check, because a failing QVERIFY2 returns from
  // cleanup immediately.
  void cleanup() {
    TSaveDialog::Install(previousDialog);
    forms::InstallFileOpener(previousOpener);
    QVERIFY2(fixture->errors.isEmpty(), qPrintable(fixture->errors.join('\n')));
    w = nullptr;
    fixture.reset();
    folder.reset();
    uitest::HideAllWindows();
  }

  void theStatementIsWrittenWhereTheUserChose() {
    QVERIFY(w->B_Exportar->isVisible());
    answer = path("dre.xlsx");
    // The recorder answers the next question asked; here, the offer to open the workbook.
    fixture->messages.Answer(ui::mrNo);  // not opened
    pressExport();
    QCOMPARE(dialogs, 1);
    // The proposed name embeds the period as day-month-year joined by dashes.
    QCOMPARE(proposedName, QString("Demonstrativo 01-01-2026 a 31-12-2026.xlsx"));
    QCOMPARE(proposedFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(defaultExt, QString("xlsx"));
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text,
             QString("Exportação concluída! \r\nPlanilha gravada em:\r\n%1\r\nDeseja visualizar a planilha?")
                 .arg(QDir::toNativeSeparators(answer)));
    QVERIFY(opened.isEmpty());
    // Exporting builds no report object, so no preview is involved.
    QVERIFY(w->reports.isEmpty());  // no report, no preview

    const XlsxReader book(answer);
    // The year spans twelve months: the sheet Mensal follows.
    QCOMPARE(book.SheetNames(),
             QStringList({"Estoque", "Lucro Bruto", "Despesas", "Lucro Líquido", "Mensal"}));
    // Warehouses 1 and 7 of company 1 give two stock rows; the net profit is the gross
    // profit 59.7 - 25 + 15 + 3 - 7 = 45.7 with the expenses of -40: 5.7.
    const QString estoque = QStringLiteral("Estoque");
    // As the expected strings show, RowText joins the first n cells of a row with '|'.
    QCOMPARE(book.RowText(estoque, book.RowOf(estoque, "Almoxarifado Estoque:"), 2),
             QString("Almoxarifado Estoque:|1,7"));
    const int total = book.RowOf(estoque, "TOTAL");
    // The two warehouse rows sit directly above TOTAL, which sums them: 10+10=20, 100.5×2=201,
    // 20.25×2=40.5.
    QCOMPARE(book.RowText(estoque, total - 2, 8), QString("1|GRUPO 1|10|1|100.5|2|0.2|20.25"));
    QCOMPARE(book.RowText(estoque, total - 1, 8), QString("7|GRUPO 7|10|1|100.5|2|0.2|20.25"));
    QCOMPARE(book.RowText(estoque, total, 8), QString("TOTAL||20|2|201|4|0.4|40.5"));
    const QString net = QStringLiteral("Lucro Líquido");
    QCOMPARE(book.RowText(net, book.RowOf(net, "LUCRO LIQUIDO NO PERÍODO"), 2),
             QString("LUCRO LIQUIDO NO PERÍODO|5.7"));
  }

  // One month gives four sheets and no progress dialog. From the 15th of January to February 10
  // spans two months and adds Mensal.
  void theSheetMensalComesWithMoreThanOneMonth_data() {
    QTest::addColumn<int>("endMonth");
    QTest::addColumn<int>("endDay");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("headings");
    const QStringList four{"Estoque", "Lucro Bruto", "Despesas", "Lucro Líquido"};
    QTest::newRow("one month, as ever") << 1 << 31 << four << QString();
    QTest::newRow("two months cut to the period")
        << 2 << 10 << (QStringList(four) << "Mensal") << QString("|Janeiro 2026|Fevereiro 2026|Total");
  }
  void theSheetMensalComesWithMoreThanOneMonth() {
    QFETCH(int, endMonth);
    QFETCH(int, endDay);
    QFETCH(QStringList, sheets);
    QFETCH(QString, headings);
    w->Edt_DataInicio->SetDate(sys::EncodeDate(2026, 1, 15));
    w->Edt_DataFim->SetDate(sys::EncodeDate(2026, endMonth, endDay));
    answer = path("dre.xlsx");
    fixture->messages.Answer(ui::mrNo);  // not opened
    // Watches without cancelling, to record the dialog's label, modality and button.
    const ProgressWatcher progress(false);
    pressExport();
    QCOMPARE(fixture->messages.Count(), 1);
    QVERIFY(fixture->messages.Last().text.startsWith("Exportação concluída!"));
    // The period as the user left it, whatever the months did to the edits.
    QCOMPARE(w->Edt_DataInicio->Text(), QString("15/01/2026"));
    // The month is padded to two digits with '0', so month 2 reads "02".
    QCOMPARE(w->Edt_DataFim->Text(), QString("%1/%2/2026").arg(endDay).arg(endMonth, 2, 10, QChar('0')));

    const XlsxReader book(answer);
    QCOMPARE(book.SheetNames(), sheets);
    if (headings.isEmpty()) {
      QCOMPARE(progress.shown, 0);
      return;
    }
    QCOMPARE(progress.shown, 1);
    // The label counts months as "n of total" with the month and year, and the dialog is
    // window-modal.
    QCOMPARE(progress.label, QString("Calculando mês 1 de 2: 01/2026"));
    QCOMPARE(progress.modality, Qt::WindowModal);
    QCOMPARE(progress.button, QString("Cancelar"));
    // The fixture's statements give the same figures for any period: each month and the
    // total carry them (two warehouses of 45 in sales, net profit 5.7).
    const QString mensal = QStringLiteral("Mensal");
    // Row 3 holds the headings: an empty first cell, each month, then Total.
    QCOMPARE(book.RowText(mensal, 3, 4), headings);
    // 90 is two warehouses × 45 in venda_valor.
    QCOMPARE(book.RowText(mensal, book.RowOf(mensal, "Vendas - Valor"), 4),
             QString("Vendas - Valor|90|90|90"));
    QCOMPARE(book.RowText(mensal, book.RowOf(mensal, "LUCRO LIQUIDO NO PERÍODO"), 4),
             QString("LUCRO LIQUIDO NO PERÍODO|5.7|5.7|5.7"));
  }

  // The user agrees to replace the old file, and the watcher then cancels in the first month. The
  // old content survives, and no other file is left in the folder.
  void cancellingTheMonthsWritesNothing() {
    answer = path("dre.xlsx");
    {
      QFile old(answer);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("anterior");
    }
    fixture->messages.Answer(ui::mrYes);  // replace
    const ProgressWatcher progress(true);
    pressExport();
    QCOMPARE(progress.shown, 1);
    // Twelve, from init's full-year period.
    QCOMPARE(progress.label, QString("Calculando mês 1 de 12: 01/2026"));
    // Only the question before replacing: no error, no "Exportação concluída".
    QCOMPARE(fixture->messages.Count(), 1);
    QVERIFY(fixture->messages.Last().text.startsWith("O Arquivo informado já existe."));
    QFile kept(answer);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("anterior"));
    QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"dre.xlsx"}));
    // The cancelled run also leaves the period as init set it.
    QCOMPARE(w->Edt_DataInicio->Text(), QString("01/01/2026"));
    QCOMPARE(w->Edt_DataFim->Text(), QString("31/12/2026"));
    QVERIFY(opened.isEmpty());
  }

  void answeringYesOpensTheWorkbook() {
    answer = path("dre.xlsx");
    fixture->messages.Answer(ui::mrYes);
    pressExport();
    QCOMPARE(opened, QStringList({answer}));
  }

  // With answer empty, the dialog reports a cancel: nothing is said and the folder stays empty.
  void cancellingTheFileWritesNothing() {
    pressExport();
    QCOMPARE(dialogs, 1);
    QCOMPARE(fixture->messages.Count(), 0);
    QVERIFY(QDir(folder->path()).isEmpty());
  }

  void anExistingFileIsReplacedOnlyWhenTheUserAgrees() {
    answer = path("dre.xlsx");
    {
      QFile old(answer);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("anterior");
    }
    fixture->messages.Answer(ui::mrNo);
    pressExport();
    QCOMPARE(fixture->messages.Last().text,
             QString("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    QFile kept(answer);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("anterior"));
    kept.close();

    // Answers are consumed in the order the questions come: first the replace question, then the
    // offer to open.
    fixture->messages.Answer(ui::mrYes);  // replace
    fixture->messages.Answer(ui::mrNo);   // not opened
    pressExport();
    // value(0) gives an empty string rather than failing if the workbook had no sheet.
    QCOMPARE(XlsxReader(answer).SheetNames().value(0), QString("Estoque"));
  }

  void aFileThatCannotBeWrittenIsToldWithItsPath() {
    // The folder does not exist, so writing fails; the message must carry this path.
    answer = path("não existe/dre.xlsx");
    pressExport();
    QCOMPARE(fixture->messages.Count(), 1);
    const auto& said = fixture->messages.Last();
    QVERIFY2(said.text.startsWith("Erro ao Gerar Arquivo!\r\n"), qPrintable(said.text));
    QVERIFY2(said.text.contains(answer), qPrintable(said.text));
    QCOMPARE(said.type, ui::mtError);
    QVERIFY(opened.isEmpty());
    QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  }

  void withoutDataNoFileIsAskedFor() {
    // Company 12 lists no warehouse, and warehouse 1 is company 1's, so kRelatorio returns no row.
    // That check happens before the save dialog, which is never shown.
    w->cbxEmpresa->SetKeyValue(sys::Variant::fromDouble(12));  // no warehouse of its own
    w->MAlmoxarifado->SetText("1\n");
    answer = path("dre.xlsx");
    pressExport();
    QCOMPARE(dialogs, 0);
    QCOMPARE(fixture->messages.Count(), 1);
    QCOMPARE(fixture->messages.Last().text,
             QString("Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!."));
    QVERIFY(!QFile::exists(answer));
  }
};

ERP_QT_TEST(IncomeStatementExportTest);

#include "WindowExportTest.moc"
