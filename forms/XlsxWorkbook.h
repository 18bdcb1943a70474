#pragma once
// The workbook a print form keeps between exports: sheets of typed cells (numbers and
// dates with their number formats, texts) and column widths, held in memory and written
// as a whole to an xlsx file. A cell never written is empty in the file.
//
// A new workbook has one sheet, named as the writing library names its first sheet;
// sheets added later get the library's default name of their position.
#include "platform/sys/DateTime.h"

#include <QString>
#include <vector>

namespace forms {

struct XlsxCell {
  enum Kind { Empty, Number, DateTime, Text };
  Kind kind = Empty;
  double number = 0;  // Number; DateTime as days since 1899-12-30
  QString text;       // Text
  QString format;     // the number format of Number and DateTime; "" = General
};

class XlsxSheet {
 public:
  explicit XlsxSheet(QString name) : name_(std::move(name)) {}

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }

  // Cells and widths go; the name stays.
  void Clear();
  void SetNumber(int row, int column, double value, const QString& format = {});
  void SetDateTime(int row, int column, sys::TDateTime value, const QString& format);
  void SetText(int row, int column, const QString& text);
  const XlsxCell& Cell(int row, int column) const;  // Empty outside what was written
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int ColumnCount() const;

  // Widths in characters of the default font; a column never set has the default.
  static constexpr double kDefaultWidth = 8.43;
  double ColumnWidth(int column) const;
  void SetColumnWidth(int column, double width);
  int WidthCount() const { return static_cast<int>(widths_.size()); }

 private:
  XlsxCell& at(int row, int column);

  QString name_;
  std::vector<std::vector<XlsxCell>> rows_;
  std::vector<double> widths_;  // kDefaultWidth where unset
};

class XlsxWorkbook {
 public:
  XlsxWorkbook();

  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  XlsxSheet& Sheet(int index);  // std::out_of_range outside 0..SheetCount()-1
  const XlsxSheet& Sheet(int index) const;
  // Appends an empty sheet with the default name of its position.
  XlsxSheet& AddSheet();

  // The file the workbook was last named after; Write does not change it.
  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) { fileName_ = fileName; }

  // Writes every sheet to `path` through a temporary file beside it, replacing the
  // previous file only once the new one is complete. Failure -> EExportError naming
  // `path`; the previous file is then untouched and nothing else is left behind.
  void Write(const QString& path) const;

 private:
  std::vector<XlsxSheet> sheets_;
  QString fileName_;
};

// The writing library's name of the sheet at a position (0-based): "Sheet1", ...
QString DefaultSheetName(int index);

}  // namespace forms
