-- Step 97, ReestruturarChavesNumeracao: the numbers counted within a parent row get a unique key
-- that refuses a duplicate (a receipt's correction-letter numbers, a company's patient-record
-- numbers); the program takes them under a lock of the parent row. Each key is made only when
-- missing and when the rows already there hold no duplicate: a letter already sent keeps the
-- number it was sent with, and such a database goes on without that key.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UNQ_CUPOMFISCAL_CCE_NUMERO')
      AND NOT EXISTS (SELECT 1 FROM CUPOMFISCAL_CCE GROUP BY IDCUPOM, ID_EMPRESA, NUMERO HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'ALTER TABLE CUPOMFISCAL_CCE ADD CONSTRAINT UNQ_CUPOMFISCAL_CCE_NUMERO UNIQUE (IDCUPOM, ID_EMPRESA, NUMERO)';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UNQ_CL_CLI_NUM_PRONT_NUMERO')
      AND NOT EXISTS (SELECT 1 FROM CL_CLIENTE_NUM_PRONTUARIO WHERE NUMERO IS NOT NULL
                      GROUP BY ID_EMPRESA, NUMERO HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'ALTER TABLE CL_CLIENTE_NUM_PRONTUARIO ADD CONSTRAINT UNQ_CL_CLI_NUM_PRONT_NUMERO UNIQUE (ID_EMPRESA, NUMERO)';
END
^
