-- Step 37, ReestruturarLoteamento: lot transfers and financing (lots module only).
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
