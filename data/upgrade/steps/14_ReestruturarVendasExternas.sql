-- Step 14, ReestruturarVendasExternas: quote number of receipt items, central-transfer flag.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE CUPOMITEM ADD NUM_ORCAMENTO INTEGER
^
ALTER TABLE CUPOMFISCAL ADD TRANSFERIU_CENTRAL CHAR(1)
^
UPDATE CUPOMFISCAL SET TRANSFERIU_CENTRAL = 'S' WHERE TRANSFERIU_CENTRAL IS NULL
^
-- (finance: external-sales flag of payment forms)

