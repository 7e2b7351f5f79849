-- Step 108, ReestruturarTituloAntecipadoValor: a receivable anticipated as a bank title keeps the
-- amount the bank advanced on it, what the client still owed on the day (the interest is charged
-- on it and the operation's gross adds it up), so that later payments or charges on the
-- receivable do not change an operation already made. Rows already there were charged on the
-- receivable's face value and keep it. The column is made only when missing, so the step can
-- run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'LANCAMENTO_A_RECEBER_ANTECIPADO' AND RDB$FIELD_NAME = 'VALOR_TITULO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE LANCAMENTO_A_RECEBER_ANTECIPADO ADD VALOR_TITULO DECIMAL(18,2)';
END
^
UPDATE LANCAMENTO_A_RECEBER_ANTECIPADO A SET A.VALOR_TITULO = (SELECT R.VALOR FROM LANCAMENTO_A_RECEBER R
  WHERE R.ID = A.ID_LANCAMENTO_A_RECEBER AND R.ID_EMPRESA = A.ID_EMPRESA) WHERE A.VALOR_TITULO IS NULL
^
