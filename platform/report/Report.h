#pragma once
// A report: paper and margins, bands, groups and pipelines, print-time events, and the
// devices its pages go to. A child report (inside a TppSubReport) has its own bands,
// groups and pipeline and shares everything else with its root.
#include "platform/report/Band.h"
#include "platform/report/Group.h"
#include "platform/report/PageModel.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Units.h"
#include "platform/sys/DateTime.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

class QWidget;

namespace report {

class TppComponent;
class TppDevice;

enum class DeviceType { Screen, Printer, PDFFile };
QString DeviceTypeName(DeviceType type);
DeviceType DeviceTypeFromName(const QString& name);  // "Screen", "Printer", "PDFFile"

struct GenerationProgress {
  int page = 0;        // pages finished so far
  qint64 records = 0;  // detail rows placed so far (all levels)
};

class TppReport {
 public:
  TppReport();                            // a root report
  explicit TppReport(TppReport& parent);  // a child report
  ~TppReport();
  TppReport(const TppReport&) = delete;
  TppReport& operator=(const TppReport&) = delete;

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }
  bool IsChild() const { return parent_ != nullptr; }
  TppReport* Parent() const { return parent_; }
  TppReport& Root() { return parent_ ? parent_->Root() : *this; }
  const TppReport& Root() const { return parent_ ? parent_->Root() : *this; }

  // Paper, margins in mm, and the unit of the length accessors (inches by default).
  PaperSpec& Paper() { return paper_; }
  const PaperSpec& Paper() const { return paper_; }
  Units GetUnits() const { return units_; }
  void SetUnits(Units units) { units_ = units; }

  // Structure.
  TppBand& AddBand(BandKind kind, const QString& name = {}, double heightMm = 0);  // not group bands
  TppBand* Band(BandKind kind) const;
  TppGroup& AddGroup(const QString& name = {});  // outermost first
  const std::vector<std::unique_ptr<TppGroup>>& Groups() const { return groups_; }
  TppDBPipeline* DataPipeline() const { return pipeline_; }
  void SetDataPipeline(TppDBPipeline* pipeline) { pipeline_ = pipeline; }

  // Pipelines are owned by the root and named; the form binds them to its queries.
  TppDBPipeline& AddPipeline(const QString& name);
  TppDBPipeline* FindPipeline(const QString& name) const;
  TppDBPipeline& Pipeline(const QString& name) const;  // unknown -> std::invalid_argument

  // Components by name (ignoring case), across the child reports too.
  TppComponent* FindComponent(const QString& name) const;
  template <class T>
  T& Component(const QString& name) const {
    T* component = dynamic_cast<T*>(FindComponent(name));
    if (!component) throw std::invalid_argument(missingComponent(name));
    return *component;
  }
  void RegisterComponent(const QString& name, TppComponent& component);
  void UnregisterComponent(const QString& name);

  // Named handlers: a layout file names the handler of an event, the form binds it. A
  // handler bound to an event of another form -> std::invalid_argument.
  using TextHandler = std::function<void(QString& text)>;
  void DeclareHandler(const QString& handlerName, std::function<void()>& event);
  void DeclareHandler(const QString& handlerName, TextHandler& event);
  void BindHandler(const QString& handlerName, std::function<void()> handler);
  void BindHandler(const QString& handlerName, TextHandler handler);
  QStringList UnboundHandlers() const;

  // Events. BeforePrint runs once per run, before the first page.
  std::function<void()> BeforePrint;
  std::function<void()> AfterPrint;
  // Called after each finished page. It must not process UI events.
  std::function<void(const GenerationProgress&)> OnProgress;
  // Read once per run for the print date and time (sys::Now when empty).
  std::function<sys::TDateTime()> Clock;

  // Output settings.
  DeviceType GetDeviceType() const { return deviceType_; }
  void SetDeviceType(DeviceType type) { deviceType_ = type; }
  void SetDeviceType(const QString& name) { deviceType_ = DeviceTypeFromName(name); }
  bool ShowPrintDialog() const { return showPrintDialog_; }
  void SetShowPrintDialog(bool show) { showPrintDialog_ = show; }
  const QString& TextFileName() const { return textFileName_; }  // the file of the PDF device
  void SetTextFileName(const QString& fileName) { textFileName_ = fileName; }
  // TextFileName as a path: "($MyDocuments)" is the user's documents folder and a
  // backslash separates folders, as layouts written for the original devices have it.
  QString ResolvedTextFileName() const;
  bool AllowPrintToFile() const { return allowPrintToFile_; }
  void SetAllowPrintToFile(bool allow) { allowPrintToFile_ = allow; }
  const QString& DocumentName() const { return documentName_; }
  void SetDocumentName(const QString& name) { documentName_ = name; }

  // Runs the report and returns its pages, without any device.
  std::shared_ptr<const PageModel> Generate();
  // Runs the report onto the attached devices (a viewer attaches itself).
  void PrintToDevices();
  // Runs the report onto the device of GetDeviceType(): the preview window for Screen,
  // the print dialog and the printer for Printer, TextFileName for PDFFile.
  void Print();
  // The print dialog, then the run onto the printer (or the file chosen in the dialog).
  // Returns false when the dialog was cancelled (nothing runs then).
  bool PrintToPrinter(QWidget* dialogParent = nullptr);
  // The date and time taken by the last run.
  sys::TDateTime PrintDateTime() const { return printDateTime_; }

  void AttachDevice(TppDevice& device);
  void DetachDevice(TppDevice& device);

 private:
  friend class Generator;
  std::string missingComponent(const QString& name) const;
  template <class Handler>
  void bindHandler(const QString& handlerName, const Handler& handler);

  QString name_;
  TppReport* parent_ = nullptr;
  PaperSpec paper_;
  Units units_ = Units::Inches;
  std::vector<std::unique_ptr<TppBand>> bands_;
  std::vector<std::unique_ptr<TppGroup>> groups_;
  TppDBPipeline* pipeline_ = nullptr;

  std::vector<std::unique_ptr<TppDBPipeline>> pipelines_;  // root only
  QHash<QString, TppComponent*> components_;               // root only, lower-case names
  struct HandlerSlot {
    QString name;
    std::variant<std::function<void()>*, TextHandler*> event;
  };
  std::vector<HandlerSlot> handlerSlots_;  // root only
  QStringList boundHandlers_;

  DeviceType deviceType_ = DeviceType::Screen;
  bool showPrintDialog_ = true;
  QString textFileName_;
  bool allowPrintToFile_ = false;
  QString documentName_ = QStringLiteral("Report");
  sys::TDateTime printDateTime_ = 0;
  std::vector<TppDevice*> devices_;
};

}  // namespace report
