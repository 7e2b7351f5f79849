-- Step 18, ReestruturarPlanoContaSinal: bank-statement link of payable settlements; chart-of-accounts sign.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD ID_BANCO_CONTA_EXTRATO INTEGER
^
-- An empty sign takes the one sign the other rows of the same account code carry; a code whose
-- rows carry different signs (two companies' charts) keeps its empty signs, and the others are
-- filled all the same.
UPDATE PLANO_CONTA P SET P.SINAL = (
  SELECT MAX(O.SINAL) FROM PLANO_CONTA O
   WHERE O.CONTA = P.CONTA AND O.SINAL IS NOT NULL AND TRIM(O.SINAL) <> '')
WHERE P.SINAL IS NULL
  AND (SELECT COUNT(DISTINCT O.SINAL) FROM PLANO_CONTA O
        WHERE O.CONTA = P.CONTA AND O.SINAL IS NOT NULL AND TRIM(O.SINAL) <> '') = 1
^
