-- Step 54, ReestruturarIndicesGiroProduto: the product turnover and the other per-product
-- readings of sales and incoming invoices look their items up by product. Each index is made
-- only when its table has none that starts with the product column (one of the office's own,
-- or a foreign key's), so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

EXECUTE BLOCK AS
DECLARE tabela VARCHAR(63);
DECLARE indice VARCHAR(63);
BEGIN
  FOR SELECT TABELA, INDICE FROM (
        SELECT 'CUPOMITEM' AS TABELA, 'IDX_CUPOMITEM_PRODUTO' AS INDICE FROM RDB$DATABASE
        UNION ALL
        SELECT 'NOTAFISCAL_ITEM', 'IDX_NOTAFISCAL_ITEM_PRODUTO' FROM RDB$DATABASE)
      INTO :tabela, :indice DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                    WHERE I.RDB$RELATION_NAME = :tabela AND S.RDB$FIELD_NAME = 'ID_PRODUTO'
                      AND S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0
                      AND I.RDB$EXPRESSION_SOURCE IS NULL)) THEN
      EXECUTE STATEMENT 'CREATE INDEX ' || indice || ' ON ' || tabela || ' (ID_PRODUTO)';
END
^
