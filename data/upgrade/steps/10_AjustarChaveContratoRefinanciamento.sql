-- Step 10, AjustarChaveContratoRefinanciamento: refinancing contract key.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
