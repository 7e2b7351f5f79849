-- The CFOP rows for the editions that skip step 32 (lots or events module): the codes that are
-- missing are inserted and an empty credit/debit type is filled; rows already stored, and what
-- the user changed in them, stay as they are.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

@rows cfop.tsv INTO CFOP (ID, OPERACAO, DESCRICAO, TIPO_TRANSACAO, MOV_ESTOQUE)
^
UPDATE CFOP SET TIPO = 'C' WHERE TIPO IS NULL AND OPERACAO = 'E'
^
UPDATE CFOP SET TIPO = 'D' WHERE TIPO IS NULL AND OPERACAO = 'S'
^
