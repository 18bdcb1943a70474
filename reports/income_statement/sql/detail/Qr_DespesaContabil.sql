/* Detalhe de cada linha das despesas (Qr_DespesaContabil: conta contábil e, com a quebra,
   objeto de custo): os pagamentos de títulos e de faturas, os movimentos bancários e de caixa e
   os recebimentos que ela soma, com o título, o parceiro, as datas, a proporção do rateio e o
   valor contado (débitos negativos, créditos positivos).
   Os trechos entre os comentários "<< consulta" e ">>" são cópias literais da consulta do
   demonstrativo, com os mesmos parâmetros e as mesmas listas (um teste confere): o detalhe não se
   afasta do número. :todas_linhas = 1 traz todas as linhas; senão, só a da conta
   :linha_codigo_empenho e do objeto de custo :linha_codigo_objeto_custo (nulo casa com nulo: a
   linha sem conta no cadastro, a "Sem Objeto de Custo"). */
select e.codigo_empenho,
       obc.codigo_objeto_custo,
       mov.origem,
       mov.documento,
       mov.numero_documento,
       mov.parcela,
       mov.codigo_parceiro,
       decode(mov.tipo_parceiro,
              'F', (select f.razao_social from norva_mat.fornecedor f where f.codigo_fornecedor = mov.codigo_parceiro),
              'C', (select cl.razao_social from norva_ven.cliente cl where cl.codigo_cliente = mov.codigo_parceiro)) parceiro,
       mov.data_emissao,
       mov.data_vencimento,
       mov.data_baixa,
       mov.conta_corrente,
       mov.historico,
       mov.valor_documento,
       mov.proporcao,
       mov.debito,
       mov.credito,
       nvl(mov.credito,0) + nvl(mov.debito,0) valor
  from (/* Pagamentos de títulos a pagar */
        /*<< Qr_DespesaContabil */
        select p.sequencial_titulo_pagar,
               t.codigo_empresa,
               c.codigo_empenho,
               decode(:listar_objeto_custo, 1, c.codigo_objeto_custo, null) codigo_objeto_custo,
               round(p.valor_liquido * decode( c.valor, null, 1, (((c.valor*100) / t.valor)/100) ), 2)*(-1) debito,
               0 credito,
               1 pagamento
        /* >>*/,
               'Pagamento de título' origem,
               p.sequencial_pagamento_titulo documento,
               t.numero_documento,
               t.parcela,
               'F' tipo_parceiro,
               t.codigo_fornecedor codigo_parceiro,
               t.data_emissao,
               t.data_vencimento,
               p.data data_baixa,
               p.valor_liquido valor_documento,
               decode( c.valor, null, 1, (((c.valor*100) / t.valor)/100) ) proporcao,
               null conta_corrente,
               null historico
        /*<< Qr_DespesaContabil */
         from norva_fin.titulo_pagar t
         join norva_fin.pagamento_titulo p on p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
         left join norva_fin.custo_titulo_pagar c on c.sequencial_titulo_pagar = p.sequencial_titulo_pagar
        where decode(:tipo_data, 'V', t.data_vencimento,
                                 'B', p.data,
                                 'E', t.data_emissao,
                                 'C', trunc(t.data_criacao)) >= :data_inicial
          and decode(:tipo_data, 'V', t.data_vencimento,
                                 'B', p.data,
                                 'E', t.data_emissao,
                                 'C', trunc(t.data_criacao)) < :data_final + 1
          and p.data < :data_base + 1
          and t.situacao_aprovacao <> 'R'
          and t.codigo_empresa_local = decode(:codigo_empresa_local, 0, t.codigo_empresa_local, :codigo_empresa_local)
          and t.codigo_empresa = decode(:codigo_empresa,0,t.codigo_empresa,:codigo_empresa)
        /* >>*/
        union all
        /* Pagamentos de faturas de títulos a pagar */
        /*<< Qr_DespesaContabil */
        select p.sequencial_titulo_pagar,
               t.codigo_empresa,
               c.codigo_empenho,
               decode(:listar_objeto_custo, 1, c.codigo_objeto_custo, null) codigo_objeto_custo,
               round(p.valor_liquido * decode( c.valor, null, 1, (((c.valor*100) / t.valor)/100) ), 2)*(-1) debito,
               0 credito,
               1 pagamento
        /* >>*/,
               'Pagamento de fatura' origem,
               p.sequencial_pagamento_fatura documento,
               t.numero_documento,
               t.parcela,
               'F' tipo_parceiro,
               t.codigo_fornecedor codigo_parceiro,
               t.data_emissao,
               t.data_vencimento,
               p.data data_baixa,
               p.valor_liquido valor_documento,
               decode( c.valor, null, 1, (((c.valor*100) / t.valor)/100) ) proporcao,
               null conta_corrente,
               null historico
        /*<< Qr_DespesaContabil */
         from norva_fin.titulo_pagar t
         join norva_fin.pagamento_fatura p on p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
         left join norva_fin.custo_titulo_pagar c on c.sequencial_titulo_pagar = p.sequencial_titulo_pagar
        where decode(:tipo_data, 'V', t.data_vencimento,
                                 'B', p.data,
                                 'E', t.data_emissao,
                                 'C', trunc(t.data_criacao)) >= :data_inicial
          and decode(:tipo_data, 'V', t.data_vencimento,
                                 'B', p.data,
                                 'E', t.data_emissao,
                                 'C', trunc(t.data_criacao)) < :data_final + 1
          and p.data < :data_base + 1
          and t.situacao_aprovacao <> 'R'
          and t.codigo_empresa_local = decode(:codigo_empresa_local, 0, t.codigo_empresa_local, :codigo_empresa_local)
          and t.codigo_empresa = decode(:codigo_empresa,0,t.codigo_empresa,:codigo_empresa)
          and not exists (select 1
                            from norva_fin.tipo_baixa tb
                           where tb.codigo_tipo_baixa = p.codigo_tipo_baixa
                             and tb.tipo = 'N')
        /* >>*/
        union all
        /* Movimentação bancária que não passou por títulos */
        /*<< Qr_DespesaContabil */
        select null sequencial_titulo_pagar,
               M.codigo_empresa,
               m.codigo_empenho,
               decode(:listar_objeto_custo, 1, m.codigo_objeto_custo, null) codigo_objeto_custo,
               decode(E.codigo_especie_movimento, 'DB', abs(m.valor)*(-1), 0) debito,
               decode(E.codigo_especie_movimento, 'CR', decode(:listar_credito, 1, m.valor, 0), 0) credito,
               0 pagamento
        /* >>*/,
               decode(m.origem, 'C', 'Movimento de caixa', 'Movimento bancário') origem,
               M.id_movimento documento,
               null numero_documento,
               null parcela,
               null tipo_parceiro,
               null codigo_parceiro,
               null data_emissao,
               null data_vencimento,
               M.data data_baixa,
               decode(E.codigo_especie_movimento, 'DB', abs(m.valor)*(-1), m.valor) valor_documento,
               null proporcao,
               M.conta_corrente,
               H.descricao || decode(M.complemento_historico, null, null, ' - ' || M.complemento_historico) historico
        /*<< Qr_DespesaContabil */
         from norva_fin.movimento_bancario M
         join norva_fin.historico_bancario H on H.codigo_historico_bancario = M.codigo_historico
         join norva_fin.especie_movimento E on E.codigo_especie_movimento = M.codigo_especie_movimento
        where :listar_movimento_bancario = 1
          and M.data BETWEEN :DATA_INICIAL AND :DATA_FINAL + 0.99999
          and M.data < :data_base + 1
          and M.codigo_empresa = decode(:codigo_empresa,0,M.codigo_empresa,:codigo_empresa)
          and H.transferencia = 0
          and H.transferencia_automatica = 0
          and H.gera_movimento_contrapartida = 0
          and M.id_movimento_contrapartida is null
          and m.origem in ('B','C')
          and not exists (select 1 from norva_fin.recebimento_titulo rt
                           where rt.id_movimento = M.id_movimento)
          and not exists (select 1 from norva_fin.pagamento_titulo pt
                           where pt.id_movimento = M.id_movimento)
          and not exists (select 1 from norva_fin.movimento_cheque_pre mcp
                           where mcp.id_movimento = M.id_movimento)
          and not exists (select 1
                            from norva_fin.estorno_pagamento ep
                            join norva_fin.estorno_pagamento_titulo ept
                              on ept.sequencial_estorno_pagamento = ep.sequencial_estorno_pagamento
                            join norva_fin.titulo_pagar tp on tp.sequencial_titulo_pagar = ept.sequencial_titulo_pagar
                           where ep.id_movimento_estornado = M.id_movimento)
          and not exists (select 1
                            from norva_fin.estorno_pagamento ep
                            join norva_fin.estorno_pagamento_titulo ept
                              on ept.sequencial_estorno_pagamento = ep.sequencial_estorno_pagamento
                            join norva_fin.titulo_pagar tp on tp.sequencial_titulo_pagar = ept.sequencial_titulo_pagar
                           where ep.id_movimento_gerado = M.id_movimento)
          and not exists (select 1 from norva_fin.credito_INDEFINIDO ci
                           where ci.id_movimento = M.id_movimento)
        /* >>*/
        union all
        /* Recebimentos de títulos a receber */
        /*<< Qr_DespesaContabil */
        select t.sequencial_titulo_receber,
               t.codigo_empresa,
               t.codigo_empenho,
               decode(:listar_objeto_custo, 1, t.codigo_objeto_custo, null) codigo_objeto_custo,
               0 debito,
               r.valor_liquido credito,
               0 pagamento
        /* >>*/,
               'Recebimento de título' origem,
               R.sequencial_recebimento_titulo documento,
               t.numero_documento,
               t.parcela,
               'C' tipo_parceiro,
               t.codigo_cliente codigo_parceiro,
               t.data_emissao,
               t.data_vencimento,
               r.data data_baixa,
               r.valor_liquido valor_documento,
               null proporcao,
               null conta_corrente,
               null historico
        /*<< Qr_DespesaContabil */
         from norva_fin.titulo_receber t
         left join norva_fin.recebimento_titulo R on R.sequencial_titulo_receber = t.sequencial_titulo_receber
        where :listar_credito = 1
          and not exists (select 1
                            from norva_fin.tipo_baixa tb
                           where tb.codigo_tipo_baixa = t.codigo_tipo_baixa
                             and tb.tipo = 'N')
          and r.data < :data_base + 1
          and t.origem <> 'F'
          and decode(:tipo_data, 'V', t.data_vencimento,
                                 'B', r.data,
                                 'E', t.data_emissao,
                                 'C', trunc(t.data_criacao)) >= :data_inicial
          and decode(:tipo_data, 'V', t.data_vencimento,
                                 'B', r.data,
                                 'E', t.data_emissao,
                                 'C', trunc(t.data_criacao)) < :data_final + 1
          and t.situacao_aprovacao <> 'R'
          and t.codigo_empresa_local = decode(:codigo_empresa_local, 0, t.codigo_empresa_local, :codigo_empresa_local)
          and t.codigo_empresa = decode(:codigo_empresa,0,t.codigo_empresa,:codigo_empresa)
        /* >>*/) mov
  /*<< Qr_DespesaContabil */
   left join norva_ger.empenho e on e.codigo_empenho = mov.codigo_empenho
   left join norva_ger.objeto_custo obc on obc.codigo_objeto_custo = mov.codigo_objeto_custo
  where (nvl(mov.debito,0) + nvl(mov.credito,0)) <> 0
    /* Títulos a pagar convertidos em outros até a data base: contam os novos. O teste
       vale só para as linhas de pagamento: nas de recebimento a coluna traz um título
       a receber, cuja numeração nada tem a ver com a dos títulos a pagar. */
    and (mov.pagamento = 0
         or not exists (select 1
                          from norva_fin.item_conversao_pagar icp
                          join norva_fin.conversao_titulo_pagar ctp on ctp.sequencial_conversao = icp.sequencial_conversao
                         where icp.sequencial_titulo_pagar = mov.sequencial_titulo_pagar
                           and ctp.data < :data_base + 1))
    and nvl(e.codigo_empenho,0) = decode(:codigo_empenho,0,nvl(e.codigo_empenho,0),:codigo_empenho)
    /* Contas desconsideradas; uma conta que não está no cadastro não é desconsiderada. */
    and not exists (select 1 from norva.clausula_in c where c.chave = 2 and c.numero = e.codigo_empenho)
  /* >>*/
   and (:todas_linhas = 1
        or (decode(e.codigo_empenho, :linha_codigo_empenho, 1, 0) = 1
            and decode(obc.codigo_objeto_custo, :linha_codigo_objeto_custo, 1, 0) = 1))
 order by obc.codigo_objeto_custo, e.codigo_empenho, mov.data_baixa, mov.origem, mov.documento
