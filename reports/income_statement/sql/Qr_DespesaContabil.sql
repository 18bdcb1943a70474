/* Despesas do período por conta contábil (e por objeto de custo, quando pedido).
   Débitos negativos, créditos positivos: valor_total é a soma dos saldos de todas as linhas.
   Período Relativo a (tipo_data): V vencimento, B baixa, E emissão, C criação do título.
   O último dia do período e a data base contam inteiros, a qualquer hora (data < dia + 1). */
select desp.codigo_empenho,
       desp.descricao_empenho conta_contabil,
       desp.codigo_objeto_custo,
       decode(:listar_objeto_custo, 1, nvl(desp.descricao_objeto_custo, 'Sem Objeto de Custo'),
              desp.descricao_objeto_custo) descricao_objeto_custo,
       desp.credito,
       desp.debito,
       desp.saldo,
       desp.valor_total_despesas valor_total,
       decode(desp.valor_total_despesas, 0, 0,
              round(((desp.saldo / desp.valor_total_despesas) * 100), 5)) percentual,
       /* Numeradas na ordem do order by final (dentro de um objeto de custo, seu código e sua
          descrição não variam): a última linha impressa de cada objeto traz o número de
          linhas dele, que o rodapé do objeto lê. */
       row_number() over (partition by desp.codigo_objeto_custo
                              order by desp.codigo_empenho, desp.descricao_empenho) linha_objeto_custo,
       decode(desp.valor_total_despesas, 0, 0,
              round(((sum(desp.saldo) over (partition by desp.codigo_objeto_custo
                                                order by desp.codigo_objeto_custo)
                      / desp.valor_total_despesas) * 100), 3)) percentual_objeto_custo
  from (select e.codigo_empenho,
               e.descricao descricao_empenho,
               obc.codigo_objeto_custo,
               obc.descricao descricao_objeto_custo,
               nvl(sum(mov.debito),0) debito,
               nvl(sum(mov.credito),0) credito,
               sum(nvl(mov.credito,0)+nvl(mov.debito,0)) saldo,
               sum(sum(nvl(mov.credito,0)+nvl(mov.debito,0))) over () valor_total_despesas
          from (/* Pagamentos de títulos a pagar */
                select p.sequencial_titulo_pagar,
                       t.codigo_empresa,
                       c.codigo_empenho,
                       decode(:listar_objeto_custo, 1, c.codigo_objeto_custo, null) codigo_objeto_custo,
                       round(p.valor_liquido * decode( c.valor, null, 1, (((c.valor*100) / t.valor)/100) ), 2)*(-1) debito,
                       0 credito,
                       1 pagamento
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
                union all
                /* Pagamentos de faturas de títulos a pagar */
                select p.sequencial_titulo_pagar,
                       t.codigo_empresa,
                       c.codigo_empenho,
                       decode(:listar_objeto_custo, 1, c.codigo_objeto_custo, null) codigo_objeto_custo,
                       round(p.valor_liquido * decode( c.valor, null, 1, (((c.valor*100) / t.valor)/100) ), 2)*(-1) debito,
                       0 credito,
                       1 pagamento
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
                union all
                /* Movimentação bancária que não passou por títulos */
                select null sequencial_titulo_pagar,
                       M.codigo_empresa,
                       m.codigo_empenho,
                       decode(:listar_objeto_custo, 1, m.codigo_objeto_custo, null) codigo_objeto_custo,
                       decode(E.codigo_especie_movimento, 'DB', abs(m.valor)*(-1), 0) debito,
                       decode(E.codigo_especie_movimento, 'CR', decode(:listar_credito, 1, m.valor, 0), 0) credito,
                       0 pagamento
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
                union all
                /* Recebimentos de títulos a receber */
                select t.sequencial_titulo_receber,
                       t.codigo_empresa,
                       t.codigo_empenho,
                       decode(:listar_objeto_custo, 1, t.codigo_objeto_custo, null) codigo_objeto_custo,
                       0 debito,
                       r.valor_liquido credito,
                       0 pagamento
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
                   and t.codigo_empresa = decode(:codigo_empresa,0,t.codigo_empresa,:codigo_empresa)) mov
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
         group by e.codigo_empenho, e.descricao, obc.codigo_objeto_custo, obc.descricao) desp
 order by codigo_objeto_custo, descricao_objeto_custo, codigo_empenho, descricao_empenho
