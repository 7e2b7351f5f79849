-- Step 6, AplicarDataUltimaEntradaEstoque: last stock-entry date of products.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
