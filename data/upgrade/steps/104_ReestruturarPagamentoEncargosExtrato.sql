-- Step 104, ReestruturarPagamentoEncargosExtrato: a payment of a receivable or a payable settled
-- in a batch into a bank account keeps, beside the link of its principal's statement entry, the
-- link of the entry of its interest, fine and other charges, so that reversing the payment
-- removes that entry and no other payment's. The column is made only when missing, so the
-- step can run again. Payments already there keep it empty (NULL): their reversal still finds
-- the charges' entry by description, day, account and amount; every payment written from now
-- on says its own (0: none).
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'LANCAMENTO_A_RECEBER_PG' AND RDB$FIELD_NAME = 'ID_BANCO_CONTA_EXTRATO_JUROS')) THEN
    EXECUTE STATEMENT 'ALTER TABLE LANCAMENTO_A_RECEBER_PG ADD ID_BANCO_CONTA_EXTRATO_JUROS INTEGER';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'LANCAMENTO_A_PAGAR_PG' AND RDB$FIELD_NAME = 'ID_BANCO_CONTA_EXTRATO_JUROS')) THEN
    EXECUTE STATEMENT 'ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD ID_BANCO_CONTA_EXTRATO_JUROS INTEGER';
END
^
