-- Step 158, ReestruturarContatoTransportadora: a carrier keeps its three contact names, the
-- second one in CONTATO2 beside CONTATO1 and CONTATO3. Made only when missing, so the step can
-- run again; the rows already there get it empty.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'TRANSPORTADORA' AND RDB$FIELD_NAME = 'CONTATO2')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TRANSPORTADORA ADD CONTATO2 VARCHAR(34)';
END
^
