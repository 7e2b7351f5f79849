-- Step 2, ReestruturarLoteLancamentos: lot/receivable link table.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
