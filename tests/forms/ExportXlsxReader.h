#pragma once
// Reads back what the export services wrote: the entries of a zip file (stored or
// deflated, through zlib) and, of an xlsx workbook, the sheet names, the cells with
// their types, values and number formats, and the column widths.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>

namespace exporttest {

// The entries of a zip file by name; an unreadable or damaged file -> std::runtime_error.
QHash<QString, QByteArray> ReadZip(const QString& path);

struct Cell {
  QString type;    // "n" number (also dates), "s" shared text, "str", "inlineStr", "b"
  QString value;   // the number as written, or the text
  QString format;  // the number format; "General" when none
  double Number() const { return value.toDouble(); }
};

class Workbook {
 public:
  explicit Workbook(const QString& path);

  QStringList SheetNames() const { return sheetNames_; }
  // Cells by reference ("A1"); cells not written are absent.
  const std::map<QString, Cell>& Cells(int sheet) const { return cells_.at(sheet); }
  bool Has(int sheet, const QString& reference) const { return Cells(sheet).count(reference) > 0; }
  const Cell& At(int sheet, const QString& reference) const;  // std::out_of_range when absent
  // The width the file sets for a column (0-based), 0 when it sets none.
  double ColumnWidth(int sheet, int column) const;

 private:
  QStringList sheetNames_;
  std::map<int, std::map<QString, Cell>> cells_;
  std::map<int, std::map<int, double>> widths_;
};

}  // namespace exporttest
