/*
 * The report object: it owns its bands, groups and pipelines, and keeps a registry of components
 * and event handler slots. A child report sends pipelines, component names, handler slots and
 * generation to Root(). Those names are therefore unique across the whole report tree, and a form
 * binds handlers once at the top. DeclareHandler records each event member under a handler name,
 * and BindHandler later assigns into every slot of that name. Printing generates a PageModel and
 * hands it to attached devices, a printer, a PDF file or a screen viewer.
 */
#include "platform/report/Report.h"

#include "platform/report/SubReport.h"
#include "platform/report/Viewer.h"
#include "platform/report/devices/Device.h"
#include "platform/report/devices/PdfDevice.h"
#include "platform/report/devices/PrinterDevice.h"
#include "platform/report/generator/Generator.h"

#include <QDialog>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace report {

// Screen breaks out of the switch and shares the final return.
QString DeviceTypeName(DeviceType type) {
  switch (type) {
    case DeviceType::Printer:
      return QStringLiteral("Printer");
    case DeviceType::PDFFile:
      return QStringLiteral("PDFFile");
    case DeviceType::Screen:
      break;
  }
  return QStringLiteral("Screen");
}

// Matching ignores case, so "pdffile" gives PDFFile. Any other text throws std::invalid_argument.
DeviceType DeviceTypeFromName(const QString& name) {
  for (DeviceType type : {DeviceType::Screen, DeviceType::Printer, DeviceType::PDFFile})
    if (name.compare(DeviceTypeName(type), Qt::CaseInsensitive) == 0) return type;
  throw std::invalid_argument(
      QStringLiteral("Tipo de dispositivo desconhecido: '%1'").arg(name).toStdString());
}

TppReport::TppReport() = default;

// A child keeps a pointer to its parent and starts with the parent's units.
TppReport::TppReport(TppReport& parent) : parent_(&parent), units_(parent.units_) {}

TppReport::~TppReport() {
  // Iterates over a copy of devices_, so a device that detaches itself inside ReportDestroyed
  // cannot invalidate the loop.
  for (TppDevice* device : std::vector<TppDevice*>(devices_)) device->ReportDestroyed(*this);
}

// Group header and footer bands are refused here. Every other kind may appear once per report, and
// a second one throws with the existing band's name.
TppBand& TppReport::AddBand(BandKind kind, const QString& name, double heightMm) {
  if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter)
    throw std::invalid_argument("Bandas de grupo pertencem ao grupo (TppGroup)");
  if (Band(kind))
    throw std::invalid_argument(QStringLiteral("O relatório já tem uma banda deste tipo ('%1')")
                                    .arg(Band(kind)->UserName())
                                    .toStdString());
  bands_.push_back(std::make_unique<TppBand>(*this, name, kind));
  bands_.back()->SetHeightMm(heightMm);
  return *bands_.back();
}

TppBand* TppReport::Band(BandKind kind) const {
  for (const auto& band : bands_)
    if (band->Kind() == kind) return band.get();
  return nullptr;
}

TppGroup& TppReport::AddGroup(const QString& name) {
  groups_.push_back(std::make_unique<TppGroup>(*this, name));
  return *groups_.back();
}

// Pipelines are stored in the root, so a subreport's pipeline name must be unique in the whole
// tree. The check ignores case through FindPipeline.
TppDBPipeline& TppReport::AddPipeline(const QString& name) {
  TppReport& root = Root();
  if (root.FindPipeline(name))
    throw std::invalid_argument(QStringLiteral("Pipeline '%1' já existe").arg(name).toStdString());
  root.pipelines_.push_back(std::make_unique<TppDBPipeline>(name));
  return *root.pipelines_.back();
}

TppDBPipeline* TppReport::FindPipeline(const QString& name) const {
  for (const auto& pipeline : Root().pipelines_)
    if (pipeline->UserName().compare(name, Qt::CaseInsensitive) == 0) return pipeline.get();
  return nullptr;
}

TppDBPipeline& TppReport::Pipeline(const QString& name) const {
  if (TppDBPipeline* pipeline = FindPipeline(name)) return *pipeline;
  throw std::invalid_argument(QStringLiteral("Pipeline '%1' não encontrado").arg(name).toStdString());
}

// Keys are stored lower-cased in the root, so lookup ignores case. An unknown name gives null.
TppComponent* TppReport::FindComponent(const QString& name) const {
  return Root().components_.value(name.toLower(), nullptr);
}

std::string TppReport::missingComponent(const QString& name) const {
  return QStringLiteral("Componente '%1' não encontrado no relatório (ou de outro tipo)")
      .arg(name)
      .toStdString();
}

// Lower-casing the key makes "ppTitle" and "PPTITLE" collide, and the second registration throws.
void TppReport::RegisterComponent(const QString& name, TppComponent& component) {
  TppReport& root = Root();
  const QString key = name.toLower();
  if (root.components_.contains(key))
    throw std::invalid_argument(QStringLiteral("Nome de componente duplicado: '%1'").arg(name).toStdString());
  root.components_.insert(key, &component);
}

void TppReport::UnregisterComponent(const QString& name) { Root().components_.remove(name.toLower()); }

// The slot stores the event member's address, and BindHandler later assigns through it. Several
// slots may share one handler name.
void TppReport::DeclareHandler(const QString& handlerName, std::function<void()>& event) {
  Root().handlerSlots_.push_back({handlerName, &event});
}

void TppReport::DeclareHandler(const QString& handlerName, TextHandler& event) {
  Root().handlerSlots_.push_back({handlerName, &event});
}

void TppReport::BindHandler(const QString& handlerName, std::function<void()> handler) {
  bindHandler(handlerName, handler);
}

void TppReport::BindHandler(const QString& handlerName, TextHandler handler) {
  bindHandler(handlerName, handler);
}

// Assigns the handler to every slot of that name, ignoring case. A slot whose event type differs
// throws, leaving earlier matching slots already assigned. A name no slot uses also throws. The
// name is recorded once in boundHandlers_.
template <class Handler>
void TppReport::bindHandler(const QString& handlerName, const Handler& handler) {
  TppReport& root = Root();
  bool found = false;
  for (HandlerSlot& slot : root.handlerSlots_) {
    if (slot.name.compare(handlerName, Qt::CaseInsensitive) != 0) continue;
    Handler** event = std::get_if<Handler*>(&slot.event);
    if (!event)
      throw std::invalid_argument(
          QStringLiteral("O tratador '%1' não recebe o que o evento do relatório lhe passa")
              .arg(handlerName)
              .toStdString());
    **event = handler;
    found = true;
  }
  if (!found)
    throw std::invalid_argument(
        QStringLiteral("Nenhum evento do relatório usa o tratador '%1'").arg(handlerName).toStdString());
  if (!root.boundHandlers_.contains(handlerName, Qt::CaseInsensitive)) root.boundHandlers_ << handlerName;
}

// Lists each declared handler name that has no binding yet, once and in declaration order,
// comparing names without case.
QStringList TppReport::UnboundHandlers() const {
  QStringList names;
  for (const HandlerSlot& slot : Root().handlerSlots_)
    if (!Root().boundHandlers_.contains(slot.name, Qt::CaseInsensitive) &&
        !names.contains(slot.name, Qt::CaseInsensitive))
      names << slot.name;
  return names;
}

// A child generates from the root, so generating a subreport yields the whole tree's pages.
std::shared_ptr<const PageModel> TppReport::Generate() {
  if (IsChild()) return Root().Generate();
  return Generator(*this).Run();
}

// Iterates over a copy of devices_, so a device may detach during ReceivePages without breaking
// the loop.
void TppReport::PrintToDevices() {
  std::shared_ptr<const PageModel> pages = Generate();
  for (TppDevice* device : std::vector<TppDevice*>(devices_)) device->ReceivePages(pages);
}

// Returns false only when the dialog is shown and cancelled. Generation runs after the dialog, so
// a cancel generates nothing. Paper and document name come from the root.
bool TppReport::PrintToPrinter(QWidget* dialogParent) {
  TppPrinterDevice printer(Root().Paper(), Root().DocumentName());
  if (showPrintDialog_ && !printer.Setup(allowPrintToFile_, dialogParent)) return false;
  printer.ReceivePages(Generate());
  return true;
}

void TppReport::Print() {
  switch (deviceType_) {
    case DeviceType::Printer:
      PrintToPrinter();
      return;
    case DeviceType::PDFFile: {
      // Without a dialog the PDF is written straight to the resolved file name.
      if (!showPrintDialog_) {
        WritePdf(*Generate(), ResolvedTextFileName());
        return;
      }
      // The dialog comes up with the file chosen; the user may still pick a printer.
      TppPrinterDevice printer(Root().Paper(), Root().DocumentName());
      printer.Printer().setOutputFormat(QPrinter::PdfFormat);
      printer.Printer().setOutputFileName(ResolvedTextFileName());
      if (!printer.Setup(true)) return;
      printer.ReceivePages(Generate());
      return;
    }
    case DeviceType::Screen: {
      // A modal dialog hosts a viewer, and the report is taken off the viewer once exec returns.
      QDialog dialog;
      dialog.setWindowTitle(documentName_);
      auto* layout = new QVBoxLayout(&dialog);
      auto* viewer = new TppViewer(&dialog);
      layout->addWidget(viewer);
      dialog.resize(900, 700);
      viewer->SetReport(this);
      viewer->Generate();
      dialog.exec();
      viewer->SetReport(nullptr);
      return;
    }
  }
}

// Replaces the ($MyDocuments) token, ignoring case, with the documents folder, then turns
// backslashes into slashes. For example, "($MyDocuments)\out.pdf" becomes "<documents
// folder>/out.pdf".
QString TppReport::ResolvedTextFileName() const {
  QString path = textFileName_;
  path.replace(QLatin1String("($MyDocuments)"),
               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), Qt::CaseInsensitive);
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return path;
}

// Attaching the same device twice keeps one entry. DetachDevice erases every entry equal to the
// device.
void TppReport::AttachDevice(TppDevice& device) {
  if (std::find(devices_.begin(), devices_.end(), &device) == devices_.end()) devices_.push_back(&device);
}

void TppReport::DetachDevice(TppDevice& device) { std::erase(devices_, &device); }

}  // namespace report
