-- Step 26, ReestruturarClinica: clinic tables; card fee of payment types.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
