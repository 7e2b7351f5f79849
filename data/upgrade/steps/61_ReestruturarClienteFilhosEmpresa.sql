-- Step 61, ReestruturarClienteFilhosEmpresa: a client's children are kept for the company that
-- entered them. The column is added only when missing and the children already stored take
-- their client's company, so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CLIENTEFILHOS'
                  AND RDB$FIELD_NAME = 'ID_EMPRESA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CLIENTEFILHOS ADD ID_EMPRESA INTEGER';
END
^
UPDATE CLIENTEFILHOS F SET F.ID_EMPRESA = (SELECT C.ID_EMPRESA FROM CLIENTE C WHERE C.ID = F.ID_CLIENTE)
WHERE F.ID_EMPRESA IS NULL
^
