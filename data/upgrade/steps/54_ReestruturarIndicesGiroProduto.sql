-- Step 54, ReestruturarIndicesGiroProduto: the product turnover and the other per-product
-- readings of sales and incoming invoices look their items up by product. Each index is made
-- only when the table has none that starts with the product column (one of the office's own,
-- or a foreign key's), so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                  WHERE I.RDB$RELATION_NAME = 'CUPOMITEM' AND S.RDB$FIELD_NAME = 'ID_PRODUTO'
                    AND S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0
                    AND I.RDB$EXPRESSION_SOURCE IS NULL)) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_CUPOMITEM_PRODUTO ON CUPOMITEM (ID_PRODUTO)';
END
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                  WHERE I.RDB$RELATION_NAME = 'NOTAFISCAL_ITEM' AND S.RDB$FIELD_NAME = 'ID_PRODUTO'
                    AND S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0
                    AND I.RDB$EXPRESSION_SOURCE IS NULL)) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_NOTAFISCAL_ITEM_PRODUTO ON NOTAFISCAL_ITEM (ID_PRODUTO)';
END
^
