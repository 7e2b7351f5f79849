-- Step 32, InserirCFOP: CFOP rows and their classification (only without the lots and events modules).
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
