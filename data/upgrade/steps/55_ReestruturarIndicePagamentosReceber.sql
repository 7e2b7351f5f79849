-- Step 55, ReestruturarIndicePagamentosReceber: a settlement, its reversal and every listing of a
-- receivable read its payments by the receivable, which no index served (each payment read the
-- whole table of payments). The index is made only when the table has none that starts with
-- that column (one of the office's own), so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                  WHERE I.RDB$RELATION_NAME = 'LANCAMENTO_A_RECEBER_PG' AND S.RDB$FIELD_NAME = 'ID_LANCAMENTO_A_RECEBER'
                    AND S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0
                    AND I.RDB$EXPRESSION_SOURCE IS NULL)) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_LANC_A_RECEBER_PG_LANC ON LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER)';
END
^
