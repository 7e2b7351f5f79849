-- Step 38, ReestruturarClienteAcompanhar: client children key; client follow-up.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- The company column is filled with the company of the child's client before it becomes
-- required, so that a database holding children can take the new key.
ALTER TABLE CLIENTEFILHOS ADD ID_EMPRESA INTEGER
^
UPDATE CLIENTEFILHOS F SET F.ID_EMPRESA = COALESCE((SELECT MIN(C.ID_EMPRESA) FROM CLIENTE C WHERE C.ID = F.ID_CLIENTE), 1)
WHERE F.ID_EMPRESA IS NULL
^
ALTER TABLE CLIENTEFILHOS ALTER ID_EMPRESA SET NOT NULL
^
ALTER TABLE CLIENTEFILHOS ADD CONSTRAINT PKCLIENTEFILHOS PRIMARY KEY (ID, ID_CLIENTE, ID_EMPRESA) USING INDEX PKCLIENTEFILHOS
^
CREATE INDEX IDX_CLIENTEFILHOS_SEXO ON CLIENTEFILHOS (SEXO)
^
-- (follow-up: client follow-up tables)

