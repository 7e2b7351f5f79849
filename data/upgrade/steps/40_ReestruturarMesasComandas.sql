-- Step 40, ReestruturarMesasComandas: restaurant tables and order pads.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
