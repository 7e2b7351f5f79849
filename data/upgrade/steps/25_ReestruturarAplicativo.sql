-- Step 25, ReestruturarAplicativo: delivery-app tables and flags.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE EMPRESA ADD ATIVO_APP CHAR(1)
^
UPDATE EMPRESA SET ATIVO_APP = 'S' WHERE ATIVO_APP IS NULL
^
ALTER TABLE MUNICIPIO ADD MOSTRAR_APP CHAR(1)
^
UPDATE MUNICIPIO SET MOSTRAR_APP = 'N' WHERE MOSTRAR_APP IS NULL
^
