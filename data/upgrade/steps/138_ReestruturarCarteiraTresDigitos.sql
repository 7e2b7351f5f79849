-- Step 138, ReestruturarCarteiraTresDigitos: a bank account's slip wallet holds three digits
-- (Itaú's wallets are 109, 112, 175...). The column is widened only while it is shorter; the
-- values already stored are kept as they are.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
              WHERE RF.RDB$RELATION_NAME = 'BANCO_CONTA' AND RF.RDB$FIELD_NAME = 'CARTEIRA'
                AND F.RDB$CHARACTER_LENGTH < 3)) THEN
    EXECUTE STATEMENT 'ALTER TABLE BANCO_CONTA ALTER COLUMN CARTEIRA TYPE CHAR(3)';
END
^
