-- The CFOP rows for the editions that skip step 32 (lots or events module): the codes that are
-- missing are inserted and an empty credit/debit type is filled; rows already stored, and what
-- the user changed in them, stay as they are.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

@rows cfop.tsv INTO CFOP (ID, OPERACAO, DESCRICAO, TIPO_TRANSACAO, MOV_ESTOQUE)
^
UPDATE CFOP SET TIPO = 'C' WHERE TIPO IS NULL AND OPERACAO = 'E'
^
UPDATE CFOP SET TIPO = 'D' WHERE TIPO IS NULL AND OPERACAO IN ('S', 'D')
^
-- The rows just inserted take the values the earlier steps gave every stored code, so a later
-- run finds nothing left to fill.
UPDATE CFOP SET PERC_RA = 0, PERC_SERVICO = 0 WHERE PERC_RA IS NULL AND PERC_SERVICO IS NULL
^
UPDATE CFOP SET INCIDE_PIS_CONFIS = 'N' WHERE INCIDE_PIS_CONFIS IS NULL
^
UPDATE CFOP SET CFOP_CREDITO_ATIVO_IMOB = 'N' WHERE CFOP_CREDITO_ATIVO_IMOB IS NULL
^
