/* Lucro Líquido = Lucro Bruto - Total das Despesas
   Transf Lucros e Prejuizos = Lucro Líquido
   Saldo Apurado no Período = Lucro Líquido - Transf Lucros e Prejuizos
   % sobre Vendas = Lucro liquido / Soma valor Vendas * 100
   As despesas chegam negativas: a subtração é feita como soma. */
select t.lucro_bruto,
       t.lucro_liquido,
       t.transf_lucros_prejuizos,
       (t.lucro_liquido-t.lucro_liquido) Saldo_Apurado_Periodo,
       case when (nvl(:valor_Venda,0) <> 0) then ((t.lucro_liquido/:valor_Venda)*100) else 0 end perc_sobre_Faturamento
  from (select tmp.lucro_bruto,
               tmp.total_despesas,
               (nvl(tmp.lucro_bruto,0)+ nvl(tmp.total_despesas,0)) lucro_liquido,
               (nvl(tmp.lucro_bruto,0)+ nvl(tmp.total_despesas,0)) transf_lucros_prejuizos
          from (select :lucro_bruto lucro_bruto,
                       :total_despesas total_despesas
                  from norva.dual) tmp) t
