/* Acréscimos pagos a fornecedores e descontos obtidos deles.
   O último dia do período e a data base contam inteiros, a qualquer hora (data < dia + 1). */
select nvl(sum(rel.acrescimo),0) pagamento_acrescimo,
       nvl(sum(rel.desconto),0) pagamento_desconto
  from (/* Pagamentos de títulos */
        select tit.sequencial_titulo_pagar,
               trunc((nvl(pag.acrescimo1,0) + nvl(pag.acrescimo2,0)), 2) acrescimo,
               trunc((nvl(pag.desconto1,0) + nvl(pag.desconto2, 0)), 2) desconto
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
        union all
        /* Pagamentos de faturas */
        select tit.sequencial_titulo_pagar,
               trunc((nvl(pag.acrescimo1,0) + nvl(pag.acrescimo2,0)), 2) acrescimo,
               trunc((nvl(pag.desconto1,0) + nvl(pag.desconto2, 0)), 2) desconto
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
        union all
        /* Títulos com abatimento */
        select tit.sequencial_titulo_pagar,
               tit.taxa_boleto acrescimo,
               0 desconto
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
           and tit.data_emissao < :data_final + 1) rel
