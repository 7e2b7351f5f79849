-- Step 95, ReestruturarNotaCartaCorrecao: an invoice note's correction letter records what the
-- tax authority answered when it was sent (protocol, answer, moment), so that a sent letter is
-- recognised and kept as it was sent. Empty on the letters already there (not sent as far as
-- the program knows). Each column is made only when missing, so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NOTAFISCAL_CCE' AND RDB$FIELD_NAME = 'PROTOCOLO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NOTAFISCAL_CCE ADD PROTOCOLO VARCHAR(60)';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NOTAFISCAL_CCE' AND RDB$FIELD_NAME = 'RESPOSTA_SEFAZ')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NOTAFISCAL_CCE ADD RESPOSTA_SEFAZ VARCHAR(1000)';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NOTAFISCAL_CCE' AND RDB$FIELD_NAME = 'DATA_ENVIO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NOTAFISCAL_CCE ADD DATA_ENVIO TIMESTAMP';
END
^
