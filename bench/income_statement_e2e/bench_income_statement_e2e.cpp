// Runs the whole income statement on the demo database at scales 1, 10, 50 and 200, through
// the report window's own code as the batch run drives it, and times its stages: the six
// queries (the Visualizar click), the report's pages and the PDF. The floor of the
// statements benchmark (one count(*)/sum() pass over each table the statements read) is
// measured in the same run, on the same connection. Prints the figures; asserts nothing.
//
//   bench_income_statement_e2e [--keep DIR] [--scales 1,10,50,200] [--repeat N]
// With --keep, a database already in DIR is reused instead of generated again.
//
// Times are CPU time of the process (the PDF or the layout may use other threads) and the
// best of `repeat` runs; the wall clock is printed beside them. Memory is the peak
// resident set (VmHWM), reset at the start of each scale.
#include "bench/income_statement/StatementFloor.h"
#include "host/HostSession.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report/devices/PdfDevice.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StdCtrls.h"
#include "plugin/LibraryModule.h"
#include "reports/income_statement/BatchMessages.h"
#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"
#include "server/ErpServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench_income_statement::Clock;

// The window with its report going nowhere: the click stops once the layout is adapted
// to the options, and the benchmark takes the pages from there.
class BenchWindow : public TF_RDemonstrativoResultadoExercicio {
 protected:
  void ImprimeRelatorio(ui::TObject*) override { AjustaRelatorio(); }
};

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class ProcessStopwatch {
 public:
  ProcessStopwatch() : cpu_(processCpuMs()) { wall_.start(); }
  Clock Elapsed() const { return {processCpuMs() - cpu_, wall_.nsecsElapsed() / 1e6}; }

 private:
  double cpu_;
  QElapsedTimer wall_;
};

// A line of /proc/self/status in MB (VmHWM, VmRSS).
double statusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0;
}

// Starts a new peak: VmHWM falls back to the current resident set.
void resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

struct Stages {
  Clock queries, pages, pdf;
  int pageCount = 0;
  qint64 pdfBytes = 0;
  double peakQueries = 0, peakPages = 0, peakPdf = 0;  // MB
  Clock total() const { return {queries.cpu + pages.cpu + pdf.cpu, queries.wall + pages.wall + pdf.wall}; }
};

sys::TDateTime day(int y, int m, int d) { return sys::EncodeDate(y, m, d); }

// The demo's full statement: company 1 over 2026, base date 15/12/2026, by kind "T",
// bank debits and credits and the break by cost object.
void fillWindow(BenchWindow& w) {
  w.FormShow(&w);
  w.Edt_DataInicio->SetDate(day(2026, 1, 1));
  w.Edt_DataFim->SetDate(day(2026, 12, 31));
  w.Edt_DataBase->SetDate(day(2026, 12, 15));
  w.RdG_GrupoTipo->SetItemIndex(static_cast<int>(w.RdG_GrupoTipo->Values().indexOf(QStringLiteral("T"))));
  w.ChkBxMovimentacaoBancaria->SetChecked(true);
  w.ChkBxMovimentacaoBancariaClick(w.ChkBxMovimentacaoBancaria);
  w.ChkBxMovimentacaoBancariaCredito->SetChecked(true);
  w.ChkBxMovimentacaoBancariaClick(w.ChkBxMovimentacaoBancariaCredito);
  w.ChkBxQuebrarObjetoCusto->SetChecked(true);
}

Stages runOnce(BenchWindow& w, income_statement::BatchMessages& messages, const QString& pdfPath) {
  Stages s;
  {
    const ProcessStopwatch stopwatch;
    w.B_VisualizaClick(w.B_Visualiza);
    s.queries = stopwatch.Elapsed();
  }
  s.peakQueries = statusMb("VmHWM");
  if (!messages.Empty()) {
    QString text;
    for (const ui::MessageRequest& m : messages.Shown()) text += m.text + QLatin1Char(' ');
    throw std::runtime_error("the window refused the run: " + text.toStdString());
  }
  std::shared_ptr<const report::PageModel> pages;
  {
    const ProcessStopwatch stopwatch;
    pages = w.ppReport().Generate();
    s.pages = stopwatch.Elapsed();
  }
  s.peakPages = statusMb("VmHWM");
  s.pageCount = pages->PageCount();
  {
    const ProcessStopwatch stopwatch;
    report::WritePdf(*pages, pdfPath);
    s.pdf = stopwatch.Elapsed();
  }
  s.peakPdf = statusMb("VmHWM");
  s.pdfBytes = QFileInfo(pdfPath).size();
  return s;
}

struct ScaleResult {
  int scale;
  Stages stages;
  Clock floor;
  double baseline;  // MB resident before the first run
};

ScaleResult benchScale(const QString& path, const QString& directory, int scale, int repeat) {
  ScaleResult result{scale, {}, {}, 0};
  host::HostSession session({path, QStringLiteral("NORVA"), 1, 1});
  session.WriteSessionParameters();
  plugin::LibraryModule module;
  module.DBSync(session.Handle());
  income_statement::BatchMessages messages;
  BenchWindow* window = nullptr;
  module.Application().CreateForm(window);
  fillWindow(*window);
  if (!messages.Empty()) throw std::runtime_error("the window complained while being filled");

  const QString pdfPath =
      QDir(directory).filePath(QStringLiteral("income-statement-scale-%1.pdf").arg(scale));
  resetPeak();
  result.baseline = statusMb("VmRSS");
  for (int i = 0; i < repeat; ++i) {
    const Stages s = runOnce(*window, messages, pdfPath);
    if (i == 0) {
      result.stages = s;
      continue;
    }
    Stages& best = result.stages;
    best.queries = bench_income_statement::Best(best.queries, s.queries);
    best.pages = bench_income_statement::Best(best.pages, s.pages);
    best.pdf = bench_income_statement::Best(best.pdf, s.pdf);
    best.peakPdf = std::max(best.peakPdf, s.peakPdf);
  }
  // The floor on the module's connection, warm as the statements left it.
  for (int i = 0; i < std::max(3, repeat); ++i) {
    const Clock floor = bench_income_statement::MeasureFloor(QStringLiteral("Data_Base"));
    result.floor = i == 0 ? floor : bench_income_statement::Best(result.floor, floor);
  }
  return result;
}

void print(const ScaleResult& r) {
  const Stages& s = r.stages;
  std::printf("  %-8s %10.1f ms (wall clock %.1f ms)\n", "queries", s.queries.cpu, s.queries.wall);
  std::printf("  %-8s %10.1f ms (wall clock %.1f ms)\n", "pages", s.pages.cpu, s.pages.wall);
  std::printf("  %-8s %10.1f ms (wall clock %.1f ms)\n", "pdf", s.pdf.cpu, s.pdf.wall);
  std::printf("  %-8s %10.1f ms (wall clock %.1f ms)\n", "floor", r.floor.cpu, r.floor.wall);
  std::printf("  pages %d, PDF %lld bytes (%.0f bytes per page)\n", s.pageCount,
              static_cast<long long>(s.pdfBytes), s.pageCount ? double(s.pdfBytes) / s.pageCount : 0.0);
  const double growth = s.peakPdf - r.baseline;
  std::printf(
      "  memory: resident before the run %.1f MB; peak after queries %.1f MB, after pages %.1f MB, after PDF "
      "%.1f MB; growth %.1f MB (%.1f KB per page)\n",
      r.baseline, s.peakQueries, s.peakPages, s.peakPdf, growth,
      s.pageCount ? growth * 1024 / s.pageCount : 0.0);
  std::printf("  wall clock: end to end %.1f ms, floor %.1f ms, ratio %.2f\n", s.total().wall, r.floor.wall,
              s.total().wall / r.floor.wall);
  std::printf("scale %d: end to end %.1f ms, floor %.1f ms, ratio %.2f\n", r.scale, s.total().cpu,
              r.floor.cpu, s.total().cpu / r.floor.cpu);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The window needs a Qt platform but never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QString keepDirectory;
  std::vector<int> scales = {1, 10, 50, 200};
  int repeat = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      keepDirectory = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--scales") == 0 && i + 1 < argc) {
      scales.clear();
      for (const QString& s : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
        scales.push_back(s.toInt());
    } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "uso: bench_income_statement_e2e [--keep DIR] [--scales 1,10,50,200] [--repeat N]\n");
      return 2;
    }
  }
  // One Qt application for every scale; each scale loads the module afresh.
  QApplication application(argc, argv);
  try {
    QTemporaryDir temporary;
    const QString directory = keepDirectory.isEmpty() ? temporary.path() : keepDirectory;
    QDir().mkpath(directory);
    server::InstallEmbeddedServer();
    for (int scale : scales) {
      const QString path =
          bench_income_statement::CreateDemoDatabase(directory, scale, !keepDirectory.isEmpty());
      std::printf("scale %d: company 1, 01/01/2026 to 31/12/2026, base date 15/12/2026\n", scale);
      print(benchScale(path, directory, scale, repeat));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_income_statement_e2e: %s\n", error.what());
    return 1;
  }
  return 0;
}
