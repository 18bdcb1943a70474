/* Detalhe do estoque inicial ou do estoque final de cada grupo (Qr_Relatorio): os materiais
   de cada almoxarifado com a quantidade, o peso e o valor que o grupo soma.
   Os trechos entre os comentários "<< consulta" e ">>" são cópias literais da consulta do demonstrativo,
   com os mesmos parâmetros e as mesmas listas (um teste confere): o detalhe não se afasta do número.
   :coluna escolhe o lado, VALOR_ESTOQUE_INICIAL ou VALOR_ESTOQUE_FINAL. :todas_linhas = 1 traz
   todos os grupos; senão, só o grupo :linha_codigo_grupo.
   O grupo só tem estoque no demonstrativo quando algum dos seis números somados não é zero
   (grupo_*); um material sem quantidade, peso nem valor do lado pedido nada soma e fica de fora. */
select e.codigo_grupo,
       e.codigo_material,
       e.descricao_material,
       e.codigo_produto,
       e.codigo_almoxarifado,
       e.nome_almoxarifado,
       e.quantidade,
       e.peso,
       e.valor
  from (select estoque.codigo_grupo,
               estoque.codigo_material,
               estoque.descricao_material,
               estoque.codigo_produto,
               estoque.codigo_almoxarifado,
               estoque.nome_almoxarifado,
               decode(:coluna, 'VALOR_ESTOQUE_FINAL', estoque.quantidade_estoque_final,
                      estoque.quantidade_estoque_inicial) quantidade,
               decode(:coluna, 'VALOR_ESTOQUE_FINAL', estoque.peso_estoque_final,
                      estoque.peso_estoque_inicial) peso,
               decode(:coluna, 'VALOR_ESTOQUE_FINAL', estoque.valor_estoque_final,
                      estoque.valor_estoque_inicial) valor,
               sum(estoque.quantidade_estoque_inicial) over (partition by estoque.codigo_grupo, estoque.nome_grupo, estoque.codigo_familia) grupo_quantidade_inicial,
               sum(estoque.peso_estoque_inicial) over (partition by estoque.codigo_grupo, estoque.nome_grupo, estoque.codigo_familia) grupo_peso_inicial,
               sum(estoque.valor_estoque_inicial) over (partition by estoque.codigo_grupo, estoque.nome_grupo, estoque.codigo_familia) grupo_valor_inicial,
               sum(estoque.quantidade_estoque_final) over (partition by estoque.codigo_grupo, estoque.nome_grupo, estoque.codigo_familia) grupo_quantidade_final,
               sum(estoque.peso_estoque_final) over (partition by estoque.codigo_grupo, estoque.nome_grupo, estoque.codigo_familia) grupo_peso_final,
               sum(estoque.valor_estoque_final) over (partition by estoque.codigo_grupo, estoque.nome_grupo, estoque.codigo_familia) grupo_valor_final
          from (/*<< Qr_Relatorio */
                select pr.codigo_produto,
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
                /* >>*/,
                m.descricao descricao_material,
                al.nome nome_almoxarifado
                /*<< Qr_Relatorio */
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
                  and m.codigo_grupo = decode(nvl(:codigo_grupo,0),0,m.codigo_grupo,:codigo_grupo)
                /* >>*/
                   and (:todas_linhas = 1 or m.codigo_grupo = :linha_codigo_grupo)) estoque) e
 where (e.grupo_quantidade_inicial <> 0
        or e.grupo_peso_inicial <> 0
        or e.grupo_valor_inicial <> 0
        or e.grupo_quantidade_final <> 0
        or e.grupo_peso_final <> 0
        or e.grupo_valor_final <> 0)
   and (nvl(e.quantidade,0) <> 0 or nvl(e.peso,0) <> 0 or nvl(e.valor,0) <> 0)
 order by e.codigo_grupo, e.codigo_material, e.codigo_almoxarifado
