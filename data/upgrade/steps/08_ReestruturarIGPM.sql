-- Step 8, ReestruturarIGPM: IGP-M index table and its values.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
