#pragma once
// The income statement as an xlsx workbook, written from the six open queries: the same
// figures as the printed page, as numbers with the page's formats, and the page header's
// parameters at the top of every sheet. The file is written through files::OutputFile,
// so a failed write never leaves a partial file and never touches the file that was
// there before.
#include "platform/db/Query.h"
#include "reports/income_statement/StatementFormats.h"

#include <QString>
#include <stdexcept>

namespace files {
class OutputFile;
}

namespace income_statement {

struct MonthlyStatement;

// A workbook that could not be written; the message names the path and says why.
class EWorkbookError : public std::runtime_error {
 public:
  explicit EWorkbookError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The parameter block of the page header, as the page shows it (texts as displayed in the
// window, lists already joined).
struct StatementHeader {
  QString empresaLocal;                      // "Empresa Local:"
  QString empresa;                           // "Empresa:"
  QString periodo;                           // "Período:", start + " a " + end
  QString relativoA;                         // "Relativo a:", caption of the chosen date kind
  QString dataBase;                          // "Data Base:"
  QString contaContabil;                     // "Conta Contábil:", code + " - " + name
  QString almoxarifados;                     // "Almoxarifado Estoque:"
  QString categoriasCompra;                  // "Categoria Compra:"
  QString tipoGrupo;                         // "Listar Somente Grupos do Tipo:"
  QString familia;                           // "Família:"
  QString grupo;                             // "Grupo:"
  QString desconsiderarContas;               // "Desconsiderar Contas:"
  QString desconsiderarGrupos;               // "Desconsiderar Grupos:"
  bool imprimeMovimentacaoBancaria = false;  // the page's first check box
  bool quebrarObjetoCusto = false;           // the page's second check box
};

// How the expense section is laid out, as the run driver sets the page up.
struct StatementLayout {
  bool creditColumn = false;  // "Imprime Movimentação Bancária Crédito"
  bool byCostObject = false;  // "Quebrar por Objeto de Custo"
};

// The six queries of a run, open, as the main query's after-open chain left them.
struct StatementQueries {
  const db::Query& relatorio;             // Qr_Relatorio
  const db::Query& recebimentos;          // Qr_Recebimentos
  const db::Query& pagamento;             // Qr_Pagamento
  const db::Query& despesaContabil;       // Qr_DespesaContabil
  const db::Query& lucroBrutoAtualizado;  // Qr_LucroBrutoAtualizado
  const db::Query& lucroLiquido;          // Qr_LucroLiquido
};

// Sheet names, in the workbook's order. The expense sheet is left out when the expense
// query has no rows, as the page then has no expense section.
inline constexpr const char* kSheetEstoque = "Estoque";
inline constexpr const char* kSheetLucroBruto = "Lucro Bruto";
inline constexpr const char* kSheetDespesas = "Despesas";
inline constexpr const char* kSheetLucroLiquido = "Lucro Líquido";

// Writes the workbook to `path`, replacing a file that is there. The queries are read
// without moving their current rows. Raises EWorkbookError when the file cannot be
// written (the previous file then stays as it was) and std::logic_error when a query
// is not open.
void WriteStatementWorkbook(const QString& path, const StatementQueries& queries,
                            const StatementHeader& header, const StatementLayout& layout);
// The same into an output of a set, which its owner publishes with the others; with
// `months`, the sheet "Mensal" (MonthlySheet.h) follows the others.
void WriteStatementWorkbook(files::OutputFile& file, const StatementQueries& queries,
                            const StatementHeader& header, const StatementLayout& layout,
                            const MonthlyStatement* months = nullptr);

// Raises EWorkbookError, with the message WriteStatementWorkbook would give, when no file
// can be written at `path` (missing or unwritable folder, a folder in its place); for
// callers that want to say so before a long run.
void CheckStatementWorkbookTarget(const QString& path);

}  // namespace income_statement
