// The report engine on generated rows: a report with a group (header, footer with sums)
// and a subreport, run to the page model and to a PDF file, with 1,000 and 100,000 detail
// rows. Each case runs in its own process so its peak memory is its own.
//
// Prints per case: pages, seconds, pages per second, PDF bytes per page, peak RSS.
#include "platform/db/Database.h"
#include "platform/db/Driver.h"
#include "platform/db/Query.h"
#include "platform/report/GraphicElements.h"
#include "platform/report/Region.h"
#include "platform/report/Report.h"
#include "platform/report/SubReport.h"
#include "platform/report/TextElements.h"
#include "platform/report/devices/PdfDevice.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace report;

// Serves "SELECT main <n>" (n detail rows, a group every 25) and "SELECT child <n>".
class GeneratedConnection : public db::DriverConnection {
 public:
  // Splits the SQL on spaces and reads the third word as the row count: "SELECT main 1000" gives
  // 1000 rows, and a missing or non-numeric count gives 0 rows but still the four columns. Bound
  // parameters are ignored.
  db::ResultSet execute(const QString& sql, const std::vector<db::BoundParam>&) override {
    const QStringList words = sql.split(' ');
    const int rows = words.value(2).toInt();
    db::ResultSet result;
    result.hasResult = true;
    result.columns = {{"GRP", db::FieldType::Float, 0},
                      {"NAME", db::FieldType::String, 40},
                      {"QTY", db::FieldType::Float, 0},
                      {"VALUE", db::FieldType::Float, 0}};
    // Reserved up front so that 100,000 pushes do not keep regrowing the vector.
    result.rows.reserve(static_cast<std::size_t>(rows));
    // GRP is i / 25 + 1, so rows 0 to 24 are group 1 and 1,000 rows make 40 groups. NAME carries
    // the second word ("main" or "child"). QTY cycles through 0 to 96, and VALUE repeats every
    // 1,000 rows: i = 999 gives 1368.63.
    for (int i = 0; i < rows; ++i)
      result.rows.push_back({double(i / 25 + 1),
                             QStringLiteral("Produto número %1 de %2").arg(i + 1).arg(words[1]),
                             double(i % 97), (i % 1000) * 1.37});
    return result;
  }
  QString userName() const override { return QStringLiteral("BENCH"); }
};

class GeneratedDriver : public db::Driver {
 public:
  std::unique_ptr<db::DriverConnection> connect(const QStringList&) override {
    return std::make_unique<GeneratedConnection>();
  }
};

FontSpec font(double size, bool bold = false, bool italic = false) {
  FontSpec f;
  f.size = size;
  f.bold = bold;
  f.italic = italic;
  return f;
}

// Adds an element of type T to the band with the given font and alignment, at a fixed height of
// 3.5 mm. It returns the element so the caller can go on to set its caption or data field.
template <class T>
T& text(ElementContainer& band, const FontSpec& f, double left, double top, double width,
        Alignment alignment = Alignment::Left) {
  T& element = band.Add<T>();
  element.SetFont(f);
  element.SetAlignment(alignment);
  element.SetBoundsMm(left, top, width, 3.5);
  return element;
}

void buildReport(TppReport& report, TppDBPipeline& main, TppDBPipeline& child) {
  report.SetUnits(Units::Millimeters);
  report.Paper().kind = PaperKind::Letter;
  report.Paper().orientation = Orientation::Landscape;
  report.SetDataPipeline(&main);

  // The logo is drawn in memory, so the case needs no file. Each channel stays within 0 to 255
  // because x is at most 239 and y * 2 is at most 198.
  QImage logo(240, 100, QImage::Format_RGB32);
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x) logo.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
  auto& header = report.AddBand(BandKind::Header, "header", 24);
  auto& image = header.Add<TppImage>("logo");
  image.SetPicture(logo);
  image.SetBoundsMm(2.6, 0, 51.9, 20.4);
  image.SetStretch(true);
  text<TppLabel>(header, font(14, true), 160, 8, 100, Alignment::Right).SetCaption("Relatório de desempenho");
  header.Add<TppLine>().SetBoundsMm(2.6, 21, 263, 1);

  // The group breaks whenever GRP changes, which in the generated rows happens every 25 rows.
  auto& group = report.AddGroup("group");
  group.SetBreakName("GRP");
  group.HeaderBand().SetHeightMm(5);
  text<TppDBText>(group.HeaderBand(), font(8, true), 1, 1, 40).SetDataField("GRP");
  group.FooterBand().SetHeightMm(5);
  // The two sums at 150 mm and 190 mm sit under the QTY and VALUE detail columns. Resetting them
  // on the group makes each footer show only its own group's total.
  for (int column = 0; column < 2; ++column) {
    auto& sum =
        text<TppDBCalc>(group.FooterBand(), font(7, true), 150 + column * 40, 1, 35, Alignment::Right);
    sum.SetDataField(column == 0 ? "QTY" : "VALUE");
    sum.SetResetGroup(&group);
    sum.SetDisplayFormat("##,#0.00");
  }

  auto& detail = report.AddBand(BandKind::Detail, "detail", 3.7);
  detail.SetPrintHeight(PrintHeight::Dynamic);
  text<TppDBText>(detail, font(7), 1, 0, 10, Alignment::Right).SetDataField("GRP");
  text<TppDBText>(detail, font(7), 14, 0, 120).SetDataField("NAME");
  text<TppDBText>(detail, font(7), 150, 0, 35, Alignment::Right).SetDataField("QTY");
  auto& value = text<TppDBText>(detail, font(7), 190, 0, 35, Alignment::Right);
  value.SetDataField("VALUE");
  value.SetDisplayFormat("##,#0.00");

  auto& summary = report.AddBand(BandKind::Summary, "summary", 20);
  summary.SetPrintHeight(PrintHeight::Dynamic);
  // This sum has no reset group, so it runs over every detail row of the report.
  auto& total = text<TppDBCalc>(summary, font(7, true), 190, 1, 35, Alignment::Right);
  total.SetDataField("VALUE");
  total.SetDisplayFormat("##,#0.00");
  // The region holds the label and the subreport over the child pipeline. Stretching lets it grow
  // past its 10 mm to fit the 200 child rows.
  auto& region = summary.Add<TppRegion>("region");
  region.SetBoundsMm(0, 6, 266, 10);
  region.SetStretch(true);
  region.SetReprintOnOverFlow(true);
  text<TppLabel>(region, font(7, true), 14, 7, 50).SetCaption("Itens da sub-relação");
  auto& sub = region.Add<TppSubReport>("sub");
  sub.SetBoundsMm(0, 11, 266, 4);
  TppReport& childReport = sub.ChildReport();
  childReport.SetDataPipeline(&child);
  auto& childDetail = childReport.AddBand(BandKind::Detail, "childDetail", 3.2);
  text<TppDBText>(childDetail, font(7, false, true), 14, 0, 120).SetDataField("NAME");
  text<TppDBText>(childDetail, font(7), 190, 0, 35, Alignment::Right).SetDataField("VALUE");

  auto& footer = report.AddBand(BandKind::Footer, "footer", 4.5);
  footer.Add<TppLine>().SetBoundsMm(0, 0, 266, 1);
  auto& printed = text<TppSystemVariable>(footer, font(8), 182, 0.8, 40);
  printed.SetVarType(SystemVarType::PrintDateTime);
  printed.SetDisplayFormat("dd/mm/yyyy hh:nn");
  text<TppSystemVariable>(footer, font(8), 250, 0.8, 16, Alignment::Right)
      .SetVarType(SystemVarType::PageNoDesc);
}

// ru_maxrss is the process's peak resident size so far, in kilobytes on Linux. It never falls, so
// a later reading is at least as large as an earlier one.
long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Builds everything a case needs inside this process, then times only the generation and, for PDF,
// the file write.
int runCase(int argc, char** argv, int rows, bool toPdf, const QString& keepAs = {}) {
  QGuiApplication app(argc, argv);
  db::RegisterDriver("BENCHROWS", std::make_shared<GeneratedDriver>());
  db::Database database("BenchReport");
  database.SetDriverName("BENCHROWS");
  db::Query mainQuery("BenchReport"), childQuery("BenchReport");
  mainQuery.SQL().Add(QStringLiteral("SELECT main %1").arg(rows));
  childQuery.SQL().Add(QStringLiteral("SELECT child %1").arg(200));
  mainQuery.Open();
  childQuery.Open();

  TppReport report;
  TppDBPipeline& main = report.AddPipeline("main");
  TppDBPipeline& child = report.AddPipeline("child");
  main.SetQuery(&mainQuery);
  child.SetQuery(&childQuery);
  buildReport(report, main, child);

  // Taken after the queries are open, so RSS0 already includes the generated rows and the peak
  // column shows what generation adds on top.
  const long before = peakKb();
  QElapsedTimer timer;
  timer.start();
  const auto pages = report.Generate();
  qint64 bytes = 0;
  if (toPdf) {
    // The temporary directory and the file in it are removed at the end of this block. A path
    // given in keepAs lies outside the directory and stays.
    QTemporaryDir dir;
    const QString path = keepAs.isEmpty() ? dir.filePath("bench.pdf") : keepAs;
    WritePdf(*pages, path);
    bytes = QFileInfo(path).size();
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  // Bytes per page is an integer division, and the columns line up with the header printed in
  // main.
  std::printf("%-8d %-11s %7d %9.2f %10.1f %12s %10ld %10ld\n", rows, toPdf ? "PDF" : "page model",
              pages->PageCount(), seconds, pages->PageCount() / seconds,
              toPdf ? QByteArray::number(bytes / pages->PageCount()).constData() : "-", before, peakKb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets the case run without a display; a platform that is already set is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::printf("%-8s %-11s %7s %9s %10s %12s %10s %10s\n", "rows", "output", "pages", "seconds", "pages/s",
              "PDF B/page", "RSS0 kB", "peak kB");
  // Flushed before any fork, or else each child would inherit the buffered header and print it
  // again.
  std::fflush(stdout);
  // "bench_report 100000 pdf [file]" runs one case in this process (for a profiler), and
  // keeps the PDF file when one is named.
  if (argc >= 3)
    return runCase(argc, argv, std::atoi(argv[1]), std::strcmp(argv[2], "pdf") == 0,
                   argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
  // Four cases run, each in a forked child, so each peak RSS covers one case only.
  for (int rows : {1000, 100000}) {
    for (bool toPdf : {false, true}) {
      const pid_t pid = fork();
      if (pid == 0) {
        const int status = runCase(argc, argv, rows, toPdf);
        // _exit skips stdio flushing, so the child's result row has to be flushed by hand first.
        std::fflush(stdout);
        _exit(status);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      // A crashed or failing child stops the remaining cases.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "case %d rows failed\n", rows);
        return 1;
      }
    }
  }
  return 0;
}
