/* Detalhe dos juros cobrados de clientes (ACRESCIMO) e dos descontos concedidos a eles
   (DESCONTO) de Qr_Recebimentos: os recebimentos de cada título e, nos descontos, os abatimentos
   do título, título a título. :coluna escolhe o número (ACRESCIMO ou DESCONTO); um documento que
   nada soma a ele fica de fora.
   Os trechos entre os comentários "<< consulta" e ">>" são cópias literais da consulta do demonstrativo,
   com os mesmos parâmetros (um teste confere): o detalhe não se afasta do número.
   recebimentos: as linhas que rec soma. abatimentos: as que inst soma, só dos títulos com
   recebimento em rec, como na junção do demonstrativo; cada abatimento conta uma vez. */
with recebimentos as (
    /*<< Qr_Recebimentos */
    select t.sequencial_titulo_receber,
           nvl(r.acrescimo1, 0) + nvl(r.acrescimo2, 0) acrescimo,
           nvl(r.desconto1, 0) + nvl(r.desconto2, 0) desconto
    /* >>*/,
           'Recebimento de título' fonte,
           r.sequencial_recebimento_titulo documento,
           r.data
    /*<< Qr_Recebimentos */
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
    /* >>*/
  union all
    /*<< Qr_Recebimentos */
    select t.sequencial_titulo_receber,
           nvl(r.acrescimo1, 0) + nvl(r.acrescimo2, 0) acrescimo,
           nvl(r.desconto1, 0) + nvl(r.desconto2, 0) desconto
    /* >>*/,
           'Recebimento com cheque' fonte,
           r.sequencial_recebimento_cheque documento,
           r.data
    /*<< Qr_Recebimentos */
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
    /* >>*/
  union all
    /*<< Qr_Recebimentos */
    select t.sequencial_titulo_receber,
           nvl(r.acrescimo1, 0) + nvl(r.acrescimo2, 0) acrescimo,
           nvl(r.desconto1, 0) + nvl(r.desconto2, 0) desconto
    /* >>*/,
           'Recebimento de fatura' fonte,
           r.sequencial_recebimento_fatura documento,
           r.data
    /*<< Qr_Recebimentos */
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
                         and ns.situacao in('C','R'))
    /* >>*/),
abatimentos as (
  /* Somados por instrução, como o demonstrativo os soma por título: o complemento só é lido
     como número nas linhas que passaram pelas condições, nunca antes de um filtro de fora. */
  select inst.sequencial_titulo_receber,
         inst.fonte,
         inst.documento,
         inst.data,
         sum(inst.abatimento) abatimento
    from (/* Abatimentos integrais */
          /*<< Qr_Recebimentos */
          select t.sequencial_titulo_receber,
                 nvl(to_number(i.complemento),0) abatimento
          /* >>*/,
                 'Abatimento integral' fonte,
                 i.sequencial_instrucao_titulo documento,
                 i.data
          /*<< Qr_Recebimentos */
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
          /* >>*/
          union all
          /* Abatimentos parciais */
          /*<< Qr_Recebimentos */
          select t.sequencial_titulo_receber,
                 nvl(to_number(i.complemento),0) abatimento
          /* >>*/,
                 'Abatimento parcial' fonte,
                 i.sequencial_instrucao_titulo documento,
                 i.data
          /*<< Qr_Recebimentos */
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
            and ic.campo_modificacao = 'A'
          /* >>*/) inst
  /*<< Qr_Recebimentos */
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
  /* >>*/
   group by inst.sequencial_titulo_receber, inst.fonte, inst.documento, inst.data)
select d.sequencial_titulo_receber,
       t.numero_documento,
       t.parcela,
       t.codigo_cliente,
       (select cl.razao_social from norva_ven.cliente cl where cl.codigo_cliente = t.codigo_cliente) cliente,
       d.fonte,
       d.documento,
       d.data,
       d.valor
  from (select r.sequencial_titulo_receber,
               r.fonte,
               r.documento,
               r.data,
               decode(:coluna, 'ACRESCIMO', r.acrescimo, 'DESCONTO', r.desconto, 0) valor
          from recebimentos r
        union all
        select a.sequencial_titulo_receber,
               a.fonte,
               a.documento,
               a.data,
               decode(:coluna, 'DESCONTO', a.abatimento, 0) valor
          from abatimentos a
         where exists (select 1 from recebimentos r where r.sequencial_titulo_receber = a.sequencial_titulo_receber)) d
  join norva_fin.titulo_receber t on t.sequencial_titulo_receber = d.sequencial_titulo_receber
 where d.valor <> 0
 order by d.sequencial_titulo_receber, d.data, d.fonte, d.documento
