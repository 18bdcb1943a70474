// The PDF device, read back with poppler's tools: text, fonts, paper, shared pictures.
#include "ReportFixture.h"
#include "ReportTestSupport.h"
#include "platform/report/devices/PdfDevice.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

using namespace reporttest;

namespace {

// Runs a poppler tool and returns its standard output as UTF-8; a run that takes over 60 seconds
// or exits non-zero throws with the tool's standard error in the message, so a test fails loudly
// instead of matching against empty output.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    throw std::runtime_error((program + " failed: " + process.readAllStandardError()).toStdString());
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Builds a square of random pixels from a fixed seed, so each run draws the same image, and one
// that compression can barely shrink.
QImage Noise(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  QRandomGenerator random(42);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, random.generate() | 0xff000000);
  return image;
}

// Each test gets a fresh temporary folder, database and report on a plain page named Teste, which
// pdfinfo reads back as the title.
class Pdf : public ::testing::Test {
 protected:
  Pdf() {
    UsePlainPage(report);
    report.SetDocumentName("Teste");
  }
  QString Write() {
    // The counter gives every write its own file, r1.pdf, r2.pdf and so on, so the size of an
    // earlier output stays readable.
    const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(++files));
    WritePdf(*report.Generate(), path);
    return path;
  }
  QTemporaryDir dir;
  int files = 0;
  TestDatabase data;
  TppReport report;
};

TEST_F(Pdf, TextReadsBackWithRealBoldAndItalicFaces) {
  auto& band = report.AddBand(BandKind::Title, "title", 40);
  AddLabel(band, "plain", "Definição financeira fiscal", 0, 0, 120, 6).SetFont(Font(10));
  AddLabel(band, "bold", "Negrito", 0, 8).SetFont(Font(10, true));
  AddLabel(band, "italic", "Itálico", 0, 16).SetFont(Font(10, false, true));
  AddLabel(band, "both", "Ambos", 0, 24).SetFont(Font(10, true, true));
  const QString path = Write();

  // -layout keeps the placed text in rows and "-" sends it to standard output, so the accented
  // words can be searched as whole strings.
  const QString text = run("pdftotext", {"-layout", path, "-"});
  for (const char* expected : {"Definição financeira fiscal", "Negrito", "Itálico", "Ambos"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

  const QString fonts = run("pdffonts", {path});
  // The trailing space stops LiberationSans from matching the bold and italic names as a prefix.
  for (const char* face :
       {"LiberationSans ", "LiberationSans-Bold ", "LiberationSans-Italic ", "LiberationSans-BoldItalic "})
    EXPECT_TRUE(fonts.contains(face)) << face << "\n" << fonts.toStdString();
  // Skips the two heading lines of the pdffonts table and expects each of the four font rows to
  // show a yes flag.
  for (const QString& line : fonts.split('\n').mid(2, 4))
    EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();
}

TEST_F(Pdf, FileNameMayNameTheDocumentsFolder) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The ($MyDocuments) marker, in either letter case, becomes the writable documents folder and
  // its backslashes become slashes; a plain path and an empty name pass through, while
  // TextFileName keeps the text as written.
  const struct {
    const char* written;
    QString resolved;
  } cases[] = {{"($MyDocuments)\\Report.pdf", documents + "/Report.pdf"},
               {"($mydocuments)\\Arquivo\\DRE.pdf", documents + "/Arquivo/DRE.pdf"},
               {"/tmp/saida.pdf", "/tmp/saida.pdf"},
               {"", ""}};
  for (const auto& c : cases) {
    report.SetTextFileName(c.written);
    EXPECT_EQ(report.ResolvedTextFileName(), c.resolved) << c.written;
    EXPECT_EQ(report.TextFileName(), QString::fromUtf8(c.written));
  }
}

TEST_F(Pdf, PaperAndPageCountFollowTheModel) {
  report.Paper().kind = PaperKind::Letter;
  report.Paper().orientation = Orientation::Landscape;
  auto& pipeline = report.AddPipeline("rows");
  Table table{{Text("NAME")}, {}};
  for (int i = 0; i < 100; ++i) table.rows.push_back({QStringLiteral("linha %1").arg(i)});
  pipeline.SetQuery(&data.Open("rows", std::move(table)));
  report.SetDataPipeline(&pipeline);
  AddField(report.AddBand(BandKind::Detail, "detail", 6), pipeline, "NAME", 0, 0);
  const auto pages = report.Generate();
  const QString path = dir.filePath("letter.pdf");
  WritePdf(*pages, path);
  const QString info = run("pdfinfo", {path}).simplified();
  // Letter in landscape is 792 by 612 points, width first.
  EXPECT_TRUE(info.contains("Page size: 792 x 612 pts (letter)")) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Pages: %1 ").arg(pages->PageCount()))) << info.toStdString();
  EXPECT_TRUE(info.contains("Title: Teste"));
  // -f and -l limit extraction to page 2, which must hold row 40.
  EXPECT_TRUE(run("pdftotext", {"-f", "2", "-l", "2", path, "-"}).contains("linha 40"));
}

TEST_F(Pdf, RepeatedPictureIsStoredOnce) {
  auto& pipeline = report.AddPipeline("rows");
  auto& header = report.AddBand(BandKind::Header, "header", 30);
  auto& logo = header.Add<TppImage>("logo");
  logo.SetPicture(Noise(200));  // pixels that hardly compress
  logo.SetBoundsMm(0, 0, 50, 20);
  logo.SetStretch(true);
  auto& other = header.Add<TppImage>("copy");
  other.SetPicture(logo.Picture());
  other.SetBoundsMm(60, 0, 20, 20);
  AddField(report.AddBand(BandKind::Detail, "detail", 50), pipeline, "NAME", 0, 0);
  report.SetDataPipeline(&pipeline);

  // Both images share one picture and the header repeats on each page, yet the page model must
  // list a single image and the PDF must grow only a little per extra page.
  const auto sizeFor = [&](int rows) {
    Table table{{Text("NAME")}, {}};
    for (int i = 0; i < rows; ++i) table.rows.push_back({QStringLiteral("linha %1").arg(i)});
    pipeline.SetQuery(&data.Open(QStringLiteral("rows%1").arg(rows), std::move(table)));
    const auto pages = report.Generate();
    EXPECT_EQ(pages->images.size(), 1u);
    const QString path = Write();
    return std::pair{pages->PageCount(), QFileInfo(path).size()};
  };
  const auto [onePage, oneSize] = sizeFor(1);
  const auto [manyPages, manySize] = sizeFor(100);
  ASSERT_EQ(onePage, 1);
  ASSERT_GT(manyPages, 20);
  // Over 30,000 bytes for one page shows the noise picture is stored; each extra page then has to
  // cost under a twentieth of that file.
  EXPECT_GT(oneSize, 30'000);
  EXPECT_LT((manySize - oneSize) / (manyPages - 1), oneSize / 20) << "bytes per extra page";
}

TEST_F(Pdf, ManyRowsShareTheirFontsInThePageModel) {
  auto& pipeline = report.AddPipeline("rows");
  Table table{{Text("NAME"), Number("VALUE")}, {}};
  for (int i = 0; i < 2000; ++i) table.rows.push_back({QStringLiteral("linha %1").arg(i), double(i)});
  pipeline.SetQuery(&data.Open("rows", std::move(table)));
  report.SetDataPipeline(&pipeline);
  auto& detail = report.AddBand(BandKind::Detail, "detail", 5);
  AddField(detail, pipeline, "NAME", 0, 0);
  AddField(detail, pipeline, "VALUE", 50, 0).SetFont(Font(8, true));
  AddField(detail, pipeline, "VALUE", 100, 0).SetDisplayFormat("0.00");
  const auto pages = report.Generate();
  // The plain NAME field and the formatted VALUE share the default font and the bold 8-point field
  // adds the second; 2000 rows of three fields give 6000 commands.
  EXPECT_EQ(pages->fonts.size(), 2u);
  EXPECT_TRUE(pages->images.empty());
  std::size_t runs = 0;
  for (const Page& page : pages->pages) runs += page.commands.size();
  EXPECT_EQ(runs, 6000u);
}

// With the PDFFile device and no dialog, Print writes straight to TextFileName; an empty name or a
// folder that does not exist throws instead.
TEST_F(Pdf, PrintWritesTheReportFileWithoutADialog) {
  AddLabel(report.AddBand(BandKind::Title, "title", 10), "t", "Arquivo", 0, 0);
  report.SetDeviceType("PDFFile");
  report.SetShowPrintDialog(false);
  report.SetTextFileName(dir.filePath("print.pdf"));
  report.Print();
  EXPECT_TRUE(run("pdftotext", {dir.filePath("print.pdf"), "-"}).contains("Arquivo"));

  report.SetTextFileName("");
  EXPECT_THROW(report.Print(), std::runtime_error);
  report.SetTextFileName(dir.filePath("no/such/dir/x.pdf"));
  EXPECT_THROW(report.Print(), std::runtime_error);
}

}  // namespace
