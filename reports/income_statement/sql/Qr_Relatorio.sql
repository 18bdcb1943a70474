/* Demonstrativo do Resultado do Exercício: estoque inicial, compras, vendas e estoque final
   por grupo de estoque, com o custo das mercadorias vendidas e o lucro bruto.
   fat: vendas faturadas por linha; dev: devoluções e bonificações por linha, sem as notas
   canceladas, como nas faturadas. */
with fat as (
  select y.sequencial_linha,
         y.codigo_familia,
         y.codigo_grupo,
         y.nome_grupo,
         sum(y.quantidade) quantidade,
         sum(y.peso) peso,
         sum(y.valor_bruto) valor_bruto
    from (select x.codigo_produto,
                 x.codigo_unidade_medida,
                 x.sequencial_linha,
                 x.codigo_familia,
                 x.codigo_grupo,
                 x.nome_grupo,
                 sum(x.quantidade) quantidade,
                 sum(x.peso) peso,
                 sum(x.venda_bruta_temp + x.frete + stipi + nvl(x.despesas_acessorias,0)) valor_bruto,
                 sum(x.desconto) desconto,
                 sum(x.icms) icms,
                 sum(x.comissao) comissao
            from (select to_number(rvf.codigo_produto) codigo_produto,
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
                     and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)) x
           group by x.codigo_produto, x.codigo_unidade_medida, x.sequencial_linha,
                    x.codigo_familia, x.codigo_grupo, x.nome_grupo) y
   group by y.sequencial_linha, y.codigo_familia, y.codigo_grupo, y.nome_grupo),
dev as (
  select y.sequencial_linha,
         y.codigo_familia,
         y.codigo_grupo,
         y.nome_grupo,
         round(sum(y.quantidade),3) quantidade,
         round(sum(y.peso),3) peso,
         round(sum(y.valor_bruto),3) valor_bruto
    from (select x.codigo_produto,
                 x.codigo_unidade_medida,
                 x.sequencial_linha,
                 x.codigo_familia,
                 x.codigo_grupo,
                 x.nome_grupo,
                 sum(x.quantidade) quantidade,
                 sum(x.peso) peso,
                 sum(x.venda_bruta_temp + x.frete + stipi + nvl(x.despesas_acessorias,0)) valor_bruto
            from (select to_number(rvf.codigo_produto) codigo_produto,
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
                     and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)) x
           group by x.codigo_produto, x.codigo_unidade_medida, x.sequencial_linha,
                    x.codigo_familia, x.codigo_grupo, x.nome_grupo
          union all
          /* Vendas de Bonificação */
          select x.codigo_produto,
                 x.codigo_unidade_medida,
                 x.sequencial_linha,
                 x.codigo_familia,
                 x.codigo_grupo,
                 x.nome_grupo,
                 sum(x.quantidade) quantidade,
                 sum(x.peso) peso,
                 sum(x.venda_bruta_temp + x.frete + stipi + nvl(x.despesas_acessorias,0)) valor_bruto
            from (select to_number(rvf.codigo_produto) codigo_produto,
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
                     and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)) x
           group by x.codigo_produto, x.codigo_unidade_medida, x.sequencial_linha,
                    x.codigo_familia, x.codigo_grupo, x.nome_grupo) y
   group by y.sequencial_linha, y.codigo_familia, y.codigo_grupo, y.nome_grupo)
select mov.codigo_grupo,
       mov.nome_grupo,
       mov.quantidade_estoque_inicial,
       mov.peso_estoque_inicial,
       mov.valor_estoque_inicial,
       mov.compra_quantidade,
       mov.compra_peso,
       mov.compra_valor,
       mov.venda_quantidade,
       mov.venda_peso,
       mov.venda_valor,
       mov.quantidade_estoque_final,
       mov.peso_estoque_final,
       mov.valor_estoque_final,
       sum(mov.venda_valor) over() valor_total_venda,
       sum(mov.saldo) over() saldo,
       sum(mov.venda_valor) over() - sum(mov.saldo) over() Lucro_Bruto
  from (select movimentacao.codigo_grupo,
               movimentacao.nome_grupo,
               sum(movimentacao.quantidade_estoque_inicial) quantidade_estoque_inicial,
               sum(movimentacao.peso_estoque_inicial) peso_estoque_inicial,
               sum(movimentacao.valor_estoque_inicial) valor_estoque_inicial,
               sum(movimentacao.compra_quantidade) compra_quantidade,
               sum(movimentacao.compra_peso) compra_peso,
               sum(movimentacao.compra_valor) compra_valor,
               sum(movimentacao.venda_quantidade) venda_quantidade,
               sum(movimentacao.venda_peso) venda_peso,
               sum(movimentacao.venda_valor) venda_valor,
               sum(movimentacao.quantidade_estoque_final) quantidade_estoque_final,
               sum(movimentacao.peso_estoque_final) peso_estoque_final,
               sum(movimentacao.valor_estoque_final) valor_estoque_final,
               sum(movimentacao.valor_estoque_inicial) + sum(movimentacao.compra_valor)
                 - sum(movimentacao.valor_estoque_final) Saldo
          from (/* Estoque */
                select estoque.codigo_grupo,
                       estoque.nome_grupo,
                       estoque.codigo_familia,
                       sum(estoque.quantidade_estoque_inicial) quantidade_estoque_inicial,
                       sum(estoque.peso_estoque_inicial) peso_estoque_inicial,
                       sum(estoque.valor_estoque_inicial) valor_estoque_inicial,
                       0 compra_quantidade,
                       0 compra_peso,
                       0 compra_valor,
                       0 venda_quantidade,
                       0 venda_peso,
                       0 venda_valor,
                       sum(estoque.quantidade_estoque_final) quantidade_estoque_final,
                       sum(estoque.peso_estoque_final) peso_estoque_final,
                       sum(estoque.valor_estoque_final) valor_estoque_final
                  from (select pr.codigo_produto,
                               pr.sequencial_produto,
                               pr.descricao descricao_produto,
                               al.codigo_empresa,
                               al.codigo_almoxarifado,
                               m.codigo_material,
                               g.codigo_grupo,
                               g.nome nome_grupo,
                               f.codigo_familia,
                               (select quantidade from table (norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_inicial)-1))) quantidade_estoque_inicial,
                               nvl(norva_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(:data_inicial -1 )),0) peso_estoque_inicial,
                               round(nvl((norva_mat.custo_medio(m.codigo_material, to_date(:data_inicial)-1, al.codigo_empresa) * norva_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(:data_inicial)-1)),0),6) valor_estoque_inicial,
                               (select quantidade from table (norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_final)))) quantidade_estoque_final,
                               nvl(norva_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(:data_final)),0) peso_estoque_final,
                               round(nvl((norva_mat.custo_medio(m.codigo_material, to_date(:data_final), al.codigo_empresa) * norva_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(:data_final))),0),6) valor_estoque_final
                          from norva_mat.material m
                          join norva_mat.familia f on f.codigo_familia = m.codigo_familia
                          join norva_mat.grupo g on g.codigo_grupo = m.codigo_grupo
                                                and g.codigo_familia = m.codigo_familia
                                                and f.codigo_familia = g.codigo_familia
                          left join (select p.codigo_material, min(p.sequencial_produto) sequencial_produto
                                       from norva_ven.produto p
                                      group by p.codigo_material) pm on pm.codigo_material = m.codigo_material
                          left join norva_ven.produto pr on pr.sequencial_produto = pm.sequencial_produto
                          join norva_mat.estoque es on es.codigo_material = m.codigo_material
                          join norva_mat.almoxarifado al on al.codigo_almoxarifado = es.codigo_almoxarifado
                         where al.codigo_almoxarifado in (select numero from norva.clausula_in c where c.chave = 1)
                           and al.codigo_empresa = decode(nvl(:codigo_empresa,0),0,al.codigo_empresa,:codigo_empresa)
                           and m.aplicacao_direta <> 1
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
                           and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)) estoque
                 group by estoque.codigo_grupo, estoque.nome_grupo, estoque.codigo_familia
                having sum(estoque.quantidade_estoque_inicial) <> 0
                    or sum(estoque.peso_estoque_inicial) <> 0
                    or sum(estoque.valor_estoque_inicial) <> 0
                    or sum(estoque.quantidade_estoque_final) <> 0
                    or sum(estoque.peso_estoque_final) <> 0
                    or sum(estoque.valor_estoque_final) <> 0
                union all
                /* Compras */
                select compra.codigo_grupo,
                       compra.nome_grupo,
                       compra.codigo_familia,
                       0 quantidade_estoque_inicial,
                       0 peso_estoque_inicial,
                       0 valor_estoque_inicial,
                       sum(compra.compra_quantidade) compra_quantidade,
                       sum(compra.compra_peso) compra_peso,
                       sum(compra.compra_valor) compra_valor,
                       0 venda_quantidade,
                       0 venda_peso,
                       0 venda_valor,
                       0 quantidade_estoque_final,
                       0 peso_estoque_final,
                       0 valor_estoque_final
                  from (select i.unidade_entrada,
                               round(i.valor_unitario * i.quantidade, 2) valor_total_item,
                               pr.codigo_produto,
                               pr.descricao descricao_produto,
                               i.valor_unitario,
                               m.codigo_familia,
                               g.nome nome_grupo,
                               g.codigo_grupo,
                               i.quantidade compra_quantidade,
                               norva_mat.pkg_conta_corrente_estoque.quantidade_convertida(i.codigo_material,i.quantidade,i.unidade_entrada) compra_peso,
                               (nvl(i.valor_mercadoria,0) + nvl(i.valor_ipi,0) + nvl(i.valor_icms_st,0) + nvl(i.valor_frete,0) + nvl(i.despesas_acessorias,0)) - (nvl(i.valor_desconto_item,0) + nvl(i.desconto_nota,0)) compra_valor
                          from norva_mat.nota_entrada n
                          join norva_mat.categoria_nota_entrada c on c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
                          join norva_mat.fornecedor fn on fn.codigo_fornecedor = n.codigo_fornecedor
                          join norva_mat.item_entrada i on i.sequencial_nota_entrada = n.sequencial_nota_entrada
                          join norva_mat.material m on m.codigo_material = i.codigo_material
                          join norva_mat.grupo g on g.codigo_grupo = m.codigo_grupo
                                                and g.codigo_familia = m.codigo_familia
                          join norva_mat.familia f on f.codigo_familia = m.codigo_familia
                                                  and f.codigo_familia = g.codigo_familia
                          left join (select p.codigo_material, min(p.sequencial_produto) sequencial_produto
                                       from norva_ven.produto p
                                      group by p.codigo_material) pm on pm.codigo_material = m.codigo_material
                          left join norva_ven.produto pr on pr.sequencial_produto = pm.sequencial_produto
                         where n.sequencial_categoria_entrada in (select numero from norva.clausula_in c where c.chave = 4
                                                                  union all
                                                                  select n.sequencial_categoria_entrada
                                                                    from norva.dual
                                                                   where (select count(numero) from norva.clausula_in c where c.chave = 4) = 0)
                           and n.situacao = 'F'
                           and n.data_entrada between trunc(to_date(:data_inicial)) and trunc(to_date(:data_final))+0.99999
                           and n.codigo_empresa = decode(:codigo_empresa, 0,n.codigo_empresa, :codigo_empresa)
                           and exists (select 1 from norva.dual where :tipo = 'T'
                                       union all
                                       select 1
                                         from norva_mat.v_material vm
                                        where vm.codigo_grupo = g.codigo_grupo
                                          and vm.codigo_familia = g.codigo_familia
                                          and ((:tipo = 'P' and vm.tipo_material = 'P')
                                            or (:tipo = 'M' and vm.tipo_material <> 'P')))
                           and m.codigo_grupo not in (select numero from norva.clausula_in c where c.chave = 3)
                           and m.codigo_familia = decode(:codigo_familia, 0, m.codigo_familia, :codigo_familia)
                           and m.codigo_grupo = decode(:codigo_grupo, 0, m.codigo_grupo, :codigo_grupo)) compra
                 group by compra.codigo_familia, compra.nome_grupo, compra.codigo_grupo
                having sum(compra.compra_quantidade) <> 0
                    or sum(compra.compra_peso) <> 0
                    or sum(compra.compra_valor) <> 0
                union all
                /* Vendas */
                select vendas.codigo_grupo,
                       vendas.nome_grupo,
                       vendas.codigo_familia,
                       0 quantidade_estoque_inicial,
                       0 peso_estoque_inicial,
                       0 valor_estoque_inicial,
                       0 compra_quantidade,
                       0 compra_peso,
                       0 compra_valor,
                       vendas.venda_quantidade,
                       vendas.venda_peso,
                       vendas.venda_valor,
                       0 quantidade_estoque_final,
                       0 peso_estoque_final,
                       0 valor_estoque_final
                  from (select k.codigo_grupo,
                               k.nome_grupo,
                               k.codigo_familia,
                               sum(nvl(k.quantidade_faturada,0) - nvl(k.quantidade_devolvida,0)) venda_quantidade,
                               sum(nvl(k.peso_faturado,0) - nvl(k.peso_devolvido,0)) venda_peso,
                               sum(nvl(k.valor_faturado,0) - nvl(k.valor_devolvido,0)) venda_valor
                          from (select fat.sequencial_linha,
                                       fat.codigo_familia,
                                       fat.codigo_grupo,
                                       fat.nome_grupo,
                                       1 origem,
                                       fat.quantidade quantidade_faturada,
                                       fat.peso peso_faturado,
                                       fat.valor_bruto valor_faturado,
                                       0 quantidade_devolvida,
                                       0 peso_devolvido,
                                       0 valor_devolvido
                                  from fat
                                  left join dev d on d.sequencial_linha = fat.sequencial_linha
                                union
                                select dev.sequencial_linha,
                                       dev.codigo_familia,
                                       dev.codigo_grupo,
                                       dev.nome_grupo,
                                       98 origem,
                                       0 quantidade_faturada,
                                       0 peso_faturado,
                                       0 valor_faturado,
                                       dev.quantidade quantidade_devolvida,
                                       dev.peso peso_devolvido,
                                       dev.valor_bruto valor_devolvido
                                  from dev
                                  left join fat ft on ft.sequencial_linha = dev.sequencial_linha) k
                         group by k.codigo_grupo, k.nome_grupo, k.codigo_familia) vendas
                 where vendas.venda_quantidade <> 0
                    or vendas.venda_peso <> 0
                    or vendas.venda_valor <> 0) movimentacao
         group by movimentacao.codigo_grupo, movimentacao.nome_grupo
         order by movimentacao.codigo_grupo) mov
 order by mov.codigo_grupo, mov.nome_grupo
