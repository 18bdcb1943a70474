-- Qr_DespesaContabil: statement to come.
select 0 x from norva.dual
