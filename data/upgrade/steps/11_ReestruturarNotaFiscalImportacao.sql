-- Step 11, ReestruturarNotaFiscalImportacao: invoice fixes, import declarations, receipt purpose.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE CUPOMFISCAL ADD FINALIDADE INTEGER
^
UPDATE CUPOMFISCAL SET FINALIDADE = 1 WHERE FINALIDADE IS NULL
^
ALTER TABLE CONFIGURACOES_GERAIS ADD NF_ENTRADA_CALC_VL_UNIT CHAR(1)
^
UPDATE CONFIGURACOES_GERAIS SET NF_ENTRADA_CALC_VL_UNIT = 'N' WHERE NF_ENTRADA_CALC_VL_UNIT IS NULL
^
