-- Step 34, AjustarNcmConciliacao: statement reconciliation fill (lots or events module only).
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

UPDATE BANCO_CONTA_EXTRATO SET CONCILIADO = 'S' WHERE CONCILIADO IS NULL
^
