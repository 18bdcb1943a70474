#pragma once
// The kinds of line of the income statement that have documents behind them: which query
// prints the figure, which column, which detail statement (sql/detail/<name>.sql) lists
// the documents, and the fields each document shows. The detail statements take the
// statement's own parameters; the kinds add only the choice of the line.
#include <QString>
#include <vector>

namespace income_statement::details {

// What a document field holds, for its caption's alignment and its format.
enum class FieldKind { Text, Code, Date, Quantity, Weight, Money, Ratio };

struct DocumentField {
  const char* column;   // the detail statement's column, as the database names it
  const char* caption;  // the column heading in the grid and the workbook
  FieldKind kind;
};

// The statement's sections, one sheet each in the workbook of details.
enum class Section { EstoqueInicial, Compras, Vendas, EstoqueFinal, Clientes, Fornecedores, Despesas };

// How a line is told from the others of its kind.
enum class LineIdentity {
  Group,       // one line per row of Qr_Relatorio: CODIGO_GRUPO
  Single,      // the query's one figure
  ExpenseRow,  // one line per row of Qr_DespesaContabil: CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO
};

struct LineKind {
  const char* name;  // the first part of a line's key: "compras"
  Section section;
  const char* query;      // the statement that prints the figure: "Qr_Relatorio"
  const char* column;     // the figure's column in it: "COMPRA_VALOR"
  const char* caption;    // the figure as the page names it: "Compras"
  const char* statement;  // the detail statement: "Qr_Relatorio_Compras"
  LineIdentity identity;
  std::vector<DocumentField> fields;  // the documents' fields, without the amount counted
};

// Every kind, in the order the details are written: the stock table's four figures of each
// group, the four corrections of the gross profit, the expense rows.
const std::vector<LineKind>& LineKinds();

const char* SectionTitle(Section section);

// The detail statement's text; std::runtime_error for a name without one.
QString DetailStatementText(const QString& name);

// The column every detail statement gives each document: the amount it adds to the figure.
inline constexpr const char* kAmountColumn = "VALOR";

}  // namespace income_statement::details
