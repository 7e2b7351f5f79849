-- Step 18, ReestruturarPlanoContaSinal: chart-of-accounts sign.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
