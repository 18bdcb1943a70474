// The workbook exports of the print form base, read back from the files: the row export
// (exportar_excel2) types each cell by its field's type and keeps its workbook between
// calls; the workbook export (exportar_excel) types each value by what its text reads
// as and takes the first NumeroTotalColunas fields; a failed write leaves the previous
// file and nothing else.
#include "forms/C_Print_Form5.h"
#include "forms/ExcelFormats.h"
#include "forms/ReplacingFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "tests/forms/ExportFixture.h"
#include "tests/forms/ExportXlsxReader.h"
#include "tests/platform/ui/TestMain.h"

#include <QFileInfo>
#include <QTest>

using namespace ui;
using db::FieldType;
using exporttest::Workbook;

namespace {

// The confirmation exportar_excel2 shows after writing; Yes hands the file to the installed
// opener.
const QString kAskToOpen = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString kOverwrite =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");
// The warning shown when the opener reports that no program took the file.
const QString kNoProgram = QStringLiteral(
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares "
    "estão instalado!");

// 15/03/2024 counted from 30/12/1899: 45292 days to 01/01/2024, then 31 + 29 + 14.
constexpr double kMarch15 = 45366;
// 10.5 / 24 = 0.4375 of a day, which is 10:30, so this value is 45366.4375.
constexpr double kMarch15At1030 = kMarch15 + 10.5 / 24;

}  // namespace

// init gives each test a fresh application, data folder and print form; exportar_excel2's workbook
// lives in the form, so it also starts afresh.
class ExportWorkbookTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> app_;
  std::unique_ptr<exporttest::Data> data_;
  TF_Print_Form5* form_ = nullptr;

  // Seven fields of every kind over two records; the second has nulls.
  db::Query& typedQuery() {
    // The second record leaves VALOR and DATA null, and OBS is null in the first, so nulls are
    // covered for the Float, DateTime and String types.
    db::Query& query = data_->Open({{"CODIGO", FieldType::Float, 0},
                                    {"VALOR", FieldType::Float, 0},
                                    {"QTD", FieldType::Integer, 0},
                                    {"DATA", FieldType::DateTime, 0},
                                    {"HORA", FieldType::DateTime, 0},
                                    {"NOME", FieldType::String, 30},
                                    {"OBS", FieldType::String, 30}},
                                   {{7.0, 1234.5, qint64(42), kMarch15, kMarch15At1030, QString("Alfa"), {}},
                                    {8.0, {}, qint64(-3), {}, kMarch15, QString("Beta"), QString("x")}});
    // Masks and labels are set after Open, on the fields of the open query; they give A2's "000"
    // format and the title "Valor Total" in B1.
    query.FieldByName("CODIGO").SetDisplayFormat("000");
    query.FieldByName("VALOR").SetDisplayFormat("#,##0.00");
    query.FieldByName("VALOR").SetDisplayLabel("Valor Total");
    query.FieldByName("DATA").SetDisplayFormat("dd/mm/yyyy");
    return query;
  }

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

  void masksBecomeSpreadsheetFormats_data() {
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    // `date` picks ExcelDateFormat or ExcelNumberFormat for the mask.
    QTest::newRow("no mask") << false << ""
                             << "";
    QTest::newRow("decimals") << false << "0.00"
                              << "0.00";
    QTest::newRow("grouping") << false << "#,##0.00"
                              << "#,##0.00";
    // A leading comma asks for grouping: ",0.00" becomes "#,##0.00".
    QTest::newRow("grouping written ahead") << false << ",0.00"
                                            << "#,##0.00";
    // Grouping is inserted into the digits themselves: five zeros become "00,000".
    QTest::newRow("five digits grouped") << false << ",00000"
                                         << "00,000";
    // A single-quoted literal is re-quoted with double quotes and keeps its leading space.
    QTest::newRow("text is quoted") << false << "0.0 'kg'"
                                    << "0.0\" kg\"";
    // The "%" is quoted, so the spreadsheet shows the sign without treating the value as a
    // percentage.
    QTest::newRow("percent is text") << false << "0%"
                                     << "0\"%\"";
    // Each of the three sections is converted on its own, and the parentheses of the negative
    // section become quoted text.
    QTest::newRow("three sections") << false << "#,##0.00;(#,##0.00);'-'"
                                    << "#,##0.00;\"(\"#,##0.00\")\";\"-\"";
    QTest::newRow("short date") << true << "dd/mm/yyyy"
                                << "dd/mm/yyyy";
    // "nn" stands for minutes in the mask and becomes the spreadsheet's "mm".
    QTest::newRow("minutes") << true << "hh:nn"
                             << "hh:mm";
    QTest::newRow("minutes after the hour") << true << "dd/mm/yy hh:mm"
                                            << "dd/mm/yy hh:mm";
    // The single "c" expands to a full date and time.
    QTest::newRow("date and time") << true << "c"
                                   << "dd/mm/yyyy hh:mm:ss";
    QTest::newRow("month name") << true << "mmmm 'de' yyyy"
                                << "mmmm \"de\" yyyy";
  }

  void masksBecomeSpreadsheetFormats() {
    QFETCH(bool, date);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(date ? forms::ExcelDateFormat(mask, false) : forms::ExcelNumberFormat(mask), expected);
  }

  void eachFieldTypeGivesItsCellType() {
    MessageRecorder messages;
    messages.Answer(mrNo);
    const QString path = data_->Path("rel.xlsx");
    form_->exportar_excel2(typedQuery(), path);

    // Only the viewing question appears; the row export shows no separate success message.
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, kAskToOpen);
    QCOMPARE(messages.Last().type, mtConfirmation);
    QCOMPARE(messages.Last().buttons, TMsgDlgButtons(mbYesNo));
    const Workbook book(path);
    // Titles: display labels, else field names.
    const QStringList titles{"CODIGO", "Valor Total", "QTD", "DATA", "HORA", "NOME", "OBS"};
    for (int column = 0; column < titles.size(); ++column) {
      // 'A' + column gives the letters A to G for the seven titles in row 1.
      const auto& title = book.At(0, QString(QChar('A' + column)) + "1");
      QCOMPARE(title.type, QString("s"));
      QCOMPARE(title.value, titles[column]);
    }
    struct Expected {
      const char* reference;
      const char* type;
      double number;
      const char* text;
      const char* format;
    };
    // Formats follow the masks; fields without one get "General". E2 has a time of day, so it gets
    // the date-and-time format, while E3's midnight value gets the date alone.
    const Expected cells[] = {
        {"A2", "n", 7, "", "000"},
        {"B2", "n", 1234.5, "", "#,##0.00"},
        {"C2", "n", 42, "", "General"},
        {"D2", "n", kMarch15, "", "dd/mm/yyyy"},
        {"E2", "n", kMarch15At1030, "", "dd/mm/yyyy hh:mm:ss"},
        {"F2", "s", 0, "Alfa", "General"},
        {"A3", "n", 8, "", "000"},
        {"C3", "n", -3, "", "General"},
        {"E3", "n", kMarch15, "", "dd/mm/yyyy"},  // midnight: the date alone
        {"F3", "s", 0, "Beta", "General"},
        {"G3", "s", 0, "x", "General"},
    };
    for (const Expected& expected : cells) {
      const exporttest::Cell& cell = book.At(0, expected.reference);
      QVERIFY2(cell.type == expected.type, expected.reference);
      if (cell.type == "n") QVERIFY2(qFuzzyCompare(cell.Number(), expected.number), expected.reference);
      if (cell.type == "s") QVERIFY2(cell.value == expected.text, expected.reference);
      QVERIFY2(cell.format == expected.format,
               qPrintable(QString("%1: %2").arg(expected.reference, cell.format)));
    }
    // Nulls are empty cells, whatever the field's type.
    for (const char* empty : {"G2", "B3", "D3"}) QVERIFY2(!book.Has(0, empty), empty);
    // Columns as wide as their widest title or text + 2; narrow ones keep the default.
    QVERIFY(std::abs(book.ColumnWidth(0, 1) - 13) < 0.75);  // "Valor Total"
    // "15/03/2024 10:30:00" has 19 characters, and 19 + 2 = 21.
    QVERIFY(std::abs(book.ColumnWidth(0, 4) - 21) < 0.75);  // "15/03/2024 10:30:00"
    // NOME and Alfa give 4 + 2 = 6, so the column is not widened and reads as 0.0.
    QCOMPARE(book.ColumnWidth(0, 5), 0.0);                  // "NOME", "Alfa"
  }

  // exportar_excel2 keeps one workbook in the form (XLS): each call adds a sheet, empties the
  // first and saves the whole book under the new path.
  void repeatedExportsAddSheetsAndRefillTheFirst() {
    MessageRecorder messages;
    exporttest::RecordingOpener opener;
    messages.Answer(mrNo);
    messages.Answer(mrNo);
    const QString first = data_->Path("primeira.xlsx");
    const QString second = data_->Path("segunda.xlsx");
    form_->exportar_excel2(typedQuery(), first);
    db::Query& other = data_->Open({{"NOME", FieldType::String, 10}}, {{QString("Gama")}});
    form_->exportar_excel2(other, second);

    // After the first export the first file holds two sheets; the second save holds three.
    QCOMPARE(Workbook(first).SheetNames(), QStringList({"Relatório", "Sheet2"}));
    const Workbook book(second);
    QCOMPARE(book.SheetNames(), QStringList({"Relatório", "Sheet2", "Sheet3"}));
    // The first sheet holds the second export alone; the others are empty.
    QCOMPARE(book.Cells(0).size(), size_t(2));
    QCOMPARE(book.At(0, "A1").value, QString("NOME"));
    QCOMPARE(book.At(0, "A2").value, QString("Gama"));
    QVERIFY(book.Cells(1).empty());
    QVERIFY(book.Cells(2).empty());
    QCOMPARE(form_->XLS.FileName(), second);
    QVERIFY(opener.opened.isEmpty());
  }

  void anEmptyQueryGivesTheTitlesAlone() {
    MessageRecorder messages;
    messages.Answer(mrNo);
    const QString path = data_->Path("vazio.xlsx");
    // With no records, only row 1 is written: A1 CODIGO and B1 NOME.
    form_->exportar_excel2(
        data_->Open({{"CODIGO", FieldType::Float, 0}, {"NOME", FieldType::String, 10}}, {}), path);
    const Workbook book(path);
    QCOMPARE(book.Cells(0).size(), size_t(2));
    QCOMPARE(book.At(0, "B1").value, QString("NOME"));
  }

  void yesOpensTheWrittenFile_data() {
    QTest::addColumn<bool>("programFound");
    QTest::newRow("a program for the file") << true;
    QTest::newRow("no program for the file") << false;
  }

  void yesOpensTheWrittenFile() {
    QFETCH(bool, programFound);
    MessageRecorder messages;
    exporttest::RecordingOpener opener;
    opener.answer = programFound;
    messages.Answer(mrYes);
    const QString path = data_->Path("abrir.xlsx");
    form_->exportar_excel2(typedQuery(), path);
    QCOMPARE(opener.opened, QStringList{path});
    // When the opener finds a program, only the question appears; otherwise the kNoProgram warning
    // follows it.
    QCOMPARE(messages.Count(), programFound ? 1 : 2);
    if (!programFound) {
      QCOMPARE(messages.Last().text, kNoProgram);
      QCOMPARE(messages.Last().type, mtWarning);
    }
  }

  void aFailedWriteLeavesThePreviousFileAndNothingElse_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("previousFile");
    QTest::addColumn<bool>("hugeText");
    QTest::addColumn<QString>("reason");
    // `reason` is a piece of text the error message must contain, and `previousFile` writes an old
    // target first so that its survival can be checked.
    QTest::newRow("a folder that is a file")
        << "arquivo.txt/rel.xlsx" << false << false << "arquivo.txt\" não é uma pasta";
    QTest::newRow("a folder that does not exist")
        << "nenhuma/rel.xlsx" << false << false << "nenhuma\" não existe";
    QTest::newRow("a read-only folder")
        << "somente-leitura/rel.xlsx" << true << false << "sem permissão de gravação";
    // 40000 characters is more than the 32767 a spreadsheet cell can hold, so the write fails
    // after it has started, with an old file in place.
    QTest::newRow("a write that fails half-way") << "rel.xlsx" << true << true << "32767";
  }

  void aFailedWriteLeavesThePreviousFileAndNothingElse() {
    QFETCH(QString, target);
    QFETCH(bool, previousFile);
    QFETCH(bool, hugeText);
    QFETCH(QString, reason);
    exporttest::WriteFile(data_->Path("arquivo.txt"), "não é uma pasta");
    QDir(data_->folder.path()).mkdir("somente-leitura");
    const QString path = data_->Path(target);
    const QByteArray previous("a planilha de antes");
    if (previousFile) exporttest::WriteFile(path, previous);
    const QString readOnly = data_->Path("somente-leitura");
    // Write permission is removed from the folder for the owner and for others.
    if (target.startsWith("somente-leitura")) {
      QFile::setPermissions(readOnly,
                            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
      // The superuser writes into a read-only folder all the same.
      if (QFile probe(readOnly + "/sonda"); probe.open(QIODevice::WriteOnly)) {
        // The probe file is removed before skipping, so the folder listing is left as it was.
        probe.remove();
        QSKIP("o usuário grava em pastas somente leitura");
      }
    }
    // The listings are taken after all the setup, so the comparisons below check only what the
    // export itself leaves behind.
    const QStringList before = data_->Files();
    const QStringList beforeInside = QDir(readOnly).entryList(QDir::Files | QDir::Hidden);
    db::Query& query =
        hugeText ? data_->Open({{"NOME", FieldType::String, 0}}, {{QString(40000, 'x')}}) : typedQuery();
    MessageRecorder messages;
    exporttest::RecordingOpener opener;

    form_->exportar_excel2(query, path);

    // Write permission is restored before any check, so an early return from a failed QCOMPARE
    // cannot leave the folder read-only.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The failure comes back as a single information message whose text begins with the error
    // heading and names both the path and the reason, not as an exception.
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().type, mtInformation);
    QVERIFY2(messages.Last().text.startsWith("Erro ao Gerar Arquivo!"), qPrintable(messages.Last().text));
    QVERIFY2(messages.Last().text.contains(path), qPrintable(messages.Last().text));
    QVERIFY2(messages.Last().text.contains(reason), qPrintable(messages.Last().text));
    QCOMPARE(data_->Files(), before);
    // Nothing was added next to the target or inside the read-only folder, so no temporary file
    // survives the failure.
    QCOMPARE(QDir(readOnly).entryList(QDir::Files | QDir::Hidden), beforeInside);
    if (previousFile) QCOMPARE(exporttest::Contents(path), previous);
    QVERIFY(opener.opened.isEmpty());
  }

  void anIncompleteFileNeverReplacesTheTarget() {
    const QString path = data_->Path("rel.xlsx");
    exporttest::WriteFile(path, "antes");
    {
      // ReplacingFile gives a temporary path to write into; Commit checks that the file ends with
      // the bytes it is given before replacing the target.
      forms::ReplacingFile file(path);
      // A writer cut short (a full disk): the zip never got its closing record.
      exporttest::WriteFile(file.TemporaryPath(), "PK\x03\x04 metade");
      try {
        // These four bytes are the signature of a zip file's end record. The half-written
        // temporary file lacks it, so Commit throws an EExportError naming the path.
        file.Commit(QByteArray("PK\x05\x06", 4));
        QFAIL("um arquivo incompleto não pode substituir o anterior");
      } catch (const forms::EExportError& error) {
        const QString text = QString::fromUtf8(error.what());
        QVERIFY2(text.contains(path) && text.contains("incompleto"), qPrintable(text));
      }
    }
    // Leaving the block destroys the uncommitted ReplacingFile: the target still reads "antes",
    // and its temporary file is gone.
    QCOMPARE(exporttest::Contents(path), QByteArray("antes"));
    QCOMPARE(data_->Files(), QStringList{"rel.xlsx"});
  }

  void aLinkStaysALinkToTheNewFile() {
    MessageRecorder messages;
    messages.Answer(mrNo);
    const QString real = data_->Path("real.xlsx");
    const QString link = data_->Path("atalho.xlsx");
    exporttest::WriteFile(real, "antes");
    QVERIFY(QFile::link(real, link));
    form_->exportar_excel2(typedQuery(), link);
    // The target is replaced through the link, so the link survives and real.xlsx receives the new
    // workbook.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(Workbook(real).At(0, "F2").value, QString("Alfa"));
    QCOMPARE(data_->Files(), QStringList({"atalho.xlsx", "real.xlsx"}));
  }

  // exportar_excel takes its column count as an argument and types each value by how its text
  // reads, so FieldType matters less here than in exportar_excel2.
  void theWorkbookExportTypesValuesByTheirText() {
    MessageRecorder messages;
    exporttest::RecordingOpener opener;
    const QString path = data_->Path("excel.xlsx");
    db::Query& query = data_->Open(
        {{"CODIGO", FieldType::String, 10},
         {"EMISSAO", FieldType::String, 10},
         {"VALOR", FieldType::Float, 0},
         {"NOME", FieldType::String, 30},
         {"DATA", FieldType::DateTime, 0},
         {"FORA", FieldType::String, 10}},
        {{QString("007"), QString("15/03/2024"), 2.5, QString("Alfa"), kMarch15, QString("não vai")},
         {{}, QString("texto"), {}, QString("Beta"), {}, QString("não vai")}});
    query.FieldByName("NOME").SetDisplayLabel("Nome do cliente");

    // With 5, the sixth field, FORA, is left out.
    form_->exportar_excel(query, path, 5);

    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, kExported);
    QCOMPARE(messages.Last().type, mtInformation);
    // The file is handed to the opener without the viewing question that exportar_excel2 asks.
    QCOMPARE(opener.opened, QStringList{path});
    const Workbook book(path);
    QCOMPARE(book.SheetNames().size(), 1);
    QCOMPARE(book.At(0, "D1").value, QString("Nome do cliente"));
    QVERIFY(!book.Has(0, "F1"));  // only the first five fields
    QVERIFY(!book.Has(0, "F2"));
    // Digits are a number (the zeros go); a date's text is a date.
    QCOMPARE(book.At(0, "A2").type, QString("n"));
    // The text "007" reads as a number, so it becomes 7 and the leading zeros are lost.
    QCOMPARE(book.At(0, "A2").Number(), 7.0);
    QCOMPARE(book.At(0, "B2").type, QString("n"));
    // The text "15/03/2024" reads as a date, so it becomes the serial 45366 with a date format.
    QCOMPARE(book.At(0, "B2").Number(), kMarch15);
    QCOMPARE(book.At(0, "B2").format, QString("dd/mm/yyyy"));
    QCOMPARE(book.At(0, "C2").Number(), 2.5);
    QCOMPARE(book.At(0, "D2").value, QString("Alfa"));
    QCOMPARE(book.At(0, "E2").Number(), kMarch15);
    QCOMPARE(book.At(0, "B3").value, QString("texto"));
    for (const char* empty : {"A3", "C3", "E3"}) QVERIFY2(!book.Has(0, empty), empty);
    // Titles widen a column to their length + 3, values to theirs + 10.
    QVERIFY(std::abs(book.ColumnWidth(0, 3) - 18) < 0.75);  // "Nome do cliente"
    // The value "15/03/2024" has 10 characters, and 10 + 10 = 20; the title EMISSAO gives only 7 +
    // 3 = 10, so the value sets the width.
    QVERIFY(std::abs(book.ColumnWidth(0, 1) - 20) < 0.75);  // "15/03/2024"
  }

  void theWorkbookExportOfNoRecordsHasNoTitles() {
    MessageRecorder messages;
    exporttest::RecordingOpener opener;
    const QString path = data_->Path("vazio.xlsx");
    // With no records and 0 columns, the sheet is left without a single cell.
    form_->exportar_excel(data_->Open({{"CODIGO", FieldType::Float, 0}}, {}), path, 0);
    QVERIFY(Workbook(path).Cells(0).empty());
  }

  void theWorkbookExportAsksBeforeReplacing_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(mrNo);
    QTest::newRow("yes") << int(mrYes);
  }

  void theWorkbookExportAsksBeforeReplacing() {
    QFETCH(int, answer);
    MessageRecorder messages;
    exporttest::RecordingOpener opener;
    messages.Answer(answer);
    const QString path = data_->Path("existe.xlsx");
    exporttest::WriteFile(path, "antes");
    form_->exportar_excel(typedQuery(), path, 0);
    // exportar_excel asks the same overwrite question as the PDF export, and it is the first
    // message here.
    QCOMPARE(messages.Records().front().text, kOverwrite);
    QCOMPARE(messages.Records().front().type, mtWarning);
    if (answer == mrNo) {
      QCOMPARE(messages.Count(), 1);
      QCOMPARE(exporttest::Contents(path), QByteArray("antes"));
      QVERIFY(opener.opened.isEmpty());
    } else {
      QCOMPARE(messages.Last().text, kExported);
      QCOMPARE(Workbook(path).At(0, "F2").value, QString("Alfa"));
    }
  }

  void moreColumnsThanFieldsIsRefused() {
    MessageRecorder messages;
    exporttest::RecordingOpener opener;
    const QString path = data_->Path("largo.xlsx");
    const QStringList before = data_->Files();
    // Asking for 8 columns over seven fields throws before any question or file, as the checks
    // after this show.
    QVERIFY_THROWS_EXCEPTION(forms::EExportError, form_->exportar_excel(typedQuery(), path, 8));
    QCOMPARE(data_->Files(), before);
    QCOMPARE(messages.Count(), 0);
  }
};

ERP_QT_TEST(ExportWorkbookTest);

#include "ExportWorkbookTest.moc"
