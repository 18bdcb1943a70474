#pragma once
// Reads an xlsx file back for the tests: the sheet names in order and every cell of a sheet
// with its type, value, number format, boldness and rule above, from the file's XML parts
// (taken out with `unzip -p`). Only what the module's writers produce is understood.
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace income_statement::testing {

struct XlsxCell {
  enum class Type { Blank, Number, Text, Boolean };
  Type type = Type::Blank;
  double number = 0;  // Number and Boolean (1 or 0)
  QString text;       // Text (shared or inline)
  QString formula;    // a formula's text, without "="; its value is in number
  QString format;     // the number format code; "General" when none
  bool bold = false;
  bool ruleAbove = false;  // a top border
};

class XlsxReader {
 public:
  // Raises std::runtime_error when the file cannot be read.
  explicit XlsxReader(const QString& path);

  QStringList SheetNames() const { return sheetNames_; }
  // Raises std::out_of_range for an unknown sheet.
  const std::map<std::pair<int, int>, XlsxCell>& Cells(const QString& sheet) const;
  // The cell at a 0-based row and column; a blank cell when nothing is written there.
  XlsxCell Cell(const QString& sheet, int row, int column) const;
  // The first row whose first column holds this text; -1 when none does.
  int RowOf(const QString& sheet, const QString& text) const;
  int LastRow(const QString& sheet) const;
  // A row as text: cells of columns 0..columns-1 joined with '|'; numbers with up to ten
  // significant digits, booleans as true/false, blanks as nothing.
  QString RowText(const QString& sheet, int row, int columns) const;

 private:
  QStringList sheetNames_;
  std::map<QString, std::map<std::pair<int, int>, XlsxCell>> sheets_;
};

}  // namespace income_statement::testing
