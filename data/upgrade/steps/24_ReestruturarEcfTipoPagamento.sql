-- Step 24, ReestruturarEcfTipoPagamento: fiscal-printer payment-type indices.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- No statements yet.
