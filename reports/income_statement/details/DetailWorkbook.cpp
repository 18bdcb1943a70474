// The documents of a run as a workbook: a sheet per section, each line a block (its caption
// with the figure the page prints, the column headings, the documents, the total of their
// amounts as a formula and the difference to the figure). The library writes each row as it
// comes (its constant-memory mode), so a large run never sits in memory; a section longer
// than a sheet goes on in "Vendas (2)".
#include "forms/XlsxLibraryMessages.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"
#include "reports/income_statement/StatementFormats.h"
#include "reports/income_statement/StatementWorkbook.h"
#include "reports/income_statement/details/DetailDocuments.h"
#include "reports/income_statement/details/DetailOutputs.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <memory>

namespace income_statement::details {

namespace {

// Carries a libxlsxwriter error out of the sink. WriteDetailsWorkbook catches it and turns it into
// an EWorkbookError.
struct Refused {
  lxw_error error;
};

// Every write below goes through check, so the first error the library reports stops the whole
// workbook.
void check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw Refused{error};
}

// A sheet holds 1,048,576 rows; a line's block needs its total and difference below.
constexpr lxw_row_t kLastDocumentRow = 1048576 - 4;

// Turns a zero-based column into spreadsheet letters in bijective base 26. Column 0 gives c=1 and
// "A", column 25 gives "Z", and column 26 gives c=27: (26)%26=0 is 'A', then c=1 prepends another
// 'A', giving "AA".
QString columnLetters(int column) {
  QString letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
  return letters;
}

// An absolute reference that includes the sheet, with apostrophes doubled inside the quotes. Row 4
// and column 10 of "Vendas (2)" give "'Vendas (2)'!$K$5", because rows are zero-based here and
// one-based in formulas.
QString cellName(const QString& sheet, lxw_row_t row, int column) {
  QString quoted = sheet;
  quoted.replace(QLatin1Char('\''), QLatin1String("''"));
  return QStringLiteral("'%1'!$%2$%3").arg(quoted, columnLetters(column)).arg(row + 1);
}

// Receives BeginLine, then one Document call per document, then EndLine, for each line in turn. In
// constant-memory mode the library writes a row once the writing moves past it. For that reason
// row_ only ever grows within a sheet, and every block is written strictly top to bottom.
class WorkbookSink final : public DocumentSink {
 public:
  explicit WorkbookSink(lxw_workbook* book) : book_(book) {
    // Every format uses the statement's font at size 9. Only the number format and the bold
    // differ, apart from the title, which is raised to size 12.
    const auto make = [&](const char* numberFormat, bool bold) {
      lxw_format* format = workbook_add_format(book_);
      format_set_font_name(format, kStatementFont);
      format_set_font_size(format, 9);
      if (numberFormat) format_set_num_format(format, numberFormat);
      if (bold) format_set_bold(format);
      return format;
    };
    title_ = make(nullptr, true);
    format_set_font_size(title_, 12);
    heading_ = make(nullptr, true);
    format_set_bottom(heading_, LXW_BORDER_THIN);
    text_ = make(nullptr, false);
    caption_ = make(nullptr, true);
    money_ = make(kValueFormat, false);
    moneyBold_ = make(kValueFormat, true);
    weight_ = make(kWeightFormat, false);
    quantity_ = make(kQuantityFractionFormat, false);
    ratio_ = make("0.000000", false);
    date_ = make("dd/mm/yyyy", false);
  }

  void BeginLine(const DetailLine& line) override {
    // A new sheet starts on the first line and on every change of section. That sheet's column
    // widths come from the line that opens it.
    if (!sheet_ || line.kind->section != section_) startSheet(line.kind->section, 1, line);
    line_ = &line;
    // The amount column comes right after the fields: the 10 sale fields put it at column 10,
    // letter K.
    amountColumn_ = static_cast<int>(line.kind->fields.size());
    // row_ is 1 straight after the sheet title, so a block that opens a sheet gets no blank row
    // above it.
    if (row_ > 1) ++row_;  // a blank row between blocks
    // The caption row, the headings and the block's first rows must fit below kLastDocumentRow;
    // otherwise the block starts on the next part of the section.
    if (row_ + 4 > kLastDocumentRow) startSheet(section_, sheetPart_ + 1, line);
    text(row_, 0, line.caption, caption_);
    text(row_, amountColumn_ - 1, QStringLiteral("Valor no demonstrativo"), caption_);
    check(worksheet_write_number(sheet_, row_, amountColumn_, line.figure, moneyBold_));
    // Kept for the difference formula that EndLine writes.
    figureCell_ = cellName(sheetName_, row_, amountColumn_);
    ++row_;
    headings();
    ranges_.clear();
    // The first document row of this line's amount range on this sheet.
    rangeStart_ = row_;
  }

  void Document(const std::vector<db::Value>& fields, double amount) override {
    // Past the last row a document row may use, the current range is closed so the total can still
    // reach it. The line then continues on a new part of the section under a "(continuação)"
    // caption and repeated headings.
    if (row_ > kLastDocumentRow) {
      closeRange();
      startSheet(section_, sheetPart_ + 1, *line_);
      text(row_, 0, line_->caption + QStringLiteral(" (continuação)"), caption_);
      ++row_;
      headings();
      rangeStart_ = row_;
    }
    for (size_t f = 0; f < fields.size(); ++f)
      cell(row_, static_cast<int>(f), fields[f], line_->kind->fields[f].kind);
    check(worksheet_write_number(sheet_, row_, amountColumn_, amount, money_));
    ++row_;
  }

  void EndLine(double total, qint64) override {
    // Closes this sheet's range so that ranges_ covers every sheet the line reached.
    closeRange();
    QStringList sums;
    for (const QString& range : ranges_) sums << range;
    const QString sum =
        sums.isEmpty() ? QStringLiteral("=0") : QStringLiteral("=SUM(%1)").arg(sums.join(QLatin1Char(',')));
    text(row_, amountColumn_ - 1, QStringLiteral("Total dos documentos"), caption_);
    // The formula is stored with the total as its cached value, so a reader that does not
    // recalculate still shows the sum.
    formula(row_, amountColumn_, sum, total);
    const QString totalCell = cellName(sheetName_, row_, amountColumn_);
    ++row_;
    text(row_, amountColumn_ - 1, QStringLiteral("Diferença"), caption_);
    // The printed figure minus the documents' total: a figure of 1000 with a total of 990 shows
    // 10.
    formula(row_, amountColumn_, QStringLiteral("=%1-%2").arg(figureCell_, totalCell), line_->figure - total);
    ++row_;
  }

 private:
  void startSheet(Section section, int part, const DetailLine& line) {
    section_ = section;
    sheetPart_ = part;
    sheetName_ = QString::fromUtf8(SectionTitle(section));
    // The first part takes the bare title and later parts get " (n)". Sheet names must be unique
    // within a workbook, so each part number is used once per section.
    if (part > 1) sheetName_ += QStringLiteral(" (%1)").arg(part);
    const QByteArray name = sheetName_.toUtf8();
    sheet_ = workbook_add_worksheet(book_, name.constData());
    if (!sheet_) throw Refused{LXW_ERROR_MEMORY_MALLOC_FAILED};
    const std::vector<DocumentField>& fields = line.kind->fields;
    for (size_t f = 0; f < fields.size(); ++f) {
      const bool wide = fields[f].kind == FieldKind::Text;
      // Text columns are 28 wide and every other field is 12. The amount column is set to 16
      // below.
      check(worksheet_set_column(sheet_, lxw_col_t(f), lxw_col_t(f), wide ? 28 : 12, nullptr));
    }
    check(worksheet_set_column(sheet_, lxw_col_t(fields.size()), lxw_col_t(fields.size()), 16, nullptr));
    text(0, 0, QStringLiteral("Documentos do Demonstrativo do Resultado do Exercício: %1").arg(sheetName_),
         title_);
    // Row 0 holds the title; the first block starts at row 1.
    row_ = 1;
  }

  void headings() {
    const std::vector<DocumentField>& fields = line_->kind->fields;
    for (size_t f = 0; f < fields.size(); ++f)
      text(row_, static_cast<int>(f), QString::fromUtf8(fields[f].caption), heading_);
    text(row_, amountColumn_, QStringLiteral("Valor"), heading_);
    ++row_;
  }

  void closeRange() {
    // Records a range only if at least one document was written since rangeStart_. Its end is
    // row_, which is the one-based number of the last document row.
    if (row_ > rangeStart_) {
      ranges_ << cellName(sheetName_, rangeStart_, amountColumn_) + QLatin1Char(':') +
                     QStringLiteral("$%1$%2").arg(columnLetters(amountColumn_)).arg(row_);
    }
    rangeStart_ = row_;
  }

  void text(lxw_row_t row, int column, const QString& value, lxw_format* format) {
    // The UTF-8 bytes live until the call returns, which covers the pointer the library is given.
    const QByteArray utf8 = value.toUtf8();
    check(worksheet_write_string(sheet_, row, lxw_col_t(column), utf8.constData(), format));
  }

  void formula(lxw_row_t row, int column, const QString& formula, double value) {
    const QByteArray utf8 = formula.toUtf8();
    check(worksheet_write_formula_num(sheet_, row, lxw_col_t(column), utf8.constData(), moneyBold_, value));
  }

  void cell(lxw_row_t row, int column, const db::Value& value, FieldKind kind) {
    // Strings are written as text and doubles with their kind's format. A null value writes
    // nothing, leaving the cell blank.
    if (const QString* s = std::get_if<QString>(&value)) return text(row, column, *s, text_);
    const double* number = std::get_if<double>(&value);
    if (!number) return;
    lxw_format* format = nullptr;
    switch (kind) {
      case FieldKind::Date:
        format = date_;
        break;
      case FieldKind::Money:
        format = money_;
        break;
      case FieldKind::Weight:
        format = weight_;
        break;
      case FieldKind::Quantity:
        format = quantity_;
        break;
      case FieldKind::Ratio:
        format = ratio_;
        break;
      case FieldKind::Code:
      case FieldKind::Text:
        format = text_;
        break;
    }
    check(worksheet_write_number(sheet_, row, lxw_col_t(column), *number, format));
  }

  lxw_workbook* book_;
  lxw_worksheet* sheet_ = nullptr;
  QString sheetName_;
  Section section_ = Section::EstoqueInicial;
  int sheetPart_ = 1;
  lxw_row_t row_ = 0;
  const DetailLine* line_ = nullptr;
  int amountColumn_ = 0;
  QString figureCell_;
  QStringList ranges_;  // the amounts of the current line, sheet by sheet
  lxw_row_t rangeStart_ = 0;
  lxw_format *title_, *heading_, *text_, *caption_, *money_, *moneyBold_, *weight_, *quantity_, *ratio_,
      *date_;
};

// Frees a workbook left unclosed by an error (closing writes the file, thrown away then).
struct BookCloser {
  // While `book` is set, destruction closes the workbook, which also writes the scratch file after
  // an error.
  lxw_workbook* book;
  ~BookCloser() {
    if (book) workbook_close(book);
  }
};

[[noreturn]] void fail(const QString& path, const QString& why) {
  throw EWorkbookError(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(path, why));
}

}  // namespace

// The workbook is written to the scratch path that WriteFrom passes in. EOutputError from the file
// and Refused from the sink both leave here as EWorkbookError, with the target path in the
// message.
void WriteDetailsWorkbook(files::OutputFile& file, const StatementQueries& run,
                          const std::vector<DetailLine>& lines, const DetailLine* only) {
  const QString& path = file.Target();
  try {
    file.WriteFrom([&](const QString& scratch) {
      forms::XlsxLibraryMessages messages;
      const QByteArray name = QFile::encodeName(scratch);
      // Constant-memory mode keeps its per-sheet temporary files in the system's temporary
      // directory. The byte array outlives the workbook created from its pointer.
      const QByteArray temporary = QFile::encodeName(QDir::tempPath());
      lxw_workbook_options options{};
      options.constant_memory = LXW_TRUE;
      // ZIP64 lets the archive exceed the classic ZIP size limits for a large run.
      options.use_zip64 = LXW_TRUE;
      options.tmpdir = const_cast<char*>(temporary.constData());
      BookCloser closer{workbook_new_opt(name.constData(), &options)};
      if (!closer.book)
        fail(path, messages.With(QStringLiteral("não foi possível criar a pasta de trabalho")));
      try {
        WorkbookSink sink(closer.book);
        // With `only`, just that line's documents are written; otherwise every line is written.
        if (only)
          WriteLineDocuments(run, *only, sink);
        else
          WriteAllDocuments(run, lines, sink);
      } catch (const Refused& refused) {
        fail(path, messages.With(QStringLiteral("a biblioteca de planilhas recusou o conteúdo (%1)")
                                     .arg(QString::fromUtf8(lxw_strerror(refused.error)))));
      }
      // The closer is detached before the explicit close, so the workbook is closed only once and
      // any close error is reported.
      lxw_workbook* book = closer.book;
      closer.book = nullptr;
      if (const lxw_error error = workbook_close(book))
        fail(path, messages.With(QString::fromUtf8(lxw_strerror(error))));
    });
  } catch (const files::EOutputError& error) {
    // An output error without a reason passes its own message through; one with a reason is worded
    // like the other failures.
    if (error.Reason().isEmpty()) throw EWorkbookError(QString::fromUtf8(error.what()));
    fail(error.Path(), error.Reason());
  }
}

}  // namespace income_statement::details
