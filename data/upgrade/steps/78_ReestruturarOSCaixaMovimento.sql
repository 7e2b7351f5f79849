-- Step 78, ReestruturarOSCaixaMovimento: a closed service order links its cash movement
-- twice, once with the service-order account (the cash part) and once with the instalment
-- account (the rest), and the key of the link table (order, movement, company) allowed only
-- one of the two. The account becomes required (links without one get 0) and the key's
-- fourth column. The old key is dropped only while it has three columns and the new one
-- added only while the table has none, so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

UPDATE ORDEMSERVICO_CAIXA_MOVIMENTO SET ID_PLANO_CONTA = 0 WHERE ID_PLANO_CONTA IS NULL
^
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F
              WHERE F.RDB$RELATION_NAME = 'ORDEMSERVICO_CAIXA_MOVIMENTO' AND F.RDB$FIELD_NAME = 'ID_PLANO_CONTA'
                AND COALESCE(F.RDB$NULL_FLAG, 0) = 0)) THEN
    EXECUTE STATEMENT 'ALTER TABLE ORDEMSERVICO_CAIXA_MOVIMENTO ALTER ID_PLANO_CONTA SET NOT NULL';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
              WHERE C.RDB$RELATION_NAME = 'ORDEMSERVICO_CAIXA_MOVIMENTO' AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
                AND NOT EXISTS (SELECT 1 FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = C.RDB$INDEX_NAME
                                AND S.RDB$FIELD_NAME = 'ID_PLANO_CONTA'))) THEN
    EXECUTE STATEMENT 'ALTER TABLE ORDEMSERVICO_CAIXA_MOVIMENTO DROP CONSTRAINT PK_ORDEMSERVICO_CAIXA_MOVIMENTO';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
                  WHERE C.RDB$RELATION_NAME = 'ORDEMSERVICO_CAIXA_MOVIMENTO' AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')) THEN
    EXECUTE STATEMENT 'ALTER TABLE ORDEMSERVICO_CAIXA_MOVIMENTO ADD CONSTRAINT PK_ORDEMSERVICO_CAIXA_MOVIMENTO '
                      || 'PRIMARY KEY (ID_OS, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA)';
END
^
