-- Step 60, ReestruturarCupomCaixaMovimento: a closed receipt links its cash movement twice, once
-- with the cash-sale account (the cash part) and once with the credit-sale account (the rest),
-- and the key of the link table (receipt, movement, company) allowed only one of the two. The
-- key takes the account as its fourth column. The old key is dropped only while it has three
-- columns and the new one added only while the table has none, so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
              WHERE C.RDB$RELATION_NAME = 'CUPOMFISCAL_CAIXA_MOVIMENTO' AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
                AND NOT EXISTS (SELECT 1 FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = C.RDB$INDEX_NAME
                                AND S.RDB$FIELD_NAME = 'ID_PLANO_CONTA'))) THEN
    EXECUTE STATEMENT 'ALTER TABLE CUPOMFISCAL_CAIXA_MOVIMENTO DROP CONSTRAINT PK_CUPOMFISCAL_CAIXA_MOVIMENTO';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
                  WHERE C.RDB$RELATION_NAME = 'CUPOMFISCAL_CAIXA_MOVIMENTO' AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CUPOMFISCAL_CAIXA_MOVIMENTO ADD CONSTRAINT PK_CUPOMFISCAL_CAIXA_MOVIMENTO '
                      || 'PRIMARY KEY (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA)';
END
^
