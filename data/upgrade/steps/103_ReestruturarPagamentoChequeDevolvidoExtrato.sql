-- Step 103, ReestruturarPagamentoChequeDevolvidoExtrato: a returned cheque's payment paid into a
-- bank account keeps the statement entry it was posted with (as a receivable's payment does), so
-- that reversing the payment removes that entry and the account's balance gives the money back.
-- Payments already there keep no link (0). The column is made only when missing, so the step
-- can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CHEQUE_EXTERNO_DEV_PAGTO' AND RDB$FIELD_NAME = 'ID_BANCO_CONTA_EXTRATO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CHEQUE_EXTERNO_DEV_PAGTO ADD ID_BANCO_CONTA_EXTRATO INTEGER';
END
^
UPDATE CHEQUE_EXTERNO_DEV_PAGTO SET ID_BANCO_CONTA_EXTRATO = 0 WHERE ID_BANCO_CONTA_EXTRATO IS NULL
^
