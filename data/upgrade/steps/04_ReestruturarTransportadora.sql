-- Step 4, ReestruturarTransportadora: carrier active and show-on-DANFE flags (run again as step 31).
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE TRANSPORTADORA ADD ATIVO CHAR(1)
^
UPDATE TRANSPORTADORA SET ATIVO = 'S' WHERE ATIVO IS NULL
^
ALTER TABLE TRANSPORTADORA ADD MOSTRAR_DANFE CHAR(1)
^
UPDATE TRANSPORTADORA SET MOSTRAR_DANFE = 'S' WHERE MOSTRAR_DANFE IS NULL
^
