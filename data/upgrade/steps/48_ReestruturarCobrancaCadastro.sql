-- Step 48, ReestruturarCobrancaCadastro: a collection agency keeps the date it was registered.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- The registration date is set when the agency is inserted; an edit changes only DATA_ALT.
CREATE OR ALTER TRIGGER TR_EMPRESA_COBRANCA_ID_BI FOR EMPRESA_COBRANCA
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = NEXT VALUE FOR GEN_EMPRESA_COBRANCA_ID;
  IF (INSERTING) THEN
    NEW.DTCADASTRO = CURRENT_DATE;
  ELSE
    NEW.DTCADASTRO = OLD.DTCADASTRO;
  IF (NEW.DATA_ALT IS NULL OR RDB$GET_CONTEXT('USER_SESSION', 'KORVA_ESTRUTURA') IS NULL) THEN NEW.DATA_ALT = CURRENT_DATE;
END
^
