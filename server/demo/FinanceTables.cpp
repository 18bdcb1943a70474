/*
 * Builds the column-bound Insert objects for the six finance title tables. Each one fixes a table
 * name and the order of its columns, so every caller must pass its row values in exactly that
 * order. Payable titles come with their cost splits and payments, and receivable titles with their
 * invoice links and receipts.
 */
#include "server/demo/Finance.h"
#include "server/demo/SqlWriter.h"

namespace server::demo {

Insert PayableTitles(SqliteFile& file) {
  // SEQUENCIAL_NOTA_ENTRADA ties a payable title to a purchase invoice. The receivable side has no
  // such column and links its titles to output invoices through ReceivableInvoiceLinks instead.
  return Insert(file, QStringLiteral("NORVA_FIN.TITULO_PAGAR"),
                {"SEQUENCIAL_TITULO_PAGAR", "CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_FORNECEDOR",
                 "CODIGO_ESPECIE_TITULO", "SEQUENCIAL_NOTA_ENTRADA", "NUMERO_DOCUMENTO", "PARCELA",
                 "DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_CRIACAO", "VALOR", "ABATIMENTO", "TAXA_BOLETO",
                 "ORIGEM", "SITUACAO_APROVACAO"});
}

Insert PayableCostSplits(SqliteFile& file) {
  return Insert(file, QStringLiteral("NORVA_FIN.CUSTO_TITULO_PAGAR"),
                {"SEQUENCIAL_CUSTO_TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR", "CODIGO_EMPENHO",
                 "CODIGO_OBJETO_CUSTO", "VALOR"});
}

Insert PayablePayments(SqliteFile& file) {
  // Payments and receipts share one layout. VALOR through DESCONTO2 take a Settlement's amount,
  // interest, fine, discount and rebate, in the order its field comments name them.
  return Insert(file, QStringLiteral("NORVA_FIN.PAGAMENTO_TITULO"),
                {"SEQUENCIAL_PAGAMENTO_TITULO", "SEQUENCIAL_TITULO_PAGAR", "DATA", "VALOR", "ACRESCIMO1",
                 "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR_LIQUIDO", "ID_MOVIMENTO"});
}

Insert ReceivableTitles(SqliteFile& file) {
  return Insert(file, QStringLiteral("NORVA_FIN.TITULO_RECEBER"),
                {"SEQUENCIAL_TITULO_RECEBER", "CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_CLIENTE",
                 "CODIGO_ESPECIE_TITULO", "NUMERO_DOCUMENTO", "PARCELA", "DATA_EMISSAO", "DATA_VENCIMENTO",
                 "DATA_CRIACAO", "VALOR", "ORIGEM", "SITUACAO_APROVACAO", "CODIGO_TIPO_BAIXA",
                 "DATA_BAIXA_PERDA", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO"});
}

Insert ReceivableInvoiceLinks(SqliteFile& file) {
  return Insert(file, QStringLiteral("NORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_NOTA_SAIDA"});
}

Insert ReceivableReceipts(SqliteFile& file) {
  return Insert(file, QStringLiteral("NORVA_FIN.RECEBIMENTO_TITULO"),
                {"SEQUENCIAL_RECEBIMENTO_TITULO", "SEQUENCIAL_TITULO_RECEBER", "DATA", "VALOR", "ACRESCIMO1",
                 "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR_LIQUIDO", "ID_MOVIMENTO"});
}

}  // namespace server::demo
