-- Step 47, ReestruturarNFeSequencia: stored-XML identifiers, room for the protected secrets
-- of the NF-e settings and the SAT equipment, the lock row of each NF-e number series.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- The stored XML rows are inserted without ID: the database gives it.
-- @dbnfe
CREATE SEQUENCE GEN_ARQUIVOSNFE_ID
^
-- The generator starts after the rows an older program stored with an ID of its own.
-- @dbnfe
EXECUTE BLOCK AS
DECLARE m BIGINT;
DECLARE c BIGINT;
BEGIN
  SELECT COALESCE(MAX(ID), 0) FROM ARQUIVOSNFE INTO :m;
  c = GEN_ID(GEN_ARQUIVOSNFE_ID, 0);
  IF (c < m) THEN c = GEN_ID(GEN_ARQUIVOSNFE_ID, m - c);
END
^
-- @dbnfe
CREATE TRIGGER TR_ARQUIVOSNFE_ID_BI FOR ARQUIVOSNFE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = NEXT VALUE FOR GEN_ARQUIVOSNFE_ID;
END
^
-- Passwords and the activation code are stored protected (marker, nonce, cipher text and tag in base64).
ALTER TABLE NFE_CONFIGURACAO ALTER CERTIFICADO_DIGITAL_SENHA TYPE VARCHAR(256)
^
ALTER TABLE NFE_CONFIGURACAO ALTER WEBSERVICE_PROXY_SENHA TYPE VARCHAR(256)
^
ALTER TABLE NFE_CONFIGURACAO ALTER EMAIL_SENHA TYPE VARCHAR(256)
^
ALTER TABLE SAT ALTER CODIGO_ATIVACAO TYPE VARCHAR(256)
^
-- One row per company and series, written by every take of a number: two stations taking
-- numbers of one series take them one after the other.
CREATE TABLE SEQUENCIAL_NFE_SERIE (
    ID_EMPRESA INTEGER NOT NULL,
    SERIE      VARCHAR(3) NOT NULL,
    DATA_ALT   TIMESTAMP,
    CONSTRAINT PK_SEQUENCIAL_NFE_SERIE PRIMARY KEY (ID_EMPRESA, SERIE)
)
^
