/*
 * Keeps workbooks as sheets in memory and writes them with libxlsxwriter. XlsxSheet holds ragged
 * rows that grow on demand, with unwritten cells reading as Empty, and a width list padded with
 * the default. XlsxWorkbook::Write has files::OutputFile supply a scratch path and builds a
 * library workbook there. One SheetWriter then validates each sheet's name, sets its widths,
 * writes its non-empty cells and caches formats. Write commits only after the library has closed
 * the file without error, and errors raised in that step carry the library's standard-error lines.
 */
#include "forms/XlsxWorkbook.h"

#include "forms/ReplacingFile.h"
#include "forms/XlsxLibraryMessages.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Format.h"

#include <xlsxwriter.h>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace forms {

namespace {

// Dates before this day are not dates to a spreadsheet (its calendar starts in 1900).
constexpr sys::TDateTime kFirstSpreadsheetDay = 2;  // 1900-01-01

// Errors name the destination path the caller gave, never the scratch file.
[[noreturn]] void fail(const QString& path, const QString& reason) { RaiseWriteError(path, reason); }

// Turns the library's codes into Portuguese reasons; codes not listed keep their number and the
// library's own text.
QString libraryError(lxw_error error) {
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("não há memória suficiente");
    case LXW_ERROR_CREATING_XLSX_FILE:
      return QStringLiteral("não foi possível criar o arquivo");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return QStringLiteral("não foi possível usar os arquivos temporários (o disco pode estar cheio)");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
      return QStringLiteral("erro ao gravar o conteúdo compactado (o disco pode estar cheio)");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
      return QStringLiteral("o nome passa de 31 caracteres");
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
      return QStringLiteral("o nome tem um caractere não permitido");
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
      return QStringLiteral("o nome começa ou termina com apóstrofo");
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
      return QStringLiteral("o nome já é de outra planilha");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("o texto passa de 32767 caracteres");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return QStringLiteral("a linha ou a coluna passa do limite da planilha");
    default:
      return QStringLiteral("erro %1 da biblioteca de planilhas: %2")
          .arg(static_cast<int>(error))
          .arg(QString::fromUtf8(lxw_strerror(error)));
  }
}

// Closes (and so frees) a workbook that a failure left open; what it wrote is only in
// memory and goes with it.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// Holds references to the workbook and to the path, so it must not outlive Write's lambda; one
// writer serves all sheets, so its format cache is shared across them.
class SheetWriter {
 public:
  SheetWriter(lxw_workbook& workbook, const QString& path) : workbook_(workbook), path_(path) {}

  void Write(const XlsxSheet& sheet) {
    const QByteArray name = sheet.Name().toUtf8();
    // Checking the name first gives the specific reason, which a failed add would only show as a
    // null worksheet.
    if (const lxw_error error = workbook_validate_sheet_name(&workbook_, name.constData()))
      fail(path_,
           QStringLiteral("nome de planilha inválido '%1' (%2)").arg(sheet.Name(), libraryError(error)));
    lxw_worksheet* worksheet = workbook_add_worksheet(&workbook_, name.constData());
    if (!worksheet) fail(path_, QStringLiteral("não foi possível criar a planilha '%1'").arg(sheet.Name()));
    for (int column = 0; column < sheet.WidthCount(); ++column) {
      const double width = sheet.ColumnWidth(column);
      if (width != XlsxSheet::kDefaultWidth)
        check(worksheet_set_column(worksheet, column, column, width, nullptr), sheet, 0, column);
    }
    for (int row = 0; row < sheet.RowCount(); ++row) {
      for (int column = 0; column < sheet.ColumnCount(); ++column) {
        const XlsxCell& cell = sheet.Cell(row, column);
        // Cell returns Empty past the end of a short row, so ragged rows need no padding here.
        if (cell.kind != XlsxCell::Empty) check(writeCell(*worksheet, row, column, cell), sheet, row, column);
      }
    }
  }

 private:
  lxw_error writeCell(lxw_worksheet& worksheet, int row, int column, const XlsxCell& cell) {
    switch (cell.kind) {
      case XlsxCell::Number:
        return worksheet_write_number(&worksheet, row, column, cell.number, format(cell.format));
      case XlsxCell::DateTime: {
        // The serial is split into calendar parts, with milliseconds folded into the seconds: 30 s
        // and 500 ms become 30.5.
        const sys::DateParts date = sys::DecodeDate(cell.number);
        const sys::TimeParts time = sys::DecodeTime(cell.number);
        lxw_datetime value{date.year, date.month,  date.day,
                           time.hour, time.minute, time.second + time.msec / 1000.0};
        return worksheet_write_datetime(&worksheet, row, column, &value, format(cell.format));
      }
      case XlsxCell::Text: {
        const QByteArray text = cell.text.toUtf8();
        // Text cells get no number format.
        return worksheet_write_string(&worksheet, row, column, text.constData(), nullptr);
      }
      case XlsxCell::Empty:
        break;
    }
    return LXW_NO_ERROR;
  }

  // One format object per number format, shared by the cells that use it.
  lxw_format* format(const QString& numberFormat) {
    // An empty format gives no format object, which the library takes as General.
    if (numberFormat.isEmpty()) return nullptr;
    auto found = formats_.find(numberFormat);
    if (found != formats_.end()) return *found;
    lxw_format* created = workbook_add_format(&workbook_);
    if (!created) fail(path_, QStringLiteral("sem memória para os formatos"));
    format_set_num_format(created, numberFormat.toUtf8().constData());
    formats_.insert(numberFormat, created);
    return created;
  }

  void check(lxw_error error, const XlsxSheet& sheet, int row, int column) const {
    if (error == LXW_NO_ERROR) return;
    fail(path_, QStringLiteral("a célula da linha %1, coluna %2 da planilha '%3' não pôde ser gravada (%4)")
                    .arg(row + 1)
                    .arg(column + 1)
                    .arg(sheet.Name(), libraryError(error)));
  }

  lxw_workbook& workbook_;
  const QString& path_;
  QHash<QString, lxw_format*> formats_;
};

}  // namespace

QString DefaultSheetName(int index) { return QStringLiteral("Sheet%1").arg(index + 1); }

void XlsxSheet::Clear() {
  rows_.clear();
  widths_.clear();
}

XlsxCell& XlsxSheet::at(int row, int column) {
  // Writing grows the sheet: at(2, 3) on an empty sheet makes three rows, the third with four
  // cells, and leaves rows 0 and 1 as empty vectors that read as Empty.
  if (row < 0 || column < 0) throw std::out_of_range("célula fora da planilha");
  if (row >= RowCount()) rows_.resize(row + 1);
  std::vector<XlsxCell>& cells = rows_[row];
  if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
  return cells[column];
}

void XlsxSheet::SetNumber(int row, int column, double value, const QString& format) {
  at(row, column) = XlsxCell{XlsxCell::Number, value, {}, format};
}

void XlsxSheet::SetDateTime(int row, int column, sys::TDateTime value, const QString& format) {
  // A spreadsheet has no days before 1900 nor beyond year 9999: such a value is kept as
  // the text a date field shows, rather than as a wrong date.
  if (!std::isfinite(value) || value < kFirstSpreadsheetDay || value >= 2958466) {
    SetText(row, column, std::isfinite(value) ? sys::DateTimeToStr(value) : QString());
    return;
  }
  at(row, column) = XlsxCell{XlsxCell::DateTime, value, {}, format};
}

void XlsxSheet::SetText(int row, int column, const QString& text) {
  at(row, column) = XlsxCell{XlsxCell::Text, 0, text, {}};
}

const XlsxCell& XlsxSheet::Cell(int row, int column) const {
  // A shared static empty cell answers every position outside what was written.
  static const XlsxCell empty;
  if (row < 0 || row >= RowCount() || column < 0 || column >= static_cast<int>(rows_[row].size()))
    return empty;
  return rows_[row][column];
}

int XlsxSheet::ColumnCount() const {
  size_t count = 0;
  // The count is the length of the longest row, worked out afresh on each call.
  for (const std::vector<XlsxCell>& cells : rows_) count = std::max(count, cells.size());
  return static_cast<int>(count);
}

double XlsxSheet::ColumnWidth(int column) const {
  return column >= 0 && column < WidthCount() ? widths_[column] : kDefaultWidth;
}

void XlsxSheet::SetColumnWidth(int column, double width) {
  if (column < 0) throw std::out_of_range("coluna fora da planilha");
  // Columns skipped over are filled with the default width.
  if (column >= WidthCount()) widths_.resize(column + 1, kDefaultWidth);
  widths_[column] = width;
}

XlsxWorkbook::XlsxWorkbook() { sheets_.emplace_back(DefaultSheetName(0)); }

XlsxSheet& XlsxWorkbook::Sheet(int index) { return sheets_.at(index); }

const XlsxSheet& XlsxWorkbook::Sheet(int index) const { return sheets_.at(index); }

XlsxSheet& XlsxWorkbook::AddSheet() {
  // The name comes from the count before appending: with one sheet the new one is "Sheet2". A
  // later AddSheet may reallocate the vector, so the returned reference holds only until then.
  sheets_.emplace_back(DefaultSheetName(SheetCount()));
  return sheets_.back();
}

void XlsxWorkbook::Write(const QString& path) const {
  files::OutputFile file(path);
  file.WriteFrom([&](const QString& scratch) {
    // Created inside the scratch step, so the capture covers only the library's work on this file.
    XlsxLibraryMessages messages;
    const QByteArray name = QFile::encodeName(scratch);
    lxw_workbook_options options{};
    options.use_zip64 = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(name.constData(), &options));
    if (!workbook) fail(path, messages.With(QStringLiteral("não foi possível criar a pasta de trabalho")));
    SheetWriter writer(*workbook, path);
    try {
      for (const XlsxSheet& sheet : sheets_) writer.Write(sheet);
    } catch (const EExportError& error) {
      // The partial workbook is closed before the lines are taken, so anything that close prints
      // joins the message.
      workbook.reset();
      throw EExportError(messages.With(QString::fromUtf8(error.what())));
    }
    // Ownership is released before workbook_close, which both writes and frees the workbook, so
    // the deleter never closes it twice.
    if (const lxw_error error = workbook_close(workbook.release()))
      fail(path, messages.With(libraryError(error)));
  });
  // Reached only when the scratch step returned without throwing.
  file.Commit();
}

}  // namespace forms
