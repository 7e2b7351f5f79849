-- Step 18, ReestruturarPlanoContaSinal: bank-statement link of payable settlements; chart-of-accounts sign.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD ID_BANCO_CONTA_EXTRATO INTEGER
^
-- An empty sign takes the one sign the other rows of the same account carry; two different
-- signs for one account make the statement fail and nothing changes.
UPDATE PLANO_CONTA P SET P.SINAL = (
  SELECT DISTINCT O.SINAL FROM PLANO_CONTA O
   WHERE O.CONTA = P.CONTA AND O.SINAL IS NOT NULL AND TRIM(O.SINAL) <> '')
WHERE P.SINAL IS NULL
^
