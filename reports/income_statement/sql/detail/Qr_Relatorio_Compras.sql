/* Detalhe das compras de cada grupo (Qr_Relatorio): os itens das notas de entrada, com a
   quantidade na unidade de entrada, o peso (a quantidade na unidade de estoque) e o valor.
   Os trechos entre os comentários "<< consulta" e ">>" são cópias literais da consulta do demonstrativo,
   com os mesmos parâmetros e as mesmas listas (um teste confere): o detalhe não se afasta do número.
   :todas_linhas = 1 traz todos os grupos; senão, só o grupo :linha_codigo_grupo.
   O grupo só tem compras no demonstrativo quando a quantidade, o peso ou o valor somados não
   são zero (grupo_*). */
select c.codigo_grupo,
       c.numero_nota,
       c.serie,
       c.data_entrada,
       c.codigo_fornecedor,
       c.fornecedor,
       c.codigo_material,
       c.descricao_material,
       c.unidade_entrada,
       c.compra_quantidade quantidade,
       c.compra_peso peso,
       c.compra_valor valor
  from (select compra.codigo_grupo,
               compra.sequencial_item_entrada,
               compra.numero_nota,
               compra.serie,
               compra.data_entrada,
               compra.codigo_fornecedor,
               compra.fornecedor,
               compra.codigo_material,
               compra.descricao_material,
               compra.unidade_entrada,
               compra.compra_quantidade,
               compra.compra_peso,
               compra.compra_valor,
               sum(compra.compra_quantidade) over (partition by compra.codigo_familia, compra.nome_grupo, compra.codigo_grupo) grupo_quantidade,
               sum(compra.compra_peso) over (partition by compra.codigo_familia, compra.nome_grupo, compra.codigo_grupo) grupo_peso,
               sum(compra.compra_valor) over (partition by compra.codigo_familia, compra.nome_grupo, compra.codigo_grupo) grupo_valor
          from (/*<< Qr_Relatorio */
                select i.unidade_entrada,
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
                /* >>*/,
                i.sequencial_item_entrada,
                n.numero_nota,
                n.serie,
                n.data_entrada,
                fn.codigo_fornecedor,
                fn.razao_social fornecedor,
                m.codigo_material,
                m.descricao descricao_material
                /*<< Qr_Relatorio */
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
                  and m.codigo_grupo = decode(:codigo_grupo, 0, m.codigo_grupo, :codigo_grupo)
                /* >>*/
                   and (:todas_linhas = 1 or m.codigo_grupo = :linha_codigo_grupo)) compra) c
 where (c.grupo_quantidade <> 0 or c.grupo_peso <> 0 or c.grupo_valor <> 0)
 order by c.codigo_grupo, c.data_entrada, c.numero_nota, c.sequencial_item_entrada
