/* Acréscimos recebidos de clientes e descontos e abatimentos concedidos a eles.
   rec: os recebimentos do período somados por título; inst: os abatimentos de cada título,
   somados uma vez por título, por mais recebimentos que ele tenha no período, e só no período
   do seu primeiro recebimento: meses somados dão o ano.
   O último dia do período e a data base contam inteiros, a qualquer hora (data < dia + 1). */
select nvl(sum(acrescimo),0) acrescimo,
       nvl(sum(desconto),0) + nvl(sum(abatimento),0) desconto
  from (select x.sequencial_titulo_receber,
               sum(x.acrescimo) acrescimo,
               sum(x.desconto) desconto
          from (select t.sequencial_titulo_receber,
                       nvl(r.acrescimo1, 0) + nvl(r.acrescimo2, 0) acrescimo,
                       nvl(r.desconto1, 0) + nvl(r.desconto2, 0) desconto
                  from norva_fin.recebimento_titulo r
                  join norva_fin.titulo_receber t on r.sequencial_titulo_receber = t.sequencial_titulo_receber
                  join norva_fin.especie_titulo e on e.codigo_especie_titulo = t.codigo_especie_titulo
                 where r.data < :data_base + 1
                   and r.data >= :data_inicial
                   and r.data < :data_final + 1
                   and t.codigo_empresa_local = decode(:codigo_empresa_local,0, t.codigo_empresa_local, :codigo_empresa_local)
                   and t.codigo_empresa = :codigo_empresa
                   and not exists (select 1
                                     from norva_fin.relacionamento_titulo_receber rtr
                                     join norva_mat.nota_saida ns on ns.sequencial_nota_saida = rtr.sequencial_nota_saida
                                    where rtr.sequencial_titulo_receber = t.sequencial_titulo_receber
                                      and ns.situacao in('C','R'))
                union all
                select t.sequencial_titulo_receber,
                       nvl(r.acrescimo1, 0) + nvl(r.acrescimo2, 0) acrescimo,
                       nvl(r.desconto1, 0) + nvl(r.desconto2, 0) desconto
                  from norva_fin.recebimento_titulo_cheque r
                  join norva_fin.titulo_receber t on r.sequencial_titulo_receber = t.sequencial_titulo_receber
                  join norva_fin.especie_titulo e on e.codigo_especie_titulo = t.codigo_especie_titulo
                 where r.data < :data_base + 1
                   and r.data >= :data_inicial
                   and r.data < :data_final + 1
                   and t.codigo_empresa_local = decode(:codigo_empresa_local,0, t.codigo_empresa_local, :codigo_empresa_local)
                   and t.codigo_empresa = :codigo_empresa
                   and not exists (select 1
                                     from norva_fin.relacionamento_titulo_receber rtr
                                     join norva_mat.nota_saida ns on ns.sequencial_nota_saida = rtr.sequencial_nota_saida
                                    where rtr.sequencial_titulo_receber = t.sequencial_titulo_receber
                                      and ns.situacao in('C','R'))
                union all
                select t.sequencial_titulo_receber,
                       nvl(r.acrescimo1, 0) + nvl(r.acrescimo2, 0) acrescimo,
                       nvl(r.desconto1, 0) + nvl(r.desconto2, 0) desconto
                  from norva_fin.recebimento_fatura r
                  join norva_fin.tipo_baixa b on b.codigo_tipo_baixa = r.codigo_tipo_baixa
                  join norva_fin.titulo_receber t on r.sequencial_titulo_receber = t.sequencial_titulo_receber
                  join norva_fin.especie_titulo e on e.codigo_especie_titulo = t.codigo_especie_titulo
                 where b.tipo in ('D', 'F', 'N')
                   and r.data < :data_base + 1
                   and r.data >= :data_inicial
                   and r.data < :data_final + 1
                   and t.codigo_empresa_local = decode(:codigo_empresa_local,0, t.codigo_empresa_local, :codigo_empresa_local)
                   and t.codigo_empresa = :codigo_empresa
                   and not exists (select 1
                                     from norva_fin.relacionamento_titulo_receber rtr
                                     join norva_mat.nota_saida ns on ns.sequencial_nota_saida = rtr.sequencial_nota_saida
                                    where rtr.sequencial_titulo_receber = t.sequencial_titulo_receber
                                      and ns.situacao in('C','R'))) x
         group by x.sequencial_titulo_receber) rec
  left join (select inst.sequencial_titulo_receber,
                    sum(inst.abatimento) abatimento
               from (/* Abatimentos integrais */
                     select t.sequencial_titulo_receber,
                            nvl(to_number(i.complemento),0) abatimento
                       from norva_fin.instrucao_titulo i
                       join norva_fin.titulo_receber t on t.sequencial_titulo_receber = i.sequencial_titulo_receber
                       join norva_fin.instrucao_cobranca ic on ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
                       join norva_fin.parametros p on p.codigo_empresa = t.codigo_empresa
                      where i.data < :data_base + 1
                        and not exists (select 1
                                          from norva_fin.relacionamento_titulo_receber rtr
                                          join norva_mat.nota_saida ns on ns.sequencial_nota_saida = rtr.sequencial_nota_saida
                                         where rtr.sequencial_titulo_receber = t.sequencial_titulo_receber
                                           and ns.situacao in('C','R'))
                        and ic.devolucao = 0
                        and ic.atualiza_titulo = 1
                        and t.codigo_tipo_baixa is not null
                        and t.data_baixa_perda is null
                        and i.codigo_instrucao_cobranca in (p.instrucao_integral_deposito, p.codigo_instrucao_integral)
                        /* O abatimento já tomado como desconto de um recebimento não conta duas vezes.
                           Valem os recebimentos do título de qualquer data, para que a decisão
                           seja a mesma em todo período.
                           O complemento só é lido como número nas instruções de abatimento. */
                        and not exists (select 1
                                          from norva_fin.recebimento_titulo r
                                         where r.sequencial_titulo_receber = t.sequencial_titulo_receber
                                           and nvl(r.desconto1, 0) + nvl(r.desconto2, 0) =
                                               to_number(case when i.codigo_instrucao_cobranca in (p.instrucao_integral_deposito, p.codigo_instrucao_integral)
                                                              then i.complemento end)
                                        union all
                                        select 1
                                          from norva_fin.recebimento_titulo_cheque r
                                         where r.sequencial_titulo_receber = t.sequencial_titulo_receber
                                           and nvl(r.desconto1, 0) + nvl(r.desconto2, 0) =
                                               to_number(case when i.codigo_instrucao_cobranca in (p.instrucao_integral_deposito, p.codigo_instrucao_integral)
                                                              then i.complemento end)
                                        union all
                                        select 1
                                          from norva_fin.recebimento_fatura r
                                         where r.sequencial_titulo_receber = t.sequencial_titulo_receber
                                           and nvl(r.desconto1, 0) + nvl(r.desconto2, 0) =
                                               to_number(case when i.codigo_instrucao_cobranca in (p.instrucao_integral_deposito, p.codigo_instrucao_integral)
                                                              then i.complemento end))
                     union all
                     /* Abatimentos parciais */
                     select t.sequencial_titulo_receber,
                            nvl(to_number(i.complemento),0) abatimento
                       from norva_fin.instrucao_titulo i
                       join norva_fin.titulo_receber t on t.sequencial_titulo_receber = i.sequencial_titulo_receber
                       join norva_fin.instrucao_cobranca ic on ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
                       join norva_fin.parametros p on p.codigo_empresa = t.codigo_empresa
                      where i.data < :data_base + 1
                        and not exists (select 1
                                          from norva_fin.relacionamento_titulo_receber rtr
                                          join norva_mat.nota_saida ns on ns.sequencial_nota_saida = rtr.sequencial_nota_saida
                                         where rtr.sequencial_titulo_receber = t.sequencial_titulo_receber
                                           and ns.situacao in('C','R'))
                        and ic.devolucao = 0
                        and ic.atualiza_titulo = 1
                        and t.codigo_tipo_baixa is not null
                        and t.data_baixa_perda is null
                        and i.codigo_instrucao_cobranca not in (nvl(p.instrucao_integral_deposito,0), nvl(p.codigo_instrucao_integral,0))
                        and ic.campo_modificacao = 'A') inst
              /* Só no período do primeiro recebimento do título: nenhum recebimento lido pelo
                 demonstrativo (até a data base, nos tipos de baixa aceitos) antes do início. */
              where not exists (select 1
                                  from norva_fin.recebimento_titulo r
                                 where r.sequencial_titulo_receber = inst.sequencial_titulo_receber
                                   and r.data < :data_base + 1
                                   and r.data < :data_inicial
                                union all
                                select 1
                                  from norva_fin.recebimento_titulo_cheque r
                                 where r.sequencial_titulo_receber = inst.sequencial_titulo_receber
                                   and r.data < :data_base + 1
                                   and r.data < :data_inicial
                                union all
                                select 1
                                  from norva_fin.recebimento_fatura r
                                  join norva_fin.tipo_baixa b on b.codigo_tipo_baixa = r.codigo_tipo_baixa
                                 where r.sequencial_titulo_receber = inst.sequencial_titulo_receber
                                   and b.tipo in ('D', 'F', 'N')
                                   and r.data < :data_base + 1
                                   and r.data < :data_inicial)
              group by inst.sequencial_titulo_receber) inst
    on inst.sequencial_titulo_receber = rec.sequencial_titulo_receber
