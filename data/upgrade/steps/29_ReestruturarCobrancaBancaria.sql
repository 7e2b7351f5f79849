-- Step 29, ReestruturarCobrancaBancaria: bank-slip settings; collection history.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE ORCAMENTO ADD ID_TRANSPORTADORA INTEGER
^
-- (finance: bank-slip settings, payment-type flags and indexes, collection history)

