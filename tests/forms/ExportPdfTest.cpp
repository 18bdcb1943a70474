// The PDF export of the print form base: the report's pages through the PDF device into
// the file, a question before replacing one, and a failure that leaves the previous file
// and nothing else.
#include "forms/C_Print_Form5.h"
#include "forms/ReplacingFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "tests/forms/ExportFixture.h"
#include "tests/platform/ui/TestMain.h"

#include <QTest>

using namespace ui;

namespace {

// The warning, with Yes/No buttons, that exportar_pdf shows before writing over an existing file.
const QString kOverwrite =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");

}  // namespace

// init gives each test a fresh application, data folder and print form, and cleanup drops them.
class ExportPdfTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  std::unique_ptr<exporttest::Data> data_;
  TF_Print_Form5* form_ = nullptr;

 private slots:
  void init() {
    app_ = std::make_unique<TApplication>();
    data_ = std::make_unique<exporttest::Data>();
    form_ = app_->CreateForm<TF_Print_Form5>();
  }

  void cleanup() {
    app_.reset();
    data_.reset();
  }

  void theReportIsPrintedIntoTheFile() {
    MessageRecorder messages;
    const auto report = exporttest::TitleReport();
    const QString path = data_->Path("relatorio.pdf");
    // No answer is queued because the file does not exist yet, so the only message expected is the
    // success message.
    form_->exportar_pdf(*report, path);

    QVERIFY(exporttest::PdfText(path).contains(QString::fromUtf8(exporttest::kReportTitle)));
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, kExported);
    QCOMPARE(messages.Last().type, mtInformation);
    QCOMPARE(data_->Files(), QStringList{"relatorio.pdf"});
    // The report keeps the file device afterwards.
    QCOMPARE(report->GetDeviceType(), report::DeviceType::PDFFile);
    QCOMPARE(report->TextFileName(), path);
    QVERIFY(!report->ShowPrintDialog());
  }

  void anExistingFileIsReplacedOnlyOnYes_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(mrNo);
    QTest::newRow("yes") << int(mrYes);
  }

  void anExistingFileIsReplacedOnlyOnYes() {
    QFETCH(int, answer);
    MessageRecorder messages;
    // The queued answer goes to the overwrite question, which is the first message in both rows.
    messages.Answer(answer);
    const auto report = exporttest::TitleReport();
    const QString path = data_->Path("existe.pdf");
    exporttest::WriteFile(path, "antes");
    form_->exportar_pdf(*report, path);

    QCOMPARE(messages.Records().front().text, kOverwrite);
    QCOMPARE(messages.Records().front().type, mtWarning);
    QCOMPARE(messages.Records().front().buttons, TMsgDlgButtons(mbYesNo));
    if (answer == mrNo) {
      // On No the export stops after the question: no success message, and the old bytes stay in
      // place.
      QCOMPARE(messages.Count(), 1);
      QCOMPARE(exporttest::Contents(path), QByteArray("antes"));
    } else {
      QCOMPARE(messages.Last().text, kExported);
      QVERIFY(exporttest::PdfText(path).contains(QString::fromUtf8(exporttest::kReportTitle)));
    }
    // In both rows existe.pdf is the only name in the folder, so neither answer leaves a temporary
    // file beside it.
    QCOMPARE(data_->Files(), QStringList{"existe.pdf"});
  }

  void aReportThatFailsLeavesThePreviousFile() {
    MessageRecorder messages;
    // This report throws runtime_error from BeforePrint. exportar_pdf lets it escape, and the
    // previous contents remain.
    const auto report = exporttest::TitleReport(true);
    const QString path = data_->Path("existe.pdf");
    exporttest::WriteFile(path, "antes");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form_->exportar_pdf(*report, path));
    QCOMPARE(exporttest::Contents(path), QByteArray("antes"));
    QCOMPARE(data_->Files(), QStringList{"existe.pdf"});
    QCOMPARE(messages.Count(), 1);  // the question alone
  }

  void anUnwritableTargetIsNamedInTheError() {
    MessageRecorder messages;
    const auto report = exporttest::TitleReport();
    // A plain file named arquivo.txt turns the path below into one whose folder is a file.
    exporttest::WriteFile(data_->Path("arquivo.txt"), "não é uma pasta");
    const QString path = data_->Path("arquivo.txt/relatorio.pdf");
    try {
      form_->exportar_pdf(*report, path);
      QFAIL("a gravação deveria falhar");
    } catch (const forms::EExportError& error) {
      const QString text = QString::fromUtf8(error.what());
      QVERIFY2(text.contains(path), qPrintable(text));
    }
    QCOMPARE(data_->Files(), QStringList{"arquivo.txt"});
    // No message at all: the target does not exist, so no overwrite question is asked, and the
    // failure surfaces as an EExportError instead of a success message.
    QCOMPARE(messages.Count(), 0);
  }
};

ERP_QT_TEST(ExportPdfTest);

#include "ExportPdfTest.moc"
