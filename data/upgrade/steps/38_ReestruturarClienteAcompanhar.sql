-- Step 38, ReestruturarClienteAcompanhar: client children key; client follow-up.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE CLIENTEFILHOS ADD ID_EMPRESA INTEGER NOT NULL
^
ALTER TABLE CLIENTEFILHOS ADD CONSTRAINT PKCLIENTEFILHOS PRIMARY KEY (ID, ID_CLIENTE, ID_EMPRESA) USING INDEX PKCLIENTEFILHOS
^
CREATE INDEX IDX_CLIENTEFILHOS_SEXO ON CLIENTEFILHOS (SEXO)
^
-- (follow-up: client follow-up tables)

