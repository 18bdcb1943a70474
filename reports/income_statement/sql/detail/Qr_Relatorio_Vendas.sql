/* Detalhe das vendas de cada grupo (Qr_Relatorio): os itens das notas de saída, as vendas e
   remessas faturadas (V, R) com sinal positivo, as devoluções (D) e bonificações (B) com sinal
   negativo, com a quantidade, o peso e o valor de cada um.
   Os trechos entre os comentários "<< consulta" e ">>" são cópias literais da consulta do demonstrativo,
   com os mesmos parâmetros e as mesmas listas (um teste confere): o detalhe não se afasta do número.
   :todas_linhas = 1 traz todos os grupos; senão, só o grupo :linha_codigo_grupo.
   itens: os itens que fat e dev somam (faturada = 1 em fat). linhas: as somas por linha de produto
   e grupo, as devoluções e bonificações arredondadas a três casas como em dev; quando o
   arredondamento muda a soma, uma linha de ajuste o mostra, para que o detalhe some o número.
   grupos: os grupos cujas vendas líquidas (quantidade, peso ou valor) não são zero, como o
   demonstrativo os mostra. Um item sem valor do produto conta na quantidade e no peso, com valor 0. */
with itens as (
  select x.sequencial_linha,
         x.codigo_familia,
         x.codigo_grupo,
         x.nome_grupo,
         1 faturada,
         x.sequencial_item_nota_saida,
         x.numero_nota,
         x.serie,
         x.data_faturamento,
         x.codigo_cliente,
         x.operacao,
         x.codigo_material,
         x.descricao_material,
         x.quantidade,
         x.peso,
         x.venda_bruta_temp + x.frete + stipi + nvl(x.despesas_acessorias,0) valor_bruto
    from (/*<< Qr_Relatorio */
          select to_number(rvf.codigo_produto) codigo_produto,
                 rvf.codigo_unidade_medida,
                 rvf.sequencial_linha,
                 m.codigo_familia,
                 m.codigo_grupo,
                 g.nome nome_grupo,
                 decode(ct.nota_complemento, 1,
                        decode(nvl(rvf.quantidade_unitaria,0), 0, 1, nvl(rvf.quantidade_unitaria,0)),
                        nvl(rvf.quantidade_unitaria,0)) quantidade,
                 decode(ct.nota_complemento, 1,
                        decode(nvl(rvf.quantidade_peso,0), 0, 1, nvl(rvf.quantidade_peso,0)),
                        nvl(rvf.quantidade_peso,0)) peso,
                 rvf.valor_produto_item venda_bruta_temp,
                 nvl(rvf.valor_frete,0) frete,
                 nvl(nvl(rvf.icms_st,0) + nvl(rvf.valor_ipi,0),0) stipi,
                 nvl(rvf.despesas_acessorias,0) despesas_acessorias,
                 nvl(rvf.valor_desconto,0) desconto,
                 nvl(rvf.valor_icms,0) icms,
                 nvl(rvf.valor_comissao,0) comissao
          /* >>*/,
          rvf.sequencial_item_nota_saida,
          rvf.numero_nota,
          rvf.serie,
          rvf.data_faturamento,
          rvf.codigo_cliente,
          rvf.operacao_categoria operacao,
          m.codigo_material,
          m.descricao descricao_material
          /*<< Qr_Relatorio */
           from norva_ven.v_relacao_faturamento rvf
           join norva_mat.material m on m.codigo_material = rvf.codigo_material
           join norva_mat.grupo g on g.codigo_grupo = m.codigo_grupo
                                 and g.codigo_familia = m.codigo_familia
           left join (select p.codigo_material, min(p.sequencial_produto) sequencial_produto
                        from norva_ven.produto p
                       group by p.codigo_material) pm on pm.codigo_material = m.codigo_material
           left join norva_ven.produto pr on pr.sequencial_produto = pm.sequencial_produto
           left join norva_ven.categoria_pedido ct on rvf.categoria_saida = ct.sequencial_categoria_pedido
          where rvf.operacao_categoria in ('V', 'R')
            and rvf.situacao_nota not in ('C','R')
            and rvf.codigo_empresa = decode(nvl(:codigo_empresa,0),0,rvf.codigo_empresa,:codigo_empresa)
            and rvf.data_faturamento between trunc(to_date(:data_inicial)) and trunc(to_date(:data_final))+0.99999
            and exists (select 1 from norva.dual where :tipo = 'T'
                        union all
                        select 1
                          from norva_mat.v_material vm
                         where vm.codigo_grupo = g.codigo_grupo
                           and vm.codigo_familia = g.codigo_familia
                           and ((:tipo = 'P' and vm.tipo_material = 'P')
                             or (:tipo = 'M' and vm.tipo_material <> 'P')))
            and m.codigo_grupo not in (select numero from norva.clausula_in c where c.chave = 3)
            and m.codigo_familia = decode(nvl(:codigo_familia,0),0,m.codigo_familia,:codigo_familia)
            and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)
          /* >>*/
           and (:todas_linhas = 1 or m.codigo_grupo = :linha_codigo_grupo)) x
  union all
  /* Devoluções */
  select x.sequencial_linha,
         x.codigo_familia,
         x.codigo_grupo,
         x.nome_grupo,
         0 faturada,
         x.sequencial_item_nota_saida,
         x.numero_nota,
         x.serie,
         x.data_faturamento,
         x.codigo_cliente,
         x.operacao,
         x.codigo_material,
         x.descricao_material,
         x.quantidade,
         x.peso,
         x.venda_bruta_temp + x.frete + stipi + nvl(x.despesas_acessorias,0) valor_bruto
    from (/*<< Qr_Relatorio */
          select to_number(rvf.codigo_produto) codigo_produto,
                 rvf.codigo_unidade_medida,
                 rvf.sequencial_linha,
                 m.codigo_familia,
                 m.codigo_grupo,
                 g.nome nome_grupo,
                 nvl(rvf.quantidade_devolvida,0) quantidade,
                 nvl(rvf.peso_devolvido,0) peso,
                 rvf.valor_produto_item venda_bruta_temp,
                 nvl(rvf.valor_frete,0) frete,
                 nvl(nvl(rvf.icms_st,0) + nvl(rvf.valor_ipi,0),0) stipi,
                 nvl(rvf.despesas_acessorias,0) despesas_acessorias
          /* >>*/,
          rvf.sequencial_item_nota_saida,
          rvf.numero_nota,
          rvf.serie,
          rvf.data_faturamento,
          rvf.codigo_cliente,
          rvf.operacao_categoria operacao,
          m.codigo_material,
          m.descricao descricao_material
          /*<< Qr_Relatorio */
           from norva_ven.v_relacao_faturamento rvf
           join norva_mat.material m on m.codigo_material = rvf.codigo_material
           join norva_mat.grupo g on g.codigo_grupo = m.codigo_grupo
                                 and g.codigo_familia = m.codigo_familia
           left join (select p.codigo_material, min(p.sequencial_produto) sequencial_produto
                        from norva_ven.produto p
                       group by p.codigo_material) pm on pm.codigo_material = m.codigo_material
           left join norva_ven.produto pr on pr.sequencial_produto = pm.sequencial_produto
          where rvf.operacao_categoria like 'D'
            and ((rvf.quantidade_devolvida <> 0) or (nvl(rvf.peso_devolvido,0) <> 0))
            and rvf.situacao_nota <> 'C'
            and rvf.codigo_empresa = decode(nvl(:codigo_empresa,0),0,rvf.codigo_empresa,:codigo_empresa)
            and rvf.data_faturamento between trunc(to_date(:data_inicial)) and trunc(to_date(:data_final))+0.99999
            and exists (select 1 from norva.dual where :tipo = 'T'
                        union all
                        select 1
                          from norva_mat.v_material vm
                         where vm.codigo_grupo = g.codigo_grupo
                           and vm.codigo_familia = g.codigo_familia
                           and ((:tipo = 'P' and vm.tipo_material = 'P')
                             or (:tipo = 'M' and vm.tipo_material <> 'P')))
            and m.codigo_grupo not in (select numero from norva.clausula_in c where c.chave = 3)
            and m.codigo_familia = decode(nvl(:codigo_familia,0),0,m.codigo_familia,:codigo_familia)
            and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)
          /* >>*/
           and (:todas_linhas = 1 or m.codigo_grupo = :linha_codigo_grupo)) x
  union all
  /* Bonificações */
  select x.sequencial_linha,
         x.codigo_familia,
         x.codigo_grupo,
         x.nome_grupo,
         0 faturada,
         x.sequencial_item_nota_saida,
         x.numero_nota,
         x.serie,
         x.data_faturamento,
         x.codigo_cliente,
         x.operacao,
         x.codigo_material,
         x.descricao_material,
         x.quantidade,
         x.peso,
         x.venda_bruta_temp + x.frete + stipi + nvl(x.despesas_acessorias,0) valor_bruto
    from (/*<< Qr_Relatorio */
          select to_number(rvf.codigo_produto) codigo_produto,
                 rvf.codigo_unidade_medida,
                 rvf.sequencial_linha,
                 m.codigo_familia,
                 m.codigo_grupo,
                 g.nome nome_grupo,
                 nvl(rvf.quantidade_unitaria,0) quantidade,
                 nvl(rvf.quantidade_peso,0) peso,
                 rvf.valor_produto_item venda_bruta_temp,
                 nvl(rvf.valor_frete,0) frete,
                 nvl(nvl(rvf.icms_st,0) + nvl(rvf.valor_ipi,0),0) stipi,
                 nvl(rvf.despesas_acessorias,0) despesas_acessorias
          /* >>*/,
          rvf.sequencial_item_nota_saida,
          rvf.numero_nota,
          rvf.serie,
          rvf.data_faturamento,
          rvf.codigo_cliente,
          rvf.operacao_categoria operacao,
          m.codigo_material,
          m.descricao descricao_material
          /*<< Qr_Relatorio */
           from norva_ven.v_relacao_faturamento rvf
           join norva_mat.material m on m.codigo_material = rvf.codigo_material
           join norva_mat.grupo g on g.codigo_grupo = m.codigo_grupo
                                 and g.codigo_familia = m.codigo_familia
           left join (select p.codigo_material, min(p.sequencial_produto) sequencial_produto
                        from norva_ven.produto p
                       group by p.codigo_material) pm on pm.codigo_material = m.codigo_material
           left join norva_ven.produto pr on pr.sequencial_produto = pm.sequencial_produto
          where rvf.operacao_categoria like 'B'
            and rvf.situacao_nota <> 'C'
            and rvf.codigo_empresa = decode(nvl(:codigo_empresa,0),0,rvf.codigo_empresa,:codigo_empresa)
            and rvf.data_faturamento between trunc(to_date(:data_inicial)) and trunc(to_date(:data_final))+0.99999
            and exists (select 1 from norva.dual where :tipo = 'T'
                        union all
                        select 1
                          from norva_mat.v_material vm
                         where vm.codigo_grupo = g.codigo_grupo
                           and vm.codigo_familia = g.codigo_familia
                           and ((:tipo = 'P' and vm.tipo_material = 'P')
                             or (:tipo = 'M' and vm.tipo_material <> 'P')))
            and m.codigo_grupo not in (select numero from norva.clausula_in c where c.chave = 3)
            and m.codigo_familia = decode(nvl(:codigo_familia,0),0,m.codigo_familia,:codigo_familia)
            and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)
          /* >>*/
           and (:todas_linhas = 1 or m.codigo_grupo = :linha_codigo_grupo)) x),
linhas as (
  select i.sequencial_linha,
         i.codigo_familia,
         i.codigo_grupo,
         i.nome_grupo,
         i.faturada,
         decode(i.faturada, 1, sum(i.quantidade), round(sum(i.quantidade),3)) quantidade,
         decode(i.faturada, 1, sum(i.peso), round(sum(i.peso),3)) peso,
         decode(i.faturada, 1, sum(i.valor_bruto), round(sum(i.valor_bruto),3)) valor_bruto,
         sum(i.quantidade) quantidade_itens,
         sum(i.peso) peso_itens,
         sum(i.valor_bruto) valor_itens
    from itens i
   group by i.sequencial_linha, i.codigo_familia, i.codigo_grupo, i.nome_grupo, i.faturada),
grupos as (
  select l.codigo_grupo,
         l.nome_grupo,
         l.codigo_familia
    from linhas l
   group by l.codigo_grupo, l.nome_grupo, l.codigo_familia
  having sum(decode(l.faturada, 1, nvl(l.quantidade,0), -nvl(l.quantidade,0))) <> 0
      or sum(decode(l.faturada, 1, nvl(l.peso,0), -nvl(l.peso,0))) <> 0
      or sum(decode(l.faturada, 1, nvl(l.valor_bruto,0), -nvl(l.valor_bruto,0))) <> 0)
select d.codigo_grupo,
       d.data_faturamento,
       d.numero_nota,
       d.serie,
       decode(d.operacao, 'V', 'Venda', 'R', 'Remessa', 'D', 'Devolução', 'B', 'Bonificação',
              'A', 'Arredondamento', d.operacao) operacao,
       d.codigo_cliente,
       (select cl.razao_social from norva_ven.cliente cl where cl.codigo_cliente = d.codigo_cliente) cliente,
       d.codigo_material,
       d.descricao_material,
       d.quantidade,
       d.peso,
       d.valor
  from (select i.codigo_grupo,
               i.data_faturamento,
               i.numero_nota,
               i.serie,
               i.operacao,
               i.codigo_cliente,
               i.codigo_material,
               i.descricao_material,
               i.sequencial_item_nota_saida,
               decode(i.faturada, 1, 1, -1) * i.quantidade quantidade,
               decode(i.faturada, 1, 1, -1) * i.peso peso,
               decode(i.faturada, 1, 1, -1) * nvl(i.valor_bruto,0) valor
          from itens i
          join grupos g on g.codigo_grupo = i.codigo_grupo
                       and g.nome_grupo = i.nome_grupo
                       and g.codigo_familia = i.codigo_familia
        union all
        /* Ajuste do arredondamento a três casas das devoluções e bonificações de uma linha de produto */
        select l.codigo_grupo,
               null data_faturamento,
               null numero_nota,
               null serie,
               'A' operacao,
               null codigo_cliente,
               null codigo_material,
               'Arredondamento das devoluções e bonificações da linha de produto ' || l.sequencial_linha descricao_material,
               null sequencial_item_nota_saida,
               -(nvl(l.quantidade,0) - nvl(l.quantidade_itens,0)) quantidade,
               -(nvl(l.peso,0) - nvl(l.peso_itens,0)) peso,
               -(nvl(l.valor_bruto,0) - nvl(l.valor_itens,0)) valor
          from linhas l
          join grupos g on g.codigo_grupo = l.codigo_grupo
                       and g.nome_grupo = l.nome_grupo
                       and g.codigo_familia = l.codigo_familia
         where l.faturada = 0
           and (abs(nvl(l.quantidade,0) - nvl(l.quantidade_itens,0)) >= 0.0000001
                or abs(nvl(l.peso,0) - nvl(l.peso_itens,0)) >= 0.0000001
                or abs(nvl(l.valor_bruto,0) - nvl(l.valor_itens,0)) >= 0.0000001)) d
 order by d.codigo_grupo, d.data_faturamento, d.numero_nota, d.sequencial_item_nota_saida
