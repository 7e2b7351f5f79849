-- Step 1, ReestruturarCobranca: collection types, agencies and agreements; collection fees.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
