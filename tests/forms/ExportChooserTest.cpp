// The export chooser: exportar_relatorio shows it modally over the caller's rows and
// report and releases it (and its hidden print form) afterwards; "&Salvar" writes the
// chosen format to the typed path and keeps the window open; the browse button fills
// the path from the save dialog, proposing a folder and a name for the format.
#include "forms/C_Print_Form5.h"
#include "forms/SaveDialog.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "tests/forms/ExportFixture.h"
#include "tests/forms/ExportXlsxReader.h"
#include "tests/platform/ui/TestMain.h"

#include <QPointer>
#include <QTest>

using namespace ui;
using db::FieldType;

namespace {

// The whole text is compared with the message Salvar shows for an empty path box, so any change to
// the form's wording makes salvarWithoutAPathAsksForOne fail.
const QString kNoPath =
    QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

// Answers the save dialog with a file and records what it proposed.
struct ScriptedSaveDialog {
  // The presenter installed here replaces the real dialog for as long as this object lives. The
  // lambda keeps `this`, so the object must stay where it was built: copying is deleted, and with
  // a user-declared copy constructor no move is generated either.
  explicit ScriptedSaveDialog(QString choice, bool confirm = true)
      : choice(std::move(choice)), confirm(confirm) {
    // Install hands back the presenter that was in force before, and the destructor puts it back.
    previous = TSaveDialog::Install([this](TSaveDialog& dialog) {
      // These are read before SetFileName below replaces the name, so they hold what the chooser
      // proposed rather than the scripted answer.
      proposedName = dialog.FileName();
      proposedExtension = dialog.DefaultExt();
      ++shown;
      if (this->confirm) dialog.SetFileName(this->choice);
      // The return value is the dialog's answer. False leaves the name as proposed and reports a
      // cancel, which the "cancelled" row relies on to keep the typed path.
      return this->confirm;
    });
  }
  ~ScriptedSaveDialog() { TSaveDialog::Install(previous); }
  ScriptedSaveDialog(const ScriptedSaveDialog&) = delete;
  ScriptedSaveDialog& operator=(const ScriptedSaveDialog&) = delete;

  QString choice;
  bool confirm;
  // This counts presenter calls, so theBrowseButtonFillsThePath can check that the browse button
  // opens the dialog exactly once.
  int shown = 0;
  QString proposedName;
  QString proposedExtension;
  TSaveDialog::Presenter previous;
};

// Types a path into the chooser's path box, replacing what it held.
void typePath(TF_RelatorioExportar& chooser, const QString& path) {
  chooser.caminho->setFocus();
  // Selecting everything and pressing Delete empties the box, so keyClicks writes the new path
  // into an empty box instead of appending to the old one. Focus comes first so that the key
  // events reach the edit box.
  chooser.caminho->selectAll();
  QTest::keyClick(chooser.caminho, Qt::Key_Delete);
  QTest::keyClicks(chooser.caminho, path);
}

}  // namespace

// init builds a fresh application, data folder, title report and print form for each test and each
// data row, and cleanup drops them, so no chooser, file or recorded error carries over.
class ExportChooserTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  std::unique_ptr<exporttest::Data> data_;
  std::unique_ptr<report::TppReport> report_;
  TF_Print_Form5* form_ = nullptr;
  // These are exception texts the application reported through OnException while the chooser ran;
  // the tests expect none.
  QStringList errors_;

  // Each call reopens the query over the same two records. The chooser therefore sees CODIGO and
  // NOME holding 1/Alfa and 2/Beta, and an exported workbook has Beta at B3 (column NOME, second
  // record after the title row).
  db::Query& rows() {
    return data_->Open({{"CODIGO", FieldType::Float, 0}, {"NOME", FieldType::String, 10}},
                       {{1.0, QString("Alfa")}, {2.0, QString("Beta")}});
  }

  // Opens the chooser over the rows and the report, runs `steps` on it while it is
  // modal, then closes it with Esc.
  void withChooser(const std::function<void(TF_RelatorioExportar&)>& steps) {
    // The watchdog guards the modal loop; Fired() is checked once exportar_relatorio has returned.
    uitest::ModalWatchdog watchdog(20000);
    bool ran = false;
    uitest::WhenModal([&](QWidget& modal) {
      auto* chooser = qobject_cast<TF_RelatorioExportar*>(&modal);
      // Any other modal widget is skipped, so only the chooser runs `steps`.
      if (!chooser) return;
      ran = true;
      steps(*chooser);
      // Esc closes the chooser, ends its modal loop and lets exportar_relatorio return.
      QTest::keyClick(chooser, Qt::Key_Escape);
    });
    // The 4 passed here is what the chooser must expose as NumeroTotalColunas.
    form_->exportar_relatorio(&rows(), report_.get(), 4);
    QVERIFY(!watchdog.Fired());
    // Without this check, a chooser that was never shown would let every check made inside `steps`
    // pass without running.
    QVERIFY(ran);
  }

 private slots:
  void init() {
    app_ = std::make_unique<TApplication>();
    app_->OnException = [this](const std::exception& error) { errors_ << QString::fromUtf8(error.what()); };
    data_ = std::make_unique<exporttest::Data>();
    report_ = exporttest::TitleReport();
    form_ = app_->CreateForm<TF_Print_Form5>();
  }

  void cleanup() {
    app_.reset();
    data_.reset();
    report_.reset();
    errors_.clear();
    uitest::HideAllWindows();
  }

  void theChooserIsShownOverTheCallersDataAndReleased() {
    const int formsBefore = app_->FormCount();
    QPointer<TF_RelatorioExportar> seen;
    QPointer<TF_Print_Form5> printForm;
    bool wasModuleReference = false;
    QStringList items;
    int chosen = -1;
    bool rowsGiven = false, reportGiven = false, printFormHidden = false;
    int columns = 0;
    // Everything is captured inside the callback because the chooser is released after it closes;
    // only the QPointers survive to show whether it was destroyed.
    withChooser([&](TF_RelatorioExportar& chooser) {
      seen = &chooser;
      wasModuleReference = F_RelatorioExportar == &chooser;
      printForm = chooser.PrintForm();
      printFormHidden = printForm && !printForm->isVisible() && F_Print_Form5 == printForm.data();
      items = chooser.cxComboFormaExportar->Items();
      chosen = chooser.cxComboFormaExportar->ItemIndex();
      rowsGiven = chooser.Q_Registro == &data_->query;
      reportGiven = chooser.ppRelatorio == report_.get();
      columns = chooser.NumeroTotalColunas;
    });
    QVERIFY(wasModuleReference);
    QVERIFY(printFormHidden);
    QCOMPARE(items, QStringList({"Excel", "PDF"}));
    QCOMPARE(chosen, 0);
    QVERIFY(rowsGiven && reportGiven);
    QCOMPARE(columns, 4);
    // `seen` is still alive at this point, because the release only runs at the next
    // ProcessMessages.
    QVERIFY(!seen->b_detalhe->isVisible());
    QCOMPARE(seen->B_Localiza->Caption(), QString("&Salvar"));
    // The chooser goes first; its hidden print form once the chooser's release has run.
    TApplication::ProcessMessages();
    QVERIFY(seen.isNull());
    TApplication::ProcessMessages();
    QVERIFY(printForm.isNull());
    // Both module references are cleared and the form count is back to its earlier value, so
    // nothing is left over from one export to the next.
    QCOMPARE(F_RelatorioExportar, nullptr);
    QCOMPARE(F_Print_Form5, nullptr);
    QCOMPARE(app_->FormCount(), formsBefore);
    QCOMPARE(errors_, QStringList());
  }

  void salvarWithoutAPathAsksForOne() {
    MessageRecorder messages;
    bool pathFocused = false;
    withChooser([&](TF_RelatorioExportar& chooser) {
      QTest::mouseClick(chooser.B_Localiza, Qt::LeftButton);
      // Focus is read while the chooser is still open, right after the message about the missing
      // path.
      pathFocused = chooser.ActiveControl() == chooser.caminho;
    });
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, kNoPath);
    QCOMPARE(messages.Last().type, mtInformation);
    QCOMPARE(messages.Last().buttons, TMsgDlgButtons(mbOK));
    QVERIFY(pathFocused);
    QCOMPARE(data_->Files(), QStringList());
  }

  void salvarWritesTheChosenFormatAndStaysOpen() {
    MessageRecorder messages;
    exporttest::RecordingOpener opener;
    // The queued No answers the question asked after the workbook is written, so the opener is
    // never called (checked at the end).
    messages.Answer(mrNo);  // no viewing of the workbook
    const QString workbook = data_->Path("dados.xlsx");
    // This path has no extension; Salvar appends ".pdf" for the PDF format.
    const QString pdf = data_->Path("relatorio");
    bool openAfterBoth = false;
    withChooser([&](TF_RelatorioExportar& chooser) {
      typePath(chooser, workbook);
      QTest::mouseClick(chooser.B_Localiza, Qt::LeftButton);
      // The format list by keyboard: one down is "PDF".
      chooser.cxComboFormaExportar->setFocus();
      // The list starts at index 0, "Excel", so one Down selects index 1, "PDF".
      QTest::keyClick(chooser.cxComboFormaExportar, Qt::Key_Down);
      typePath(chooser, pdf);
      QTest::mouseClick(chooser.B_Localiza, Qt::LeftButton);
      openAfterBoth = chooser.isVisible();
    });
    QVERIFY(openAfterBoth);
    QCOMPARE(errors_, QStringList());
    // The workbook at the path as typed, the PDF with ".pdf" appended.
    QCOMPARE(data_->Files(), QStringList({"dados.xlsx", "relatorio.pdf"}));
    QCOMPARE(exporttest::Workbook(workbook).At(0, "B3").value, QString("Beta"));
    QVERIFY(exporttest::PdfText(pdf + ".pdf").contains(QString::fromUtf8(exporttest::kReportTitle)));
    // There are two messages: the viewing question for the workbook and the success message for
    // the PDF.
    QCOMPARE(messages.Count(), 2);
    QCOMPARE(messages.Last().text, QString("Relatório exportado com sucesso"));
    QVERIFY(opener.opened.isEmpty());
  }

  void theBrowseButtonFillsThePath_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("proposedFile");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("path");
    // The names are relative to the test's folder; "" proposes the documents folder.
    QTest::newRow("Excel, nothing typed") << 0 << "" << true << "Relatorio.xlsx"
                                          << "xlsx"
                                          << "escolhido.xlsx";
    QTest::newRow("Excel, a path typed") << 0 << "meu.xlsx" << true << "meu.xlsx"
                                         << "xlsx"
                                         << "escolhido.xlsx";
    // The chooser proposes "rel.pdf" from the typed "rel". The dialog answers escolhido.pdf, yet
    // the box is filled with "escolhido", and Salvar adds the extension back.
    QTest::newRow("PDF leaves the extension to Salvar") << 1 << "rel" << true << "rel.pdf"
                                                        << "pdf"
                                                        << "escolhido";
    // A refused dialog leaves the typed path in the box unchanged.
    QTest::newRow("cancelled") << 0 << "meu.xlsx" << false << "meu.xlsx"
                               << "xlsx"
                               << "meu.xlsx";
  }

  void theBrowseButtonFillsThePath() {
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(QString, proposedFile);
    QFETCH(QString, extension);
    QFETCH(QString, path);
    // The scripted answer carries the extension of the selected format.
    const QString chosenFile = extension == "pdf" ? "escolhido.pdf" : "escolhido.xlsx";
    ScriptedSaveDialog dialog(data_->Path(chosenFile), confirm);
    QString filled;
    withChooser([&](TF_RelatorioExportar& chooser) {
      chooser.cxComboFormaExportar->SetItemIndex(format);
      if (!typed.isEmpty()) typePath(chooser, data_->Path(typed));
      QTest::mouseClick(chooser.b_arquivo, Qt::LeftButton);
      filled = chooser.caminho->Text();
    });
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(dialog.proposedExtension, extension);
    QCOMPARE(QFileInfo(dialog.proposedName).fileName(), proposedFile);
    // The whole proposed path is checked only when a path was typed, because otherwise the
    // proposal lies outside the test's folder.
    if (!typed.isEmpty()) QCOMPARE(dialog.proposedName, data_->Path(proposedFile));
    QCOMPARE(filled, data_->Path(path));
  }
};

ERP_QT_TEST(ExportChooserTest);

#include "ExportChooserTest.moc"
