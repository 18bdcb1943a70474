/*
 * Reads an .xlsx workbook back for tests by extracting its XML parts with the unzip command and
 * scanning them with QXmlStreamReader. The constructor does all of the parsing: it reads the
 * styles, the shared strings, the workbook's relationships and its sheet list, then each sheet's
 * cells. It stores every cell in a per-sheet map keyed by zero-based (row, column), with its style
 * already resolved to a number format, a bold flag and a top-border flag. Malformed or unexpected
 * input throws during construction, and the accessors after it only read the stored maps.
 */
#include "tests/reports/income_statement/WorkbookReader.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <stdexcept>
#include <vector>

namespace income_statement::testing {

namespace {

// An optional member missing reads as empty (unzip says 11: no such member).
QByteArray Part(const QString& path, const QString& member, bool optional = false) {
  QProcess unzip;
  // `unzip -p` writes the member's bytes to standard output, so the part never touches disk.
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
  // A process that times out after 30 s or crashes counts as not finished and throws below,
  // optional or not.
  const bool finished = unzip.waitForFinished(30000) && unzip.exitStatus() == QProcess::NormalExit;
  // Only exit code 11 on an optional member is forgiven; every other nonzero code throws with
  // unzip's stderr in the message.
  if (finished && optional && unzip.exitCode() == 11) return {};
  if (!finished || unzip.exitCode() != 0)
    throw std::runtime_error(QStringLiteral("unzip -p %1 %2 falhou: %3")
                                 .arg(path, member, QString::fromLocal8Bit(unzip.readAllStandardError()))
                                 .toStdString());
  return unzip.readAllStandardOutput();
}

// Every element named `name`, with its attributes and the text of its <t> or <v> children,
// in document order; `within` limits the search to the children of that element.
struct Element {
  QXmlStreamAttributes attributes;
  QString text;       // concatenated <t> texts (shared strings)
  QString value;      // the <v> child (cells)
  QString formula;    // the <f> child (cells)
  bool bold = false;  // a <b/> child (fonts)
  bool top = false;   // a <top style=...> child (borders)
};

// Collects matching elements in one forward pass. `child` holds the name of the latest start tag
// and is cleared by any end tag, so text is credited only while directly inside <t>, <v> or <f>.
std::vector<Element> Elements(const QByteArray& xml, const QString& name, const QString& within = {}) {
  std::vector<Element> found;
  if (xml.isEmpty()) return found;  // an optional part the file does not have
  QXmlStreamReader reader(xml);
  // With no `within`, matching is on from the start. Otherwise it turns on at the `within` start
  // tag and off at its end tag.
  bool inside = within.isEmpty();
  Element* current = nullptr;
  QString child;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const QString element = reader.name().toString();
      // Tags that do not match `name` go to the branch below, so inside a <font> the <b> child
      // sets bold on it.
      if (element == within) inside = true;
      if (inside && element == name) {
        found.push_back({reader.attributes(), {}, {}, {}, false, false});
        current = &found.back();
      } else if (current) {
        child = element;
        if (element == QLatin1String("b")) current->bold = true;
        if (element == QLatin1String("top") && reader.attributes().hasAttribute(QStringLiteral("style")))
          current->top = true;
      }
    } else if (reader.isCharacters() && current) {
      if (child == QLatin1String("t")) current->text += reader.text();
      if (child == QLatin1String("v")) current->value += reader.text();
      if (child == QLatin1String("f")) current->formula += reader.text();
    } else if (reader.isEndElement()) {
      const QString element = reader.name().toString();
      // Closing the matched element stops later siblings' <t>, <v> or <f> text from being appended
      // to it.
      if (element == name) current = nullptr;
      if (!within.isEmpty() && element == within) inside = false;
      child.clear();
    }
  }
  if (reader.hasError()) throw std::runtime_error("XML inválido: " + reader.errorString().toStdString());
  return found;
}

QString Attribute(const Element& element, const char* name) {
  return element.attributes.value(QString::fromLatin1(name)).toString();
}

// Turns an A1-style reference into zero-based (row, column). Letters are read as base 26 with A=1,
// for example "AA3" gives column 1*26+1=27 and row 3, so the result is {2, 26}.
std::pair<int, int> Position(const QString& reference) {
  int column = 0;
  int i = 0;
  for (; i < reference.size() && reference[i].isLetter(); ++i)
    column = column * 26 + (reference[i].unicode() - 'A' + 1);
  return {reference.mid(i).toInt() - 1, column - 1};
}

}  // namespace

XlsxReader::XlsxReader(const QString& path) {
  // Styles: cell format index -> number format, bold font, top border.
  const QByteArray styles = Part(path, QStringLiteral("xl/styles.xml"));
  // Only format 0 is preset. Any other numFmtId must be declared in styles.xml, or the `at` lookup
  // below throws.
  std::map<int, QString> numberFormats = {{0, QStringLiteral("General")}};
  for (const Element& e : Elements(styles, QStringLiteral("numFmt")))
    numberFormats[Attribute(e, "numFmtId").toInt()] = Attribute(e, "formatCode");
  const auto fonts = Elements(styles, QStringLiteral("font"), QStringLiteral("fonts"));
  const auto borders = Elements(styles, QStringLiteral("border"), QStringLiteral("borders"));
  // Limiting the search to cellXfs leaves out the cellStyleXfs entries, so a cell's `s` index
  // lines up with this vector.
  const auto formats = Elements(styles, QStringLiteral("xf"), QStringLiteral("cellXfs"));

  std::vector<QString> strings;
  for (const Element& e :
       Elements(Part(path, QStringLiteral("xl/sharedStrings.xml"), true), QStringLiteral("si")))
    strings.push_back(e.text);

  std::map<QString, QString> targets;  // relationship id -> part
  for (const Element& e :
       Elements(Part(path, QStringLiteral("xl/_rels/workbook.xml.rels")), QStringLiteral("Relationship")))
    targets[Attribute(e, "Id")] = QStringLiteral("xl/") + Attribute(e, "Target");

  for (const Element& sheet :
       Elements(Part(path, QStringLiteral("xl/workbook.xml")), QStringLiteral("sheet"))) {
    const QString name = Attribute(sheet, "name");
    sheetNames_ << name;
    auto& cells = sheets_[name];
    const QString part = targets.at(sheet.attributes.value(QStringLiteral("r:id")).toString());
    for (const Element& c : Elements(Part(path, part), QStringLiteral("c"))) {
      XlsxCell cell;
      const QString type = Attribute(c, "t");
      if (type == QLatin1String("s")) {
        cell.type = XlsxCell::Type::Text;
        // A shared-string cell's <v> is an index into the <si> list. For example, a value of 2
        // takes the third string.
        cell.text = strings.at(c.value.toInt());
      } else if (type == QLatin1String("inlineStr")) {
        cell.type = XlsxCell::Type::Text;
        cell.text = c.text;
      } else if (type == QLatin1String("b")) {
        cell.type = XlsxCell::Type::Boolean;
        cell.number = c.value.toDouble();
      } else if (!type.isEmpty() && type != QLatin1String("n")) {
        throw std::runtime_error("tipo de célula inesperado: " + type.toStdString());
      } else if (!c.value.isEmpty()) {
        cell.type = XlsxCell::Type::Number;
        cell.number = c.value.toDouble();
      }
      cell.formula = c.formula;
      const QString style = Attribute(c, "s");
      // A cell without an `s` attribute uses format 0.
      const Element& xf = formats.at(style.isEmpty() ? 0 : style.toInt());
      cell.format = numberFormats.at(Attribute(xf, "numFmtId").toInt());
      cell.bold = fonts.at(Attribute(xf, "fontId").toInt()).bold;
      cell.ruleAbove = borders.at(Attribute(xf, "borderId").toInt()).top;
      // A later cell with the same reference replaces the earlier one.
      cells[Position(Attribute(c, "r"))] = cell;
    }
  }
}

// `at` throws std::out_of_range for a sheet name the workbook does not have.
const std::map<std::pair<int, int>, XlsxCell>& XlsxReader::Cells(const QString& sheet) const {
  return sheets_.at(sheet);
}

XlsxCell XlsxReader::Cell(const QString& sheet, int row, int column) const {
  const auto& cells = Cells(sheet);
  const auto found = cells.find({row, column});
  // A position with no stored cell yields a default-constructed XlsxCell instead of throwing.
  return found == cells.end() ? XlsxCell{} : found->second;
}

int XlsxReader::RowOf(const QString& sheet, const QString& text) const {
  for (const auto& [position, cell] : Cells(sheet))
    if (position.second == 0 && cell.type == XlsxCell::Type::Text && cell.text == text) return position.first;
  return -1;
}

int XlsxReader::LastRow(const QString& sheet) const {
  int last = -1;
  // On a sheet with no cells the result stays -1.
  for (const auto& [position, cell] : Cells(sheet)) last = std::max(last, position.first);
  return last;
}

// Joins `columns` cells of the row with '|'. Numbers keep 10 significant digits and blanks are
// empty, so a row of 1234.5, a gap and "x" reads "1234.5||x".
QString XlsxReader::RowText(const QString& sheet, int row, int columns) const {
  QStringList texts;
  for (int c = 0; c < columns; ++c) {
    const XlsxCell cell = Cell(sheet, row, c);
    switch (cell.type) {
      case XlsxCell::Type::Blank:
        texts << QString();
        break;
      case XlsxCell::Type::Number:
        texts << QString::number(cell.number, 'g', 10);
        break;
      case XlsxCell::Type::Text:
        texts << cell.text;
        break;
      case XlsxCell::Type::Boolean:
        texts << (cell.number != 0 ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    }
  }
  return texts.join(QLatin1Char('|'));
}

}  // namespace income_statement::testing
