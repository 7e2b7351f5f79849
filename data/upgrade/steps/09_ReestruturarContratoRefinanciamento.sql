-- Step 9, ReestruturarContratoRefinanciamento: refinancing contracts.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
