-- Run before the steps: the triggers that stamp a row's change moment (DATA_ALT) leave it as
-- it is while the structure is being upgraded (a row without one still gets it). The upgrade's own session sets KORVA_ESTRUTURA;
-- the stations never do, so every edit they make is still stamped. A database whose triggers
-- were made before this rule gets it here, once; the trigger definitions of the steps hold it.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
DECLARE VARIABLE NOME VARCHAR(63);
DECLARE VARIABLE FONTE BLOB SUB_TYPE TEXT;
BEGIN
  FOR SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
        AND RDB$TRIGGER_SOURCE CONTAINING 'NEW.DATA_ALT = CURRENT_'
        AND RDB$TRIGGER_SOURCE NOT CONTAINING 'KORVA_ESTRUTURA'
      INTO :NOME, :FONTE DO
  BEGIN
    FONTE = REPLACE(FONTE, 'NEW.DATA_ALT = CURRENT_',
                    'IF (NEW.DATA_ALT IS NULL OR RDB$GET_CONTEXT(''USER_SESSION'', ''KORVA_ESTRUTURA'') IS NULL) THEN NEW.DATA_ALT = CURRENT_');
    EXECUTE STATEMENT 'ALTER TRIGGER "' || NOME || '" ' || FONTE;
  END
END
^
