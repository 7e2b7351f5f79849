-- Step 41, ReestruturarDifal: DIFAL tables and rates.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
