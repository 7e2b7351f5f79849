-- Step 129, ReestruturarFalhasLogin: the wrong passwords typed in a row at each login are
-- counted in the database (USUARIO_FALHAS_LOGIN, one row per login as typed, also for a login
-- that names no user), so that the wait they impose holds on every station, across restarts,
-- and whatever other account logs in meanwhile. A right password sets the account's count back
-- to zero. The stations' role gets the table's rights at once (step 102 covers it at every later
-- run). Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'USUARIO_FALHAS_LOGIN')) THEN
    EXECUTE STATEMENT 'CREATE TABLE USUARIO_FALHAS_LOGIN (LOGIN VARCHAR(12) NOT NULL, '
                      || 'FALHAS INTEGER DEFAULT 0 NOT NULL, ULTIMA_FALHA TIMESTAMP, '
                      || 'CONSTRAINT PK_USUARIO_FALHAS_LOGIN PRIMARY KEY (LOGIN))';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'KORVA_USUARIO')) THEN
    EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE, REFERENCES ON USUARIO_FALHAS_LOGIN TO ROLE KORVA_USUARIO';
END
^
