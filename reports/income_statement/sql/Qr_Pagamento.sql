-- Qr_Pagamento: statement to come.
select 0 x from norva.dual
