#pragma once
// Fixtures of the export tests: a query over a driver that returns the rows a test
// sets (with the column types it names), a report of one title line, a folder for the
// files, and an opener that records instead of starting a program.
#include "forms/DesktopOpener.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/TextElements.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace exporttest {

inline constexpr char kAlias[] = "ExportTest";
inline constexpr char kDriver[] = "EXPORT_ROWS";
inline constexpr char kReportTitle[] = "Relatório de exportação";

// Every statement returns the result the test set last.
inline db::ResultSet& Rows() {
  static db::ResultSet rows;
  return rows;
}

class RowsConnection : public db::DriverConnection {
 public:
  db::ResultSet execute(const QString&, const std::vector<db::BoundParam>&) override { return Rows(); }
  QString userName() const override { return "TESTE"; }
};

class RowsDriver : public db::Driver {
 public:
  std::unique_ptr<db::DriverConnection> connect(const QStringList&) override {
    return std::make_unique<RowsConnection>();
  }
};

// The database, a query over it, and a folder for the files written.
struct Data {
  Data() : database(QLatin1String(kAlias)), query(QLatin1String(kAlias)) {
    db::RegisterDriver(QLatin1String(kDriver), std::make_shared<RowsDriver>());
    database.SetDriverName(QLatin1String(kDriver));
    query.SQL().Add("select * from exportacao");
  }
  // Opens the query over these columns and rows.
  db::Query& Open(std::vector<db::ColumnInfo> columns, std::vector<std::vector<db::Value>> rows) {
    Rows() = db::ResultSet{std::move(columns), std::move(rows), 0, true};
    query.Close();
    query.Open();
    return query;
  }
  QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
  // Every name in the folder, hidden ones too.
  QStringList Files() const {
    return QDir(folder.path())
        .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  db::Database database;
  db::Query query;
  QTemporaryDir folder;
};

// Records the files it is asked to open; answers as told.
struct RecordingOpener {
  RecordingOpener() {
    previous = forms::InstallFileOpener([this](const QString& path) {
      opened << path;
      return answer;
    });
  }
  ~RecordingOpener() { forms::InstallFileOpener(previous); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  QStringList opened;
  bool answer = true;
  forms::FileOpener previous;
};

// A report of one title line, or one that fails while it runs.
inline std::unique_ptr<report::TppReport> TitleReport(bool fails = false) {
  auto report = std::make_unique<report::TppReport>();
  report->SetUnits(report::Units::Millimeters);
  auto& title = report->AddBand(report::BandKind::Title, "titulo", 10).Add<report::TppLabel>("L_Titulo");
  title.SetCaption(QString::fromUtf8(kReportTitle));
  title.SetBoundsMm(0, 0, 120, 6);
  if (fails) report->BeforePrint = [] { throw std::runtime_error("Falha no relatório"); };
  return report;
}

// The text of a PDF file, through pdftotext.
inline QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(contents);
}

}  // namespace exporttest
