-- Step 122, ReestruturarLogSomenteInclusao: the stations' role may add rows to the audit log
-- (LOG) and read them, but no longer change or remove them; the program itself never does.
-- A database the role was made in earlier holds both rights on LOG: they are taken back.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'KORVA_USUARIO' AND RDB$RELATION_NAME = 'LOG'
              AND RDB$PRIVILEGE = 'U')) THEN
    EXECUTE STATEMENT 'REVOKE UPDATE ON "LOG" FROM ROLE KORVA_USUARIO';
  IF (EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'KORVA_USUARIO' AND RDB$RELATION_NAME = 'LOG'
              AND RDB$PRIVILEGE = 'D')) THEN
    EXECUTE STATEMENT 'REVOKE DELETE ON "LOG" FROM ROLE KORVA_USUARIO';
END
^
