/*
 * Reads a JSON report layout into a TppReport: first the root's settings, paper and declared
 * pipelines, then bands, groups and elements, recursing into regions and sub-reports. Node wraps
 * each JSON object, turns wrong types into LayoutError with a dotted path, and records which keys
 * were read so CheckAllUsed can reject the rest. Loader walks the tree in one pass. Name
 * references to groups and anchor elements are queued as fixups and resolved once the whole tree
 * exists. LoadLayoutFromJson parses the text and prefixes errors with the layout's source name.
 */
#include "platform/report/LayoutLoader.h"

#include "platform/report/GraphicElements.h"
#include "platform/report/Region.h"
#include "platform/report/Report.h"
#include "platform/report/SubReport.h"
#include "platform/report/TextElements.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <functional>
#include <stdexcept>
#include <vector>

namespace report {

namespace {

// A separate type lets LoadLayoutFromJson tell layout errors apart from other runtime errors.
struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString& where, const QString& message) {
  // With a path the message reads, for example, "report.bands[0]: 'kind' não informado"; with an
  // empty path it is the bare message.
  throw LayoutError((where.isEmpty() ? message : where + QStringLiteral(": ") + message).toStdString());
}

// A JSON object that remembers which keys were read, so unknown ones can be reported.
class Node {
 public:
  Node(QJsonObject object, QString path) : object_(std::move(object)), path_(std::move(path)) {}

  const QString& Path() const { return path_; }
  bool Has(const QString& key) const { return object_.contains(key); }

  // Marks the key as read even when it is absent, which lets CheckAllUsed accept optional keys;
  // Has marks nothing.
  QJsonValue Value(const QString& key) {
    used_.insert(key);
    return object_.value(key);
  }
  QString String(const QString& key, const QString& fallback = {}) {
    const QJsonValue v = Value(key);
    // Only a missing key gives the fallback; an explicit JSON null is not a string and fails.
    if (v.isUndefined()) return fallback;
    if (!v.isString()) fail(path_, QStringLiteral("'%1' deve ser um texto").arg(key));
    return v.toString();
  }
  double Number(const QString& key, double fallback = 0) {
    const QJsonValue v = Value(key);
    if (v.isUndefined()) return fallback;
    // isDouble holds for every JSON number, so integers such as 12 are accepted.
    if (!v.isDouble()) fail(path_, QStringLiteral("'%1' deve ser um número").arg(key));
    return v.toDouble();
  }
  bool Bool(const QString& key, bool fallback) {
    const QJsonValue v = Value(key);
    if (v.isUndefined()) return fallback;
    if (!v.isBool()) fail(path_, QStringLiteral("'%1' deve ser true ou false").arg(key));
    return v.toBool();
  }
  // There is no fallback: a missing key is not an object and fails, so callers test Has first.
  Node Object(const QString& key) {
    const QJsonValue v = Value(key);
    if (!v.isObject()) fail(path_, QStringLiteral("'%1' deve ser um objeto").arg(key));
    return Node(v.toObject(), path_ + QLatin1Char('.') + key);
  }
  std::vector<Node> Objects(const QString& key) {
    std::vector<Node> nodes;
    const QJsonValue v = Value(key);
    // A missing list reads as empty, so a layout without bands or groups is valid.
    if (v.isUndefined()) return nodes;
    if (!v.isArray()) fail(path_, QStringLiteral("'%1' deve ser uma lista").arg(key));
    const QJsonArray array = v.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
      // For path "report", key "bands" and index 0 this gives "report.bands[0]", which then
      // prefixes every error inside that item.
      const QString path = QStringLiteral("%1.%2[%3]").arg(path_, key).arg(i);
      if (!array[i].isObject()) fail(path, QStringLiteral("deve ser um objeto"));
      nodes.emplace_back(array[i].toObject(), path);
    }
    return nodes;
  }
  QStringList Strings(const QString& key) {
    QStringList strings;
    const QJsonValue v = Value(key);
    if (v.isUndefined()) return strings;
    if (!v.isArray()) fail(path_, QStringLiteral("'%1' deve ser uma lista de textos").arg(key));
    for (const QJsonValue& item : v.toArray()) {
      // One non-string item rejects the whole list.
      if (!item.isString()) fail(path_, QStringLiteral("'%1' deve ser uma lista de textos").arg(key));
      strings << item.toString();
    }
    return strings;
  }
  template <class E>
  E Enum(const QString& key, std::initializer_list<std::pair<const char*, E>> names, E fallback) {
    const QString text = String(key);
    // A missing or empty value gives the fallback; otherwise the names are compared ignoring case,
    // so "a4" matches A4.
    if (text.isEmpty()) return fallback;
    QStringList known;
    for (const auto& [name, value] : names) {
      if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
      known << QLatin1String(name);
    }
    // fail never returns, so no value is needed after it; the message lists every accepted name.
    fail(
        path_,
        QStringLiteral("'%1' inválido: '%2' (valores: %3)").arg(key, text, known.join(QStringLiteral(", "))));
  }
  // Must run after all reads of the node. A key read only on a path that was not taken stays
  // unused and is rejected here.
  void CheckAllUsed() const {
    for (const QString& key : object_.keys())
      if (!used_.contains(key)) fail(path_, QStringLiteral("chave desconhecida '%1'").arg(key));
  }

 private:
  QJsonObject object_;
  QString path_;
  QSet<QString> used_;
};

QColor parseColor(const QJsonValue& value, const QString& where) {
  if (value.isDouble()) {  // a Windows colour value: 0x00BBGGRR
    // For example 255 gives red and 16711680 (0xFF0000) gives blue, since the low byte is red.
    const auto bgr = static_cast<quint32>(value.toDouble());
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
  }
  const QColor color(value.toString());
  // Strings go through QColor's own parsing, such as "#rrggbb" or colour names; any other JSON
  // type, or an unparsable string, fails.
  if (!value.isString() || !color.isValid()) fail(where, QStringLiteral("cor inválida"));
  return color;
}

class Loader {
 public:
  // Loads one layout tree into root_ and collects the name fixups that LoadRoot runs at the end.
  explicit Loader(TppReport& root) : root_(root) {}

  void LoadRoot(Node node) {
    // Each setting falls back to the report's current value, so keys left out keep what the report
    // already had.
    root_.SetName(node.String(QStringLiteral("name"), root_.Name()));
    root_.SetUnits(node.Enum<Units>(QStringLiteral("units"),
                                    {{"Inches", Units::Inches}, {"Millimeters", Units::Millimeters}},
                                    root_.GetUnits()));
    if (node.Has(QStringLiteral("paper"))) loadPaper(node.Object(QStringLiteral("paper")));
    if (node.Has(QStringLiteral("defaultFont")))
      defaultFont_ = loadFont(node.Object(QStringLiteral("defaultFont")), FontSpec());
    root_.SetDocumentName(node.String(QStringLiteral("documentName"), root_.DocumentName()));
    if (node.Has(QStringLiteral("device"))) root_.SetDeviceType(node.String(QStringLiteral("device")));
    root_.SetShowPrintDialog(node.Bool(QStringLiteral("showPrintDialog"), root_.ShowPrintDialog()));
    root_.SetTextFileName(node.String(QStringLiteral("textFileName"), root_.TextFileName()));
    root_.SetAllowPrintToFile(node.Bool(QStringLiteral("allowPrintToFile"), root_.AllowPrintToFile()));
    // Pipelines are declared before the body because every 'pipeline' key below is looked up among
    // them.
    for (const QString& name : node.Strings(QStringLiteral("pipelines"))) root_.AddPipeline(name);
    loadReportBody(root_, node);
    // Fixups run only after the whole tree is loaded, so an element may name a group or an anchor
    // defined later in the file or inside a sub-report.
    for (const auto& fixup : fixups_) fixup();
  }

 private:
  void loadPaper(Node node) {
    PaperSpec& paper = root_.Paper();
    paper.kind = node.Enum<PaperKind>(
        QStringLiteral("size"),
        {{"Letter", PaperKind::Letter}, {"A4", PaperKind::A4}, {"Custom", PaperKind::Custom}}, paper.kind);
    // Width and height are read only for Custom, default to 0 when missing, and are stored as
    // millimetres.
    if (paper.kind == PaperKind::Custom)
      paper.customSizeMm =
          QSizeF(node.Number(QStringLiteral("width")), node.Number(QStringLiteral("height")));
    paper.orientation = node.Enum<Orientation>(
        QStringLiteral("orientation"),
        {{"Portrait", Orientation::Portrait}, {"Landscape", Orientation::Landscape}}, paper.orientation);
    if (node.Has(QStringLiteral("margins"))) {
      Node margins = node.Object(QStringLiteral("margins"));
      paper.marginTop = margins.Number(QStringLiteral("top"), paper.marginTop);
      paper.marginBottom = margins.Number(QStringLiteral("bottom"), paper.marginBottom);
      paper.marginLeft = margins.Number(QStringLiteral("left"), paper.marginLeft);
      paper.marginRight = margins.Number(QStringLiteral("right"), paper.marginRight);
      margins.CheckAllUsed();
    }
    // Because width and height are read only for Custom, {"size": "A4", "width": 210} fails here
    // with an unknown key 'width'.
    node.CheckAllUsed();
  }

  // Shared by the root and child reports.
  void loadReportBody(TppReport& report, Node& node) {
    // A child report's 'pipeline' also resolves against the root's declared pipelines.
    if (node.Has(QStringLiteral("pipeline")))
      report.SetDataPipeline(&pipeline(node, node.String(QStringLiteral("pipeline"))));
    bindEvent(report, node, QStringLiteral("beforePrint"), report.BeforePrint);
    bindEvent(report, node, QStringLiteral("afterPrint"), report.AfterPrint);
    for (Node& band : node.Objects(QStringLiteral("bands"))) {
      // GroupHeader is not among the accepted names, so getting it back means 'kind' was missing
      // or empty; group bands are only made through 'groups'.
      const BandKind kind = band.Enum<BandKind>(QStringLiteral("kind"),
                                                {{"Title", BandKind::Title},
                                                 {"Header", BandKind::Header},
                                                 {"Detail", BandKind::Detail},
                                                 {"Summary", BandKind::Summary},
                                                 {"Footer", BandKind::Footer}},
                                                BandKind::GroupHeader);
      if (kind == BandKind::GroupHeader) fail(band.Path(), QStringLiteral("'kind' não informado"));
      // Bands are added in file order.
      loadBand(report.AddBand(kind, band.String(QStringLiteral("name"))), band);
    }
    for (Node& groupNode : node.Objects(QStringLiteral("groups"))) {
      // The group's header and footer already exist; the optional 'header' and 'footer' objects
      // only name and fill them.
      TppGroup& group = report.AddGroup(groupNode.String(QStringLiteral("name")));
      group.SetBreakName(groupNode.String(QStringLiteral("breakName")));
      if (groupNode.Has(QStringLiteral("pipeline")))
        group.SetDataPipeline(&pipeline(groupNode, groupNode.String(QStringLiteral("pipeline"))));
      group.SetKeepTogether(groupNode.Bool(QStringLiteral("keepTogether"), group.KeepTogether()));
      group.SetReprintOnSubsequentPage(
          groupNode.Bool(QStringLiteral("reprintOnSubsequentPage"), group.ReprintOnSubsequentPage()));
      group.SetNewPage(groupNode.Bool(QStringLiteral("newPage"), group.NewPage()));
      if (groupNode.Has(QStringLiteral("header"))) {
        Node header = groupNode.Object(QStringLiteral("header"));
        // An empty or missing name leaves the band unnamed, because renaming from empty to empty
        // does nothing.
        group.HeaderBand().SetUserName(header.String(QStringLiteral("name")));
        loadBand(group.HeaderBand(), header);
      }
      if (groupNode.Has(QStringLiteral("footer"))) {
        Node footer = groupNode.Object(QStringLiteral("footer"));
        group.FooterBand().SetUserName(footer.String(QStringLiteral("name")));
        loadBand(group.FooterBand(), footer);
      }
      // Each group object is checked on its own, so an unknown key reports that group's path.
      groupNode.CheckAllUsed();
    }
    node.CheckAllUsed();
  }

  void loadBand(TppBand& band, Node& node) {
    // The height is taken as millimetres whatever the report's units are.
    band.SetHeightMm(node.Number(QStringLiteral("height"), band.HeightMm()));
    band.SetPrintHeight(node.Enum<PrintHeight>(
        QStringLiteral("printHeight"), {{"Static", PrintHeight::Static}, {"Dynamic", PrintHeight::Dynamic}},
        band.GetPrintHeight()));
    band.SetVisible(node.Bool(QStringLiteral("visible"), band.Visible()));
    // Handlers are declared on the band's own report, which is the child report for bands inside a
    // sub-report.
    bindEvent(band.Report(), node, QStringLiteral("beforePrint"), band.BeforePrint);
    bindEvent(band.Report(), node, QStringLiteral("afterPrint"), band.AfterPrint);
    loadElements(band, node);
    node.CheckAllUsed();
  }

  void loadElements(ElementContainer& container, Node& node) {
    for (Node& element : node.Objects(QStringLiteral("elements"))) loadElement(container, element);
  }

  // Each type reads only its own keys. A key that belongs to another type, such as 'stretch' on a
  // Label, stays unused and is rejected by CheckAllUsed at the end.
  void loadElement(ElementContainer& container, Node& node) {
    const QString type = node.String(QStringLiteral("type"));
    const QString name = node.String(QStringLiteral("name"));
    TppPrintable* element = nullptr;
    if (type == QLatin1String("Label")) {
      auto& label = container.Add<TppLabel>(name);
      label.SetCaption(node.String(QStringLiteral("caption")));
      loadText(label, node);
      element = &label;
    } else if (type == QLatin1String("DBText")) {
      // DBText reads only the data keys and the text keys that loadDB handles.
      element = &loadDB(container.Add<TppDBText>(name), node);
    } else if (type == QLatin1String("DBMemo")) {
      auto& memo = loadDB(container.Add<TppDBMemo>(name), node);
      memo.SetStretch(node.Bool(QStringLiteral("stretch"), memo.Stretch()));
      element = &memo;
    } else if (type == QLatin1String("DBCalc")) {
      auto& calc = loadDB(container.Add<TppDBCalc>(name), node);
      calc.SetCalcType(node.Enum<CalcType>(
          QStringLiteral("calcType"), {{"Sum", CalcType::Sum}, {"Count", CalcType::Count}}, CalcType::Sum));
      calc.SetResetOnPage(node.Bool(QStringLiteral("resetOnPage"), false));
      if (node.Has(QStringLiteral("resetGroup"))) {
        const QString groupName = node.String(QStringLiteral("resetGroup"));
        const QString where = node.Path();
        // The reference to calc stays valid until the fixup runs, because the container owns each
        // element through a unique_ptr and growing the vector moves pointers, not elements.
        fixups_.push_back([this, &calc, groupName, where] {
          // The name is searched across the root report. A component of another kind with that
          // name fails the cast and reads as not found.
          auto* group = dynamic_cast<TppGroup*>(root_.FindComponent(groupName));
          if (!group) fail(where, QStringLiteral("grupo '%1' não encontrado").arg(groupName));
          calc.SetResetGroup(group);
        });
      }
      element = &calc;
    } else if (type == QLatin1String("SystemVariable")) {
      auto& variable = container.Add<TppSystemVariable>(name);
      variable.SetVarType(node.Enum<SystemVarType>(QStringLiteral("varType"),
                                                   {{"PageNo", SystemVarType::PageNo},
                                                    {"PageCount", SystemVarType::PageCount},
                                                    {"PageNoDesc", SystemVarType::PageNoDesc},
                                                    {"PrintDateTime", SystemVarType::PrintDateTime},
                                                    {"Date", SystemVarType::Date},
                                                    {"Time", SystemVarType::Time}},
                                                   SystemVarType::PageNo));
      variable.SetDisplayFormat(node.String(QStringLiteral("displayFormat")));
      loadText(variable, node);
      element = &variable;
    } else if (type == QLatin1String("Image")) {
      auto& image = container.Add<TppImage>(name);
      image.SetStretch(node.Bool(QStringLiteral("stretch"), image.Stretch()));
      image.SetCenter(node.Bool(QStringLiteral("center"), image.Center()));
      image.SetMaintainAspectRatio(
          node.Bool(QStringLiteral("maintainAspectRatio"), image.MaintainAspectRatio()));
      // The picture is read while the layout loads, so a missing file stops the load.
      if (node.Has(QStringLiteral("file"))) image.LoadFromFile(node.String(QStringLiteral("file")));
      element = &image;
    } else if (type == QLatin1String("Shape")) {
      auto& shape = container.Add<TppShape>(name);
      if (node.Has(QStringLiteral("brushColor")))
        shape.SetBrushColor(parseColor(node.Value(QStringLiteral("brushColor")), node.Path()));
      shape.SetFilled(node.Bool(QStringLiteral("filled"), shape.Filled()));
      shape.SetOutline(node.Bool(QStringLiteral("outline"), shape.Outline()));
      if (node.Has(QStringLiteral("penColor")))
        shape.SetPenColor(parseColor(node.Value(QStringLiteral("penColor")), node.Path()));
      shape.SetPenWidth(node.Number(QStringLiteral("penWidth"), shape.PenWidth()));
      shape.SetStretchWithParent(node.Bool(QStringLiteral("stretchWithParent"), false));
      element = &shape;
    } else if (type == QLatin1String("Line")) {
      auto& line = container.Add<TppLine>(name);
      line.SetPosition(node.Enum<LinePosition>(QStringLiteral("position"),
                                               {{"Top", LinePosition::Top},
                                                {"Bottom", LinePosition::Bottom},
                                                {"Left", LinePosition::Left},
                                                {"Right", LinePosition::Right}},
                                               LinePosition::Top));
      line.SetWeight(node.Number(QStringLiteral("weight"), line.Weight()));
      if (node.Has(QStringLiteral("color")))
        line.SetColor(parseColor(node.Value(QStringLiteral("color")), node.Path()));
      line.SetStretchWithParent(node.Bool(QStringLiteral("stretchWithParent"), false));
      element = &line;
    } else if (type == QLatin1String("CheckBox")) {
      auto& box = container.Add<TppCheckBox>(name);
      box.SetChecked(node.Bool(QStringLiteral("checked"), false));
      element = &box;
    } else if (type == QLatin1String("Region")) {
      // The region's own elements are loaded recursively and are placed relative to it.
      auto& region = container.Add<TppRegion>(name);
      region.SetStretch(node.Bool(QStringLiteral("stretch"), region.Stretch()));
      region.SetKeepTogether(node.Bool(QStringLiteral("keepTogether"), region.KeepTogether()));
      region.SetReprintOnOverFlow(node.Bool(QStringLiteral("reprintOnOverFlow"), region.ReprintOnOverFlow()));
      loadElements(region, node);
      element = &region;
    } else if (type == QLatin1String("SubReport")) {
      auto& sub = container.Add<TppSubReport>(name);
      sub.SetTraverseAllData(node.Bool(QStringLiteral("traverseAllData"), false));
      if (node.Has(QStringLiteral("report"))) {
        Node child = node.Object(QStringLiteral("report"));
        // The child report gets its name and its own bands and groups, but it has no 'pipelines'
        // key: it uses the pipelines declared at the root.
        sub.ChildReport().SetName(child.String(QStringLiteral("name")));
        loadReportBody(sub.ChildReport(), child);
      }
      element = &sub;
    } else {
      // fail never returns, so element is non-null past this chain.
      fail(node.Path(), QStringLiteral("tipo de elemento desconhecido: '%1'").arg(type));
    }
    // Geometry comes last for every type, and CheckAllUsed follows it so that geometry keys count
    // as read.
    loadGeometry(*element, node);
    node.CheckAllUsed();
  }

  void loadGeometry(TppPrintable& element, Node& node) {
    // Geometry is taken as millimetres; a missing coordinate or size is 0.
    element.SetBoundsMm(node.Number(QStringLiteral("left")), node.Number(QStringLiteral("top")),
                        node.Number(QStringLiteral("width")), node.Number(QStringLiteral("height")));
    element.SetVisible(node.Bool(QStringLiteral("visible"), true));
    // A fractional tag is truncated, so 2.9 gives 2.
    element.SetTag(static_cast<int>(node.Number(QStringLiteral("tag"), 0)));
    bindEvent(element.Report(), node, QStringLiteral("onPrint"), element.OnPrint);
    if (node.Has(QStringLiteral("shiftRelativeTo"))) {
      const QString anchorName = node.String(QStringLiteral("shiftRelativeTo"));
      const QString where = node.Path();
      // The anchor is looked up by name after loading, so it may appear later in the layout than
      // the element that follows it.
      fixups_.push_back([this, &element, anchorName, where] {
        auto* anchor = dynamic_cast<TppPrintable*>(root_.FindComponent(anchorName));
        if (!anchor) fail(where, QStringLiteral("elemento '%1' não encontrado").arg(anchorName));
        element.SetShiftRelativeTo(anchor);
      });
    }
  }

  void loadText(TppTextElement& text, Node& node) {
    // A 'font' object changes only the keys it gives: {"bold": true} yields the default font in
    // bold.
    text.SetFont(node.Has(QStringLiteral("font"))
                     ? loadFont(node.Object(QStringLiteral("font")), defaultFont_)
                     : defaultFont_);
    // Without 'alignment', the text is left-aligned rather than keeping its current alignment.
    text.SetAlignment(node.Enum<Alignment>(
        QStringLiteral("alignment"),
        {{"Left", Alignment::Left}, {"Right", Alignment::Right}, {"Center", Alignment::Center}},
        Alignment::Left));
    text.SetWordWrap(node.Bool(QStringLiteral("wordWrap"), text.WordWrap()));
    bindEvent(text.Report(), node, QStringLiteral("onGetText"), text.OnGetText);
  }

  template <class T>
  T& loadDB(T& element, Node& node) {
    if (node.Has(QStringLiteral("pipeline")))
      element.SetDataPipeline(&pipeline(node, node.String(QStringLiteral("pipeline"))));
    element.SetDataField(node.String(QStringLiteral("field")));
    element.SetDisplayFormat(node.String(QStringLiteral("displayFormat")));
    loadText(element, node);
    return element;
  }

  // Starts from the given font, so each key that is left out keeps its inherited value.
  FontSpec loadFont(Node node, FontSpec font) {
    font.name = node.String(QStringLiteral("name"), font.name);
    font.size = node.Number(QStringLiteral("size"), font.size);
    font.bold = node.Bool(QStringLiteral("bold"), font.bold);
    font.italic = node.Bool(QStringLiteral("italic"), font.italic);
    font.underline = node.Bool(QStringLiteral("underline"), font.underline);
    if (node.Has(QStringLiteral("color")))
      font.color = parseColor(node.Value(QStringLiteral("color")), node.Path());
    node.CheckAllUsed();
    return font;
  }

  TppDBPipeline& pipeline(const Node& node, const QString& name) {
    TppDBPipeline* found = root_.FindPipeline(name);
    // Pipelines must be listed in the root's 'pipelines'; a name that was never declared fails
    // with the node's path.
    if (!found) fail(node.Path(), QStringLiteral("pipeline '%1' não declarado em 'pipelines'").arg(name));
    return *found;
  }

  template <class Event>
  void bindEvent(TppReport& report, Node& node, const QString& key, Event& event) {
    const QString handler = node.String(key);
    // A missing or empty handler name binds nothing.
    if (!handler.isEmpty()) report.DeclareHandler(handler, event);
  }

  TppReport& root_;
  FontSpec defaultFont_;
  std::vector<std::function<void()>> fixups_;
};

}  // namespace

void LoadLayoutFromJson(TppReport& report, const QByteArray& json, const QString& sourceName) {
  // The source name prefixes every wrapped error; without one it is "layout".
  const QString source = sourceName.isEmpty() ? QStringLiteral("layout") : sourceName;
  const auto rethrow = [&source](const std::exception& e) {
    throw std::runtime_error(
        QStringLiteral("Layout '%1': %2").arg(source, QString::fromUtf8(e.what())).toStdString());
  };
  try {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
      fail({}, QStringLiteral("JSON inválido na posição %1: %2").arg(error.offset).arg(error.errorString()));
    if (!document.isObject()) fail({}, QStringLiteral("o layout deve ser um objeto JSON"));
    // The root node's path is "report", so error paths read like "report.bands[0].elements[2]".
    Loader(report).LoadRoot(Node(document.object(), QStringLiteral("report")));
  } catch (const LayoutError& e) {
    rethrow(e);
  } catch (const std::invalid_argument& e) {
    rethrow(e);
  }
}

void LoadLayout(TppReport& report, const QString& fileName) {
  QFile file(fileName);
  // Open failures are reported with the file name and Qt's error text, outside the layout prefix.
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Não foi possível abrir o layout '%1': %2")
                                 .arg(fileName, file.errorString())
                                 .toStdString());
  // The whole file is read at once and its name becomes the source name in error messages.
  LoadLayoutFromJson(report, file.readAll(), fileName);
}

}  // namespace report
