#pragma once
// The six statements of the income statement, each kept as Oracle-dialect text in
// sql/<query name>.sql beside the window and compiled in as a resource, so the text
// the server receives is exactly the file's.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace income_statement {

// Names of the six queries, in the order the main query's after-open chain opens them
// (the main query first).
inline constexpr const char* kQueryNames[] = {"Qr_Relatorio",       "Qr_Recebimentos",
                                              "Qr_Pagamento",       "Qr_DespesaContabil",
                                              "Qr_LucroBrutoAtualizado", "Qr_LucroLiquido"};

// The statement text of a query named above, as lines (the engine's SQL list).
// Raises std::runtime_error for a name without a statement.
QStringList StatementLines(QStringView queryName);

}  // namespace income_statement
