-- Step 39, ReestruturarRefinanciamento: refinancing history; anticipated receivables.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
