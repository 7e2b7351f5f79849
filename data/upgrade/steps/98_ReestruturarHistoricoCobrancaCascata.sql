-- Step 98, ReestruturarHistoricoCobrancaCascata: a receivable's collection history goes with the
-- receivable. Every routine that deletes receivables (reopening a receipt or an order, a
-- refinancing, a lot's reversal) would otherwise stop at the history's foreign key. The key is
-- made again only while it does not cascade.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'FK_HISTORICO_COBRANCA_LAR'
              AND RDB$DELETE_RULE <> 'CASCADE')) THEN
  BEGIN
    EXECUTE STATEMENT 'ALTER TABLE HISTORICO_COBRANCA DROP CONSTRAINT FK_HISTORICO_COBRANCA_LAR';
    EXECUTE STATEMENT 'ALTER TABLE HISTORICO_COBRANCA ADD CONSTRAINT FK_HISTORICO_COBRANCA_LAR FOREIGN KEY (ID_LANCTO_A_RECEBER, ID_EMPRESA) '
                      || 'REFERENCES LANCAMENTO_A_RECEBER (ID, ID_EMPRESA) ON DELETE CASCADE';
  END
END
^
