-- Step 96, ReestruturarPagamentoReceberExtrato: a receivable's payment paid into a bank
-- account keeps the statement entry it was posted with (as a payable's payment does), so that
-- reversing the payment removes that entry and the account's balance gives the money back.
-- Payments already there keep no link (0). The column is made only when missing, so the step
-- can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'LANCAMENTO_A_RECEBER_PG' AND RDB$FIELD_NAME = 'ID_BANCO_CONTA_EXTRATO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE LANCAMENTO_A_RECEBER_PG ADD ID_BANCO_CONTA_EXTRATO INTEGER';
END
^
UPDATE LANCAMENTO_A_RECEBER_PG SET ID_BANCO_CONTA_EXTRATO = 0 WHERE ID_BANCO_CONTA_EXTRATO IS NULL
^
