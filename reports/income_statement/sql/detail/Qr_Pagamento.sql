/* Detalhe dos juros pagos a fornecedores (PAGAMENTO_ACRESCIMO) e dos descontos obtidos deles
   (PAGAMENTO_DESCONTO) de Qr_Pagamento: os pagamentos de títulos e de faturas e, nos juros, a
   taxa de boleto dos títulos com abatimento, título a título. :coluna escolhe o número; um
   documento que nada soma a ele fica de fora.
   Os trechos entre os comentários "<< consulta" e ">>" são cópias literais da consulta do
   demonstrativo, com os mesmos parâmetros (um teste confere): o detalhe não se afasta do número. */
select d.sequencial_titulo_pagar,
       t.numero_documento,
       t.parcela,
       t.codigo_fornecedor,
       (select f.razao_social from norva_mat.fornecedor f where f.codigo_fornecedor = t.codigo_fornecedor) fornecedor,
       d.fonte,
       d.documento,
       d.data,
       d.valor
  from (select rel.sequencial_titulo_pagar,
               rel.fonte,
               rel.documento,
               rel.data,
               decode(:coluna, 'PAGAMENTO_ACRESCIMO', rel.acrescimo, 'PAGAMENTO_DESCONTO', rel.desconto, 0) valor
          from (/* Pagamentos de títulos */
                /*<< Qr_Pagamento */
                select tit.sequencial_titulo_pagar,
                       trunc((nvl(pag.acrescimo1,0) + nvl(pag.acrescimo2,0)), 2) acrescimo,
                       trunc((nvl(pag.desconto1,0) + nvl(pag.desconto2, 0)), 2) desconto
                /* >>*/,
                       'Pagamento de título' fonte,
                       pag.sequencial_pagamento_titulo documento,
                       pag.data
                /*<< Qr_Pagamento */
                 from norva_fin.titulo_pagar tit
                 join norva_fin.especie_titulo esp on esp.codigo_especie_titulo = tit.codigo_especie_titulo
                 join norva_fin.pagamento_titulo pag on pag.sequencial_titulo_pagar = tit.sequencial_titulo_pagar
                where tit.codigo_empresa_local = decode(:codigo_empresa_local, 0, tit.codigo_empresa_local, :codigo_empresa_local)
                  and tit.sequencial_titulo_pagar > 0
                  and tit.origem in ('M')
                  and tit.situacao_aprovacao = 'A'
                  and tit.codigo_empresa = :codigo_empresa
                  and pag.data < :data_base + 1
                  and pag.data >= :data_inicial
                  and pag.data < :data_final + 1
                /* >>*/
                union all
                /* Pagamentos de faturas */
                /*<< Qr_Pagamento */
                select tit.sequencial_titulo_pagar,
                       trunc((nvl(pag.acrescimo1,0) + nvl(pag.acrescimo2,0)), 2) acrescimo,
                       trunc((nvl(pag.desconto1,0) + nvl(pag.desconto2, 0)), 2) desconto
                /* >>*/,
                       'Pagamento de fatura' fonte,
                       pag.sequencial_pagamento_fatura documento,
                       pag.data
                /*<< Qr_Pagamento */
                 from norva_fin.titulo_pagar tit
                 join norva_fin.especie_titulo esp on esp.codigo_especie_titulo = tit.codigo_especie_titulo
                 join norva_fin.pagamento_fatura pag on pag.sequencial_titulo_pagar = tit.sequencial_titulo_pagar
                 join norva_fin.tipo_baixa tb on tb.codigo_tipo_baixa = pag.codigo_tipo_baixa
                where tit.codigo_empresa_local = decode(:codigo_empresa_local, 0, tit.codigo_empresa_local, :codigo_empresa_local)
                  and tit.sequencial_titulo_pagar > 0
                  and tit.origem in ('M')
                  and tit.situacao_aprovacao = 'A'
                  and tit.codigo_empresa = :codigo_empresa
                  and tb.tipo <> 'V'
                  and pag.data < :data_base + 1
                  and pag.data >= :data_inicial
                  and pag.data < :data_final + 1
                /* >>*/
                union all
                /* Títulos com abatimento */
                /*<< Qr_Pagamento */
                select tit.sequencial_titulo_pagar,
                       tit.taxa_boleto acrescimo,
                       0 desconto
                /* >>*/,
                       'Título com abatimento' fonte,
                       tit.sequencial_titulo_pagar documento,
                       tit.data_emissao data
                /*<< Qr_Pagamento */
                 from norva_fin.titulo_pagar tit
                 join norva_fin.especie_titulo esp on esp.codigo_especie_titulo = tit.codigo_especie_titulo
                where tit.codigo_empresa_local = decode(:codigo_empresa_local, 0, tit.codigo_empresa_local, :codigo_empresa_local)
                  and tit.sequencial_titulo_pagar > 0
                  and tit.origem in ('M')
                  and tit.situacao_aprovacao = 'A'
                  and tit.codigo_empresa = :codigo_empresa
                  and tit.abatimento > 0
                  and tit.data_emissao < :data_base + 1
                  and tit.data_emissao >= :data_inicial
                  and tit.data_emissao < :data_final + 1
                /* >>*/) rel) d
  join norva_fin.titulo_pagar t on t.sequencial_titulo_pagar = d.sequencial_titulo_pagar
 where nvl(d.valor,0) <> 0
 order by d.sequencial_titulo_pagar, d.data, d.fonte, d.documento
