-- Step 121, ReestruturarChavesAntecipacao: what one operation may hold once gets a unique key.
-- A day's operation of a kind on a bank account is one header (two stations confirming it
-- stored two, and the operations list counted its titles twice), and a cheque is anticipated
-- once. Each key is made only when missing and when the rows already there hold no duplicate:
-- such a database goes on without that key until its rows are put right.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UNQ_ANTECIPACAO_RECEBIVEIS')
      AND NOT EXISTS (SELECT 1 FROM ANTECIPACAO_RECEBIVEIS
                      GROUP BY ID_EMPRESA, ID_BANCO_CONTA, DATA, TIPO_RECEBIVEL HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'ALTER TABLE ANTECIPACAO_RECEBIVEIS ADD CONSTRAINT UNQ_ANTECIPACAO_RECEBIVEIS '
                      || 'UNIQUE (ID_EMPRESA, ID_BANCO_CONTA, DATA, TIPO_RECEBIVEL)';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UNQ_CHEQUE_EXTERNO_ANTECIPADO')
      AND NOT EXISTS (SELECT 1 FROM CHEQUE_EXTERNO_ANTECIPADO GROUP BY ID_CHEQUE_EXTERNO, ID_EMPRESA HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'ALTER TABLE CHEQUE_EXTERNO_ANTECIPADO ADD CONSTRAINT UNQ_CHEQUE_EXTERNO_ANTECIPADO '
                      || 'UNIQUE (ID_CHEQUE_EXTERNO, ID_EMPRESA)';
END
^
