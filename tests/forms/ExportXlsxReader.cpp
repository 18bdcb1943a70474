/*
 * Reads a zip archive by locating its end-of-central-directory record, walking the central
 * directory entry by entry, and inflating each entry with zlib unless it is stored. A Workbook is
 * built from the xlsx parts in a fixed order: shared strings first, then styles, then workbook.xml
 * for the sheet names, and last each sheet file. Cells refer back to the strings by index and to
 * the styles through the cellXfs list, so both tables must exist before any sheet is read. At and
 * ColumnWidth only look up what the constructor stored.
 */
#include "tests/forms/ExportXlsxReader.h"

#include <zlib.h>
#include <QFile>
#include <QXmlStreamReader>
#include <QtEndian>
#include <stdexcept>

namespace exporttest {

namespace {

// Reads a little-endian value at a byte offset and throws when its bytes would run past the data.
// For example, at = size - 3 fails for a 4-byte read; u16 below applies the same check to 2 bytes.
quint32 u32(const QByteArray& data, qsizetype at) {
  if (at < 0 || at + 4 > data.size()) throw std::runtime_error("zip: registro fora do arquivo");
  return qFromLittleEndian<quint32>(data.constData() + at);
}
quint16 u16(const QByteArray& data, qsizetype at) {
  if (at < 0 || at + 2 > data.size()) throw std::runtime_error("zip: registro fora do arquivo");
  return qFromLittleEndian<quint16>(data.constData() + at);
}

// Negative window bits make zlib read raw deflate data with no zlib header, which is the form zip
// uses for deflated entries. The output buffer is sized to the declared uncompressed size. One
// Z_FINISH call must end the stream and produce exactly that many bytes, or the entry counts as
// damaged.
QByteArray inflateRaw(const QByteArray& compressed, quint32 size) {
  QByteArray out(static_cast<qsizetype>(size), '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::runtime_error("zip: zlib não iniciou");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = size;
  const int result = inflate(&stream, Z_FINISH);
  // The stream is ended before the result check, so the zlib state is freed on the throwing path
  // as well.
  inflateEnd(&stream);
  if (result != Z_STREAM_END || stream.total_out != size) throw std::runtime_error("zip: entrada danificada");
  return out;
}

// Maps a built-in number format id to its code. An id missing from the table becomes a
// placeholder, for example 7 gives "builtin-7".
QString builtInFormat(int id) {
  static const QHash<int, QString> formats{
      {0, "General"}, {1, "0"},       {2, "0.00"},      {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"},
      {10, "0.00%"},  {14, "m/d/yy"}, {15, "d-mmm-yy"}, {20, "h:mm"}, {21, "h:mm:ss"}, {22, "m/d/yy h:mm"},
      {49, "@"}};
  return formats.value(id, QStringLiteral("builtin-%1").arg(id));
}

}  // namespace

QHash<QString, QByteArray> ReadZip(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("zip: arquivo não abre");
  const QByteArray data = file.readAll();
  // The end record starts with PK\5\6 and is taken from its last occurrence. Its offset 10 holds
  // the total entry count, and offset 16 holds where the central directory starts.
  const qsizetype end = data.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0) throw std::runtime_error("zip: sem diretório central");
  const int entries = u16(data, end + 10);
  qsizetype at = u32(data, end + 16);
  QHash<QString, QByteArray> result;
  for (int i = 0; i < entries; ++i) {
    // Each central directory header starts with this signature. Its fields sit at fixed offsets:
    // the method at 10, the sizes at 20 and 24, the name, extra and comment lengths at 28, 30 and
    // 32, the local header offset at 42, and the name at 46.
    if (u32(data, at) != 0x02014b50) throw std::runtime_error("zip: diretório central danificado");
    const int method = u16(data, at + 10);
    const quint32 compressedSize = u32(data, at + 20);
    const quint32 size = u32(data, at + 24);
    const int nameLength = u16(data, at + 28);
    const int extraLength = u16(data, at + 30);
    const int commentLength = u16(data, at + 32);
    const quint32 local = u32(data, at + 42);
    const QString name = QString::fromUtf8(data.mid(at + 46, nameLength));
    // The data follows the local header's 30 fixed bytes plus that header's own name and extra
    // lengths, which can differ from the central directory's. For example, local = 0, a name of 19
    // bytes and no extra field give content = 49.
    const qsizetype content = local + 30 + u16(data, local + 26) + u16(data, local + 28);
    const QByteArray stored = data.mid(content, compressedSize);
    // Method 0 is copied as stored, and every other method is inflated as deflate. A repeated name
    // replaces the earlier entry.
    result.insert(name, method == 0 ? stored : inflateRaw(stored, size));
    at += 46 + nameLength + extraLength + commentLength;
  }
  return result;
}

Workbook::Workbook(const QString& path) {
  const QHash<QString, QByteArray> entries = ReadZip(path);
  QStringList strings;
  {
    // Each si element opens a new string, and every t inside it is appended. A string split into
    // several runs therefore becomes one entry, whose index is what cells of type "s" hold.
    QXmlStreamReader xml(entries.value(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings << QString();
      if (xml.isStartElement() && xml.name() == QLatin1String("t")) strings.last() += xml.readElementText();
    }
  }
  QHash<int, QString> numberFormats;
  QList<int> cellFormats;
  {
    QXmlStreamReader xml(entries.value(QStringLiteral("xl/styles.xml")));
    // Only xf elements inside cellXfs are collected, so a cell's s attribute indexes cellFormats
    // directly. xf elements elsewhere, such as in cellStyleXfs, would shift those indices.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
        numberFormats.insert(xml.attributes().value("numFmtId").toInt(),
                             xml.attributes().value("formatCode").toString());
      } else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) {
        inCellXfs = true;
      } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
        inCellXfs = false;
      } else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
        cellFormats << xml.attributes().value("numFmtId").toInt();
      }
    }
  }
  {
    QXmlStreamReader xml(entries.value(QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
        sheetNames_ << xml.attributes().value("name").toString();
    }
  }
  for (int sheet = 0; sheet < sheetNames_.size(); ++sheet) {
    // Using operator[] creates the map for every named sheet, so Cells works even for a sheet with
    // no cells. Sheet index i is read from sheet(i+1).xml, following the order of the sheet
    // elements.
    std::map<QString, Cell>& cells = cells_[sheet];
    QXmlStreamReader xml(entries.value(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
    QString reference;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      // min and max are 1-based and inclusive, and widths are stored 0-based. For example, min=2,
      // max=3, width=12 sets columns 1 and 2 to 12.
      if (xml.name() == QLatin1String("col")) {
        const int first = xml.attributes().value("min").toInt();
        const int last = xml.attributes().value("max").toInt();
        for (int column = first; column <= last; ++column)
          widths_[sheet][column - 1] = xml.attributes().value("width").toDouble();
      } else if (xml.name() == QLatin1String("c")) {
        // The reference is kept so that the following v or t element is attached to this cell.
        reference = xml.attributes().value("r").toString();
        Cell& cell = cells[reference];
        // A cell without a t attribute is a number, "n".
        cell.type = xml.attributes().hasAttribute("t") ? xml.attributes().value("t").toString() : "n";
        const int style = xml.attributes().value("s").toInt();
        // A missing s reads as 0, and a style beyond the cellXfs list falls back to format id 0. A
        // custom numFmt with the same id wins over the built-in table.
        const int id = style < cellFormats.size() ? cellFormats[style] : 0;
        cell.format = numberFormats.contains(id) ? numberFormats.value(id) : builtInFormat(id);
      } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
        Cell& cell = cells[reference];
        const QString text = xml.readElementText();
        // For shared strings, the element text is an index into strings, and an index out of range
        // yields an empty string. For all other types the text is kept as written.
        cell.value = cell.type == QLatin1String("s") ? strings.value(text.toInt()) : text;
      }
    }
  }
}

// Cells uses map::at, so an unknown sheet throws std::out_of_range before the reference is looked
// up.
const Cell& Workbook::At(int sheet, const QString& reference) const {
  const auto& cells = Cells(sheet);
  const auto found = cells.find(reference);
  if (found == cells.end())
    throw std::out_of_range(QStringLiteral("célula %1 ausente").arg(reference).toStdString());
  return found->second;
}

// Either a sheet or a column with no width in the file gives 0.
double Workbook::ColumnWidth(int sheet, int column) const {
  const auto found = widths_.find(sheet);
  if (found == widths_.end()) return 0;
  const auto width = found->second.find(column);
  return width == found->second.end() ? 0 : width->second;
}

}  // namespace exporttest
