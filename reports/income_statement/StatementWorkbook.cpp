/*
 * Writes the statement's open queries to an xlsx workbook through libxlsxwriter: a stock sheet, a
 * gross-profit block, an expense sheet when that query has rows, a net-profit block and, when
 * given, the monthly sheet. Styles creates each cell format once per workbook. Sheet checks every
 * write and throws Refused when one fails. Rows are read by index through ReadRow, so the queries
 * are left where they were. BuildWorkbook writes to the scratch path that OutputFile::WriteFrom
 * supplies, and WriteStatementWorkbook turns Refused, a failed close and file errors into
 * EWorkbookError naming the target path.
 */
#include "reports/income_statement/StatementWorkbook.h"

#include "forms/XlsxLibraryMessages.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"
#include "reports/income_statement/MonthlySheet.h"
#include "reports/income_statement/StatementFormats.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace income_statement {

namespace {

// ---------------------------------------------------------------------------------------
// Cells and formats

enum class Kind { Code, Text, Quantity, Weight, Value, Percent };

// A query field and how its cell is written. Text columns keep a string and no number; every other
// kind keeps a number, or nullopt when the field is null.
struct Column {
  const char* field;
  Kind kind;
};

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

// A call the library refused (a text too long for a cell, no memory); reported with the
// path by WriteStatementWorkbook.
struct Refused {
  lxw_error error;
};

// Throwing instead of returning lets a refused write deep inside a sheet unwind straight to
// WriteStatementWorkbook, and BookCloser closes the book on the way.
[[noreturn]] void WriteFailed(lxw_error error) { throw Refused{error}; }

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) WriteFailed(error);
}

// The formats of one workbook, created once (libxlsxwriter keeps them with the workbook).
class Styles {
 public:
  // Each make adds one format that the workbook keeps, so the pointers held here stay usable while
  // the workbook is open.
  explicit Styles(lxw_workbook* book) : book_(book) {
    title = make({.bold = true, .size = 14});
    headerCaption = make({.italic = true, .align = LXW_ALIGN_RIGHT});
    headerValue = make({.italic = true});
    heading = make({.bold = true, .align = LXW_ALIGN_CENTER, .border = true});
    plain = make({});
    blockCaption = make({.align = LXW_ALIGN_RIGHT});
    blockCaptionBold = make({.bold = true, .align = LXW_ALIGN_RIGHT});
    totalText = make({.bold = true, .border = true});
    // detail is indexed [emphasis][kind]. Row i is 0 plain, 1 bold, 2 bold with top and bottom
    // rules, matching the Emphasis values. Columns 0, 1 and 2 are weight, value and percent.
    for (int i = 0; i < 3; ++i) {
      const bool bold = i > 0;
      const bool border = i == 2;
      detail[i][0] = make({.bold = bold, .format = kWeightFormat, .border = border});
      detail[i][1] = make({.bold = bold, .format = kValueFormat, .border = border});
      detail[i][2] = make({.bold = bold, .format = kPercentFormat, .border = border});
    }
    quantity = make({.format = kQuantityFormat});
    quantityFraction = make({.format = kQuantityFractionFormat});
    subtotalCaption = make({.bold = true, .topBorder = true});
    subtotalValue = make({.bold = true, .format = kValueFormat, .topBorder = true});
    subtotalPercent = make({.bold = true, .format = kPercentFormat, .topBorder = true});
    totalQuantity = make({.bold = true, .format = kQuantityTotalFormat, .border = true});
  }

  // The format of a figure: plain (detail), bold, or bold between rules (totals).
  enum class Emphasis { Plain = 0, Bold = 1, Total = 2 };
  // Emphasis indexes detail directly, so its values must stay 0, 1 and 2. Quantities and texts
  // have no bold-only format, so Bold falls back to their plain one.
  lxw_format* figure(Kind kind, Emphasis emphasis) const {
    const int w = static_cast<int>(emphasis);
    switch (kind) {
      case Kind::Weight:
        return detail[w][0];
      case Kind::Value:
        return detail[w][1];
      case Kind::Percent:
        return detail[w][2];
      case Kind::Quantity:
        return emphasis == Emphasis::Total ? totalQuantity : quantity;
      case Kind::Code:
      case Kind::Text:
        return emphasis == Emphasis::Total ? totalText : plain;
    }
    // Reached only when `kind` holds a value outside the enum.
    return plain;
  }

  lxw_format* title;
  lxw_format* headerCaption;
  lxw_format* headerValue;
  lxw_format* heading;
  lxw_format* plain;  // codes and names of the detail lines
  lxw_format* blockCaption;
  lxw_format* blockCaptionBold;
  lxw_format* totalText;
  lxw_format* totalQuantity;
  lxw_format* quantity;          // a whole quantity of a detail line
  lxw_format* quantityFraction;  // one with decimals
  lxw_format* subtotalCaption;
  lxw_format* subtotalValue;
  lxw_format* subtotalPercent;
  lxw_format* detail[3][3];

 private:
  struct CellStyle {
    bool bold = false;
    bool italic = false;
    // Font size in points: 10 unless the style sets one, as the title's 14 does.
    double size = 10;
    uint8_t align = LXW_ALIGN_NONE;
    const char* format = nullptr;
    bool border = false;     // rules above and below (the page's total lines)
    bool topBorder = false;  // a rule above (the short lines over the subtotals)
  };
  // Every format gets the statement's font, so text set here and the figures read alike on every
  // sheet.
  lxw_format* make(const CellStyle& style) {
    lxw_format* format = workbook_add_format(book_);
    format_set_font_name(format, kStatementFont);
    format_set_font_size(format, style.size);
    if (style.bold) format_set_bold(format);
    if (style.italic) format_set_italic(format);
    if (style.align != LXW_ALIGN_NONE) format_set_align(format, style.align);
    if (style.format) format_set_num_format(format, style.format);
    // `border` gives rules above and below; `topBorder` gives only the rule above.
    if (style.border || style.topBorder) format_set_top(format, LXW_BORDER_THIN);
    if (style.border) format_set_bottom(format, LXW_BORDER_THIN);
    return format;
  }
  lxw_workbook* book_;
};

// One sheet, with the writes checked: a cell the library refuses is an error, never a
// silently missing figure.
class Sheet {
 public:
  Sheet(lxw_workbook* book, const char* name, const Styles& styles) : styles_(styles) {
    sheet_ = workbook_add_worksheet(book, name);
    // A null worksheet is reported through the same Refused path, with the memory-failure code.
    if (!sheet_) WriteFailed(LXW_ERROR_MEMORY_MALLOC_FAILED);
    // Letter landscape, narrow margins, one page wide: the printed statement's paper.
    worksheet_set_landscape(sheet_);
    worksheet_set_paper(sheet_, 1);
    worksheet_set_margins(sheet_, 0.25, 0.25, 0.25, 0.25);
    // Width 1 and height 0: all columns fit on one page across, and the rows run over as many
    // pages down as they need.
    worksheet_fit_to_pages(sheet_, 1, 0);
  }

  void text(int row, int col, const QString& value, lxw_format* format) {
    if (value.isEmpty()) {
      Check(worksheet_write_blank(sheet_, row, col, format));
      return;
    }
    // The byte array lives until the write returns, which keeps constData valid for the call.
    const QByteArray utf8 = Utf8(value);
    Check(worksheet_write_string(sheet_, row, col, utf8.constData(), format));
  }
  // A null figure becomes a formatted blank cell, not 0, so rules and bold still cover it.
  void number(int row, int col, std::optional<double> value, lxw_format* format) {
    if (value)
      Check(worksheet_write_number(sheet_, row, col, *value, format));
    else
      Check(worksheet_write_blank(sheet_, row, col, format));
  }
  // Rows above `row` stay in view while the rest scrolls.
  void freezeAbove(int row) { worksheet_freeze_panes(sheet_, row, 0); }
  void merge(int row, int col, int lastRow, int lastCol, const QString& value, lxw_format* format) {
    const QByteArray utf8 = Utf8(value);
    // The text goes into the top-left cell of the range, and the format is applied across the
    // whole range.
    Check(worksheet_merge_range(sheet_, row, col, lastRow, lastCol, utf8.constData(), format));
  }
  void width(int first, int last, double characters) {
    Check(worksheet_set_column(sheet_, first, last, characters, nullptr));
  }
  void repeatRows(int first, int last) { Check(worksheet_repeat_rows(sheet_, first, last)); }

  const Styles& styles() const { return styles_; }

 private:
  lxw_worksheet* sheet_;
  const Styles& styles_;
};

// ---------------------------------------------------------------------------------------
// Reading the queries (without moving them)

using Row = std::vector<std::optional<double>>;  // numbers of a row, null as nullopt

// Null stays nullopt, so Sums skips it and the cell is left blank rather than showing 0.
std::optional<double> NumberOf(const db::Field& field) {
  if (field.IsNull()) return std::nullopt;
  return field.AsFloat();
}

// The number of a single-row query's only row; null when the query has no row.
std::optional<double> Single(const db::Query& query, const char* field) {
  // A query with no rows gives nullopt, which WriteBlock shows as a blank value cell.
  if (query.IsEmpty()) return std::nullopt;
  std::optional<double> value;
  // The value is taken inside the callback, while ReadRow has row 0 current for FieldByName.
  query.ReadRow(0, [&] { value = NumberOf(query.FieldByName(QString::fromLatin1(field))); });
  return value;
}

// Each row's columns: numbers, and the texts of text columns.
struct TableRow {
  Row numbers;
  std::vector<QString> texts;
};

std::vector<TableRow> ReadTable(const db::Query& query, const std::vector<Column>& columns,
                                const std::vector<const char*>& extra = {}) {
  // Sized up front and filled by index, so the rows keep the query's order.
  std::vector<TableRow> rows(query.RecordCount());
  for (int r = 0; r < query.RecordCount(); ++r) {
    query.ReadRow(r, [&] {
      TableRow& row = rows[r];
      for (const Column& column : columns) {
        const db::Field& field = query.FieldByName(QString::fromLatin1(column.field));
        // Each column adds exactly one number slot and one text slot, so both vectors line up with
        // `columns`. The extra fields add numbers only, after the columns.
        row.numbers.push_back(column.kind == Kind::Text ? std::nullopt : NumberOf(field));
        row.texts.push_back(column.kind == Kind::Text ? field.AsString() : QString());
      }
      for (const char* name : extra)
        row.numbers.push_back(NumberOf(query.FieldByName(QString::fromLatin1(name))));
    });
  }
  return rows;
}

// Sums per column as the page's sum calculations make them: in row order, nulls left out.
struct Sums {
  // Every column starts at 0, so a column whose rows are all null totals 0, not a blank.
  explicit Sums(size_t columns) : values(columns, 0.0) {}
  // `row` needs at least as many entries as there are sums. For expense rows that includes the two
  // trailing extra numbers, which get summed too.
  void add(const Row& row) {
    for (size_t c = 0; c < values.size(); ++c)
      if (row[c]) values[c] += *row[c];
  }
  std::vector<double> values;
};

// ---------------------------------------------------------------------------------------
// Sheets

const char kTitle[] = "Demonstrativo do Resultado do Exercício";

// The page header's title and parameter block at the top of a sheet; returns the first row
// after it (a blank row left between).
int WriteHeader(Sheet& sheet, const StatementHeader& header) {
  const Styles& s = sheet.styles();
  sheet.text(0, 0, QString::fromUtf8(kTitle), s.title);
  const std::pair<const char*, const QString&> lines[] = {
      {"Empresa Local:", header.empresaLocal},
      {"Empresa:", header.empresa},
      {"Período:", header.periodo},
      {"Relativo a:", header.relativoA},
      {"Data Base:", header.dataBase},
      {"Conta Contábil:", header.contaContabil},
      {"Almoxarifado Estoque:", header.almoxarifados},
      {"Categoria Compra:", header.categoriasCompra},
      {"Listar Somente Grupos do Tipo:", header.tipoGrupo},
      {"Família:", header.familia},
      {"Grupo:", header.grupo},
      {"Desconsiderar Contas:", header.desconsiderarContas},
      {"Desconsiderar Grupos:", header.desconsiderarGrupos},
  };
  // Row 0 holds the title. The thirteen captions fill rows 1 to 13 and the two Sim/Não lines rows
  // 14 and 15. The return value is 17, which leaves row 16 blank.
  int row = 1;
  for (const auto& [caption, value] : lines) {
    sheet.text(row, 0, QString::fromUtf8(caption), s.headerCaption);
    sheet.text(row, 1, value, s.headerValue);
    ++row;
  }
  const auto yesNo = [](bool value) { return value ? QStringLiteral("Sim") : QStringLiteral("Não"); };
  sheet.text(row, 0, QStringLiteral("Imprime Movimentação Bancária"), s.headerCaption);
  sheet.text(row++, 1, yesNo(header.imprimeMovimentacaoBancaria), s.headerValue);
  sheet.text(row, 0, QStringLiteral("Quebrar por Objeto de Custo"), s.headerCaption);
  sheet.text(row++, 1, yesNo(header.quebrarObjetoCusto), s.headerValue);
  return row + 1;
}

// Wide enough for the header's captions, which stand in the first column of every sheet.
constexpr double kCaptionWidth = 30;

void WriteFigures(Sheet& sheet, int row, const std::vector<Column>& columns, const TableRow& values,
                  Styles::Emphasis emphasis) {
  const Styles& s = sheet.styles();
  for (size_t c = 0; c < columns.size(); ++c) {
    const Kind kind = columns[c].kind;
    const std::optional<double> number = values.numbers[c];
    // A detail quantity with a fraction gets the #,##0.0## format: for 2.5, trunc gives 2, which
    // differs, so its decimals show. A whole 3 keeps #,##0. Bold and total quantities always use
    // their own format.
    if (kind == Kind::Text)
      sheet.text(row, int(c), values.texts[c], s.figure(kind, emphasis));
    else if (kind == Kind::Quantity && emphasis == Styles::Emphasis::Plain && number &&
             *number != std::trunc(*number))
      sheet.number(row, int(c), number, s.quantityFraction);
    else
      sheet.number(row, int(c), number, s.figure(kind, emphasis));
  }
}

// The stock table: one line per group, then the totals line.
void WriteStock(lxw_workbook* book, const Styles& styles, const StatementQueries& q,
                const StatementHeader& header) {
  // Built once and read by position: 0 and 1 are the group code and name, then four blocks of
  // quantity, weight and value start at columns 2, 5, 8 and 11.
  static const std::vector<Column> columns = {
      {"CODIGO_GRUPO", Kind::Code},
      {"NOME_GRUPO", Kind::Text},
      {"QUANTIDADE_ESTOQUE_INICIAL", Kind::Quantity},
      {"PESO_ESTOQUE_INICIAL", Kind::Weight},
      {"VALOR_ESTOQUE_INICIAL", Kind::Value},
      {"COMPRA_QUANTIDADE", Kind::Quantity},
      {"COMPRA_PESO", Kind::Weight},
      {"COMPRA_VALOR", Kind::Value},
      {"VENDA_QUANTIDADE", Kind::Quantity},
      {"VENDA_PESO", Kind::Weight},
      {"VENDA_VALOR", Kind::Value},
      {"QUANTIDADE_ESTOQUE_FINAL", Kind::Quantity},
      {"PESO_ESTOQUE_FINAL", Kind::Weight},
      {"VALOR_ESTOQUE_FINAL", Kind::Value},
  };
  Sheet sheet(book, kSheetEstoque, styles);
  const Styles& s = styles;
  int row = WriteHeader(sheet, header);

  // Two heading rows: the blocks, then "Qtd", "Peso", "Valor" under each block.
  const int headingRow = row;
  // "Grupos" spans both heading rows over columns 0 and 1. Block b covers columns 2+3b to 4+3b;
  // Compras, for example, covers 5 to 7.
  sheet.merge(row, 0, row + 1, 1, QStringLiteral("Grupos"), s.heading);
  const char* blocks[] = {"Estoque Inicial", "Compras", "Vendas", "Estoque Final"};
  for (int b = 0; b < 4; ++b) {
    const int first = 2 + 3 * b;
    sheet.merge(row, first, row, first + 2, QString::fromUtf8(blocks[b]), s.heading);
    sheet.text(row + 1, first, QStringLiteral("Qtd"), s.heading);
    sheet.text(row + 1, first + 1, QStringLiteral("Peso"), s.heading);
    sheet.text(row + 1, first + 2, QStringLiteral("Valor"), s.heading);
  }
  row += 2;
  // Both heading rows repeat on each printed page and stay frozen on screen.
  sheet.repeatRows(headingRow, row - 1);
  sheet.freezeAbove(row);

  Sums sums(columns.size());
  // The totals come from the rows written here, not from a total in the query, so the TOTAL line
  // matches the lines above it.
  for (const TableRow& line : ReadTable(q.relatorio, columns)) {
    WriteFigures(sheet, row++, columns, line, Styles::Emphasis::Plain);
    sums.add(line.numbers);
  }
  sheet.text(row, 0, QStringLiteral("TOTAL"), s.totalText);
  // The name cell is written blank with the total format so the rules run across it.
  sheet.text(row, 1, QString(), s.totalText);
  // Starts at column 2, so the group code is never summed.
  for (size_t c = 2; c < columns.size(); ++c)
    sheet.number(row, int(c), sums.values[c], s.figure(columns[c].kind, Styles::Emphasis::Total));

  sheet.width(0, 0, kCaptionWidth);
  sheet.width(1, 1, 32);
  // Columns 2 to 13 are the twelve figure columns.
  sheet.width(2, 13, 14);
}

// A caption and its value per line, captions right-aligned as on the page.
struct BlockLine {
  const char* caption;
  std::optional<double> value;
  bool bold;
};

void WriteBlock(lxw_workbook* book, const Styles& s, const char* name, const StatementHeader& header,
                const std::vector<BlockLine>& lines, double captionWidth) {
  Sheet sheet(book, name, s);
  int row = WriteHeader(sheet, header);
  // Only the header is frozen; these sheets have no heading row.
  sheet.freezeAbove(row);
  for (const BlockLine& line : lines) {
    sheet.text(row, 0, QString::fromUtf8(line.caption), line.bold ? s.blockCaptionBold : s.blockCaption);
    // Bold lines use Emphasis::Bold, the bold value format without rules.
    sheet.number(row, 1, line.value,
                 s.figure(Kind::Value, line.bold ? Styles::Emphasis::Bold : Styles::Emphasis::Plain));
    ++row;
  }
  sheet.width(0, 0, captionWidth);
  sheet.width(1, 1, 18);
}

// Each line is read by field name from its own single-row query, and a query with no rows leaves
// that line blank. A width of 38 fits this sheet's longer captions.
void WriteGrossProfit(lxw_workbook* book, const Styles& s, const StatementQueries& q,
                      const StatementHeader& header) {
  // The gross profit is the report-wide total that every row of the main query carries.
  WriteBlock(book, s, kSheetLucroBruto, header,
             {
                 {"LUCRO BRUTO", Single(q.relatorio, "LUCRO_BRUTO"), true},
                 {"Descontos Concedidos a Clientes (-)", Single(q.recebimentos, "DESCONTO"), false},
                 {"Juros Cobrados de Clientes (+)", Single(q.recebimentos, "ACRESCIMO"), false},
                 {"Descontos Obtidos de Fornecedores (+)", Single(q.pagamento, "PAGAMENTO_DESCONTO"), false},
                 {"Juros Pagos a Fornecedores (-)", Single(q.pagamento, "PAGAMENTO_ACRESCIMO"), false},
                 {"LUCRO BRUTO ATUALIZADO", Single(q.lucroBrutoAtualizado, "LUCRO_BRUTO_ATUALIZADO"), true},
             },
             38);
}

void WriteNetProfit(lxw_workbook* book, const Styles& s, const StatementQueries& q,
                    const StatementHeader& header) {
  // All four lines come from the single lucroLiquido row, and all are bold.
  WriteBlock(
      book, s, kSheetLucroLiquido, header,
      {
          {"LUCRO LIQUIDO NO PERÍODO", Single(q.lucroLiquido, "LUCRO_LIQUIDO"), true},
          {"% sobre Faturamento", Single(q.lucroLiquido, "PERC_SOBRE_FATURAMENTO"), true},
          {"Transferência Lucros e Prejuízos", Single(q.lucroLiquido, "TRANSF_LUCROS_PREJUIZOS"), true},
          {"Saldo Apurado no Período", Single(q.lucroLiquido, "SALDO_APURADO_PERIODO"), true},
      },
      kCaptionWidth);
}

// The expense section: one line per account (and cost object); with the cost-object
// breakdown, each cost object's footer as the page prints it; then the totals line.
void WriteExpenses(lxw_workbook* book, const Styles& s, const StatementQueries& q,
                   const StatementHeader& header, const StatementLayout& layout) {
  std::vector<Column> columns;
  QStringList headings;
  if (layout.byCostObject) {
    columns.push_back({"CODIGO_OBJETO_CUSTO", Kind::Code});
    columns.push_back({"DESCRICAO_OBJETO_CUSTO", Kind::Text});
    headings << QStringLiteral("Código") << QStringLiteral("Objeto de Custo");
  }
  columns.push_back({"CODIGO_EMPENHO", Kind::Code});
  columns.push_back({"CONTA_CONTABIL", Kind::Text});
  headings << QStringLiteral("Código") << QStringLiteral("Conta Contábil");
  // With the breakdown and the credit column: 0 and 1 are the cost object, 2 and 3 the code and
  // account, firstFigure is 4 (credit), then 5 debit, 6 balance and 7 percentage. With neither
  // option, firstFigure is 2 (debit).
  const int firstFigure = int(columns.size());
  if (layout.creditColumn) {
    columns.push_back({"CREDITO", Kind::Value});
    headings << QStringLiteral("Créditos");
  }
  columns.push_back({"DEBITO", Kind::Value});
  columns.push_back({"SALDO", Kind::Value});
  columns.push_back({"PERCENTUAL", Kind::Percent});
  headings << QStringLiteral("Débitos") << QStringLiteral("Saldo") << QStringLiteral("Proporção (%)");
  // -1 marks "no credit column"; the footer tests for it as creditColumn < 0.
  const int creditColumn = layout.creditColumn ? firstFigure : -1;

  Sheet sheet(book, kSheetDespesas, s);
  int row = WriteHeader(sheet, header);
  for (int c = 0; c < headings.size(); ++c) sheet.text(row, c, headings[c], s.heading);
  // The single heading row repeats on each printed page.
  sheet.repeatRows(row, row);
  ++row;
  sheet.freezeAbove(row);

  // The cost object and linha_objeto_custo ride after the shown columns.
  std::vector<TableRow> lines =
      ReadTable(q.despesaContabil, columns, {"CODIGO_OBJETO_CUSTO", "LINHA_OBJETO_CUSTO"});
  // The two extra numbers sit just after the columns. With 8 columns, the cost object is at index
  // 8 and its line number at 9.
  const size_t costObjectAt = columns.size();
  const size_t lineInCostObjectAt = columns.size() + 1;
  // The account name is always the column just before the first figure, in both layouts.
  const size_t accountNameAt = size_t(firstFigure) - 1;
  for (TableRow& line : lines) {
    // An empty account name shows kSemContaContabil, so the line still has a caption.
    if (line.texts[accountNameAt].isEmpty()) line.texts[accountNameAt] = QString::fromUtf8(kSemContaContabil);
  }

  // The cost object's footer: the debit, balance and percentage subtotals when it has more
  // than one line; the credit subtotal whenever the credit column is shown. A cost object
  // with one line and no credit column gets no footer line at all.
  auto footer = [&](const Sums& group, double linesInGroup, const TableRow& last) {
    // `linesInGroup` is the LINHA_OBJETO_CUSTO value of the group's last row, not a count of the
    // rows read here.
    const bool many = linesInGroup > 1;
    if (!many && creditColumn < 0) return;
    // Named after its cost object, so that it reads without the lines above it.
    const QString name = last.texts[1].isEmpty() ? QStringLiteral("(sem objeto de custo)") : last.texts[1];
    // With code 12 and name Obra the label reads "Total 12 - Obra"; without a code it reads "Total
    // Obra". The code is printed with no decimals.
    const QString label = last.numbers[0]
                              ? QStringLiteral("Total %1 - %2").arg(*last.numbers[0], 0, 'f', 0).arg(name)
                              : QStringLiteral("Total %1").arg(name);
    // The label goes in column 1. The other caption cells are written blank so the top rule still
    // runs across them.
    for (int c = 0; c < firstFigure; ++c) sheet.text(row, c, c == 1 ? label : QString(), s.subtotalCaption);
    for (size_t c = firstFigure; c < columns.size(); ++c) {
      // For a one-line cost object only the credit subtotal is written; its other figure cells in
      // that row stay unwritten.
      if (!many && int(c) != creditColumn) continue;
      sheet.number(row, int(c), group.values[c],
                   columns[c].kind == Kind::Percent ? s.subtotalPercent : s.subtotalValue);
    }
    ++row;
  };

  // Both sums span the two extra numbers as well, because add walks every entry.
  Sums total(columns.size() + 2);
  Sums group(columns.size() + 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TableRow& line = lines[i];
    WriteFigures(sheet, row++, columns, line, Styles::Emphasis::Plain);
    total.add(line.numbers);
    group.add(line.numbers);
    // A group ends where the next row's cost object differs or the rows run out, so rows must
    // arrive ordered by cost object. Rows of one cost object split apart get one footer per run.
    const bool lastOfGroup =
        i + 1 == lines.size() || lines[i + 1].numbers[costObjectAt] != line.numbers[costObjectAt];
    if (lastOfGroup) {
      // Without the breakdown no footer is written, though the group sums are still reset. A null
      // line number counts as 0, so the footer takes its single-line path.
      if (layout.byCostObject) footer(group, line.numbers[lineInCostObjectAt].value_or(0), line);
      group = Sums(columns.size() + 2);
    }
  }

  sheet.text(row, 0, QStringLiteral("TOTAL"), s.totalText);
  // Caption cells before the first figure are written blank with the total format, so the rules
  // stay continuous.
  for (int c = 1; c < firstFigure; ++c) sheet.text(row, c, QString(), s.totalText);
  for (size_t c = firstFigure; c < columns.size(); ++c)
    sheet.number(row, int(c), total.values[c], s.figure(columns[c].kind, Styles::Emphasis::Total));

  sheet.width(0, 0, kCaptionWidth);
  if (layout.byCostObject) {
    sheet.width(1, 1, 26);
    sheet.width(2, 2, 9);
  }
  // firstFigure - 1 is the account-name column in both layouts.
  sheet.width(firstFigure - 1, firstFigure - 1, 32);
  sheet.width(firstFigure, int(columns.size()) - 1, 15);
}

// Frees a workbook that was not closed (an error while it was being built); closing it
// writes the file, which the caller then throws away.
struct BookCloser {
  // Cleared once BuildWorkbook closes the book itself, so the destructor closes only a book left
  // behind by an exception.
  lxw_workbook* book;
  ~BookCloser() {
    if (book) workbook_close(book);
  }
};

// Writes the workbook into `file`; false when the library could not write the file.
bool BuildWorkbook(const QString& file, const StatementQueries& q, const StatementHeader& header,
                   const StatementLayout& layout, const MonthlyStatement* months) {
  // encodeName gives the path in the file system's encoding, for the C library to open.
  const QByteArray name = QFile::encodeName(file);
  BookCloser closer{workbook_new(name.constData())};
  if (!closer.book) WriteFailed(LXW_ERROR_MEMORY_MALLOC_FAILED);
  // `title` and `properties` stay in scope for the whole workbook_set_properties call that reads
  // them.
  QByteArray title(kTitle);
  lxw_doc_properties properties{};
  properties.title = title.data();
  Check(workbook_set_properties(closer.book, &properties));

  const Styles styles(closer.book);
  WriteStock(closer.book, styles, q, header);
  WriteGrossProfit(closer.book, styles, q, header);
  // An expense query with no rows produces no expense sheet at all.
  if (!q.despesaContabil.IsEmpty()) WriteExpenses(closer.book, styles, q, header, layout);
  WriteNetProfit(closer.book, styles, q, header);
  // An error from the monthly sheet goes through Check and throws Refused, like any other refused
  // write.
  if (months) Check(WriteMonthlySheet(closer.book, *months, header.periodo));

  // The closer is cleared before the close, so the book is not closed a second time. Closing
  // writes the file, and the outcome arrives only as the return value.
  lxw_workbook* book = closer.book;
  closer.book = nullptr;
  return workbook_close(book) == LXW_NO_ERROR;
}

// ---------------------------------------------------------------------------------------
// The file

[[noreturn]] void Fail(const QString& path, const QString& why) {
  throw EWorkbookError(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(path, why));
}

// The file's own failures (a full disk, a folder that is not there) as the workbook's.
template <class F>
void AsWorkbookError(F&& step) {
  try {
    step();
  } catch (const files::EOutputError& error) {
    // An output error without a reason keeps its own message; one with a reason is reworded with
    // its path.
    if (error.Reason().isEmpty()) throw EWorkbookError(QString::fromUtf8(error.what()));
    Fail(error.Path(), error.Reason());
  }
}

void CheckOpen(const db::Query& query, const char* name) {
  // A query that is not open raises logic_error rather than EWorkbookError, before any file is
  // touched.
  if (!query.Active()) throw std::logic_error(std::string("Consulta não aberta: ") + name);
}

}  // namespace

void CheckStatementWorkbookTarget(const QString& path) {
  if (path.isEmpty()) throw EWorkbookError(QStringLiteral("Não foi informado o caminho da planilha."));
  // Constructs an OutputFile for the path and drops it at once, so the errors it raises for the
  // path surface here as EWorkbookError.
  AsWorkbookError([&] { files::OutputFile reserved(path); });
}

void WriteStatementWorkbook(files::OutputFile& file, const StatementQueries& queries,
                            const StatementHeader& header, const StatementLayout& layout,
                            const MonthlyStatement* months) {
  // All six queries must be open, the expense query included, even though its sheet is skipped
  // when it has no rows.
  CheckOpen(queries.relatorio, "Qr_Relatorio");
  CheckOpen(queries.recebimentos, "Qr_Recebimentos");
  CheckOpen(queries.pagamento, "Qr_Pagamento");
  CheckOpen(queries.despesaContabil, "Qr_DespesaContabil");
  CheckOpen(queries.lucroBrutoAtualizado, "Qr_LucroBrutoAtualizado");
  CheckOpen(queries.lucroLiquido, "Qr_LucroLiquido");

  const QString& path = file.Target();
  AsWorkbookError([&] {
    // BuildWorkbook writes to the scratch path that WriteFrom gives. Fail throws out of this
    // callback, so WriteFrom sees the failure.
    file.WriteFrom([&](const QString& scratch) {
      forms::XlsxLibraryMessages messages;
      bool built = false;
      try {
        built = BuildWorkbook(scratch, queries, header, layout, months);
      } catch (const Refused& refused) {
        Fail(path, messages.With(QStringLiteral("a biblioteca de planilhas recusou o conteúdo (%1)")
                                     .arg(QString::fromUtf8(lxw_strerror(refused.error)))) +
                       QStringLiteral(". O arquivo anterior não foi alterado"));
      }
      // `built` is false only when every write was accepted but workbook_close then failed.
      if (!built)
        Fail(path, messages.With(QStringLiteral("a biblioteca de planilhas não concluiu o arquivo")));
    });
  });
}

// The single-file form passes no months, so no monthly sheet. Commit runs only when the write
// returned without throwing.
void WriteStatementWorkbook(const QString& path, const StatementQueries& queries,
                            const StatementHeader& header, const StatementLayout& layout) {
  if (path.isEmpty()) throw EWorkbookError(QStringLiteral("Não foi informado o caminho da planilha."));
  AsWorkbookError([&] {
    files::OutputFile file(path);
    WriteStatementWorkbook(file, queries, header, layout);
    file.Commit();
  });
}

}  // namespace income_statement
