-- Step 164, ReestruturarChaveCartaNota: an invoice note's correction-letter numbers get the unique
-- key the receipt's letters have (step 97); the program takes them under a lock of the note's
-- row. The key is made only when missing and when the rows already there hold no duplicate: a
-- letter already sent keeps the number it was sent with, and such a database goes on without it.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UNQ_NOTAFISCAL_CCE_NUMERO')
      AND NOT EXISTS (SELECT 1 FROM NOTAFISCAL_CCE GROUP BY ID_NOTA, ID_EMPRESA, NUMERO HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'ALTER TABLE NOTAFISCAL_CCE ADD CONSTRAINT UNQ_NOTAFISCAL_CCE_NUMERO UNIQUE (ID_NOTA, ID_EMPRESA, NUMERO)';
END
^
