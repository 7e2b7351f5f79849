-- Step 49, InserirRegistrosPadraoProduto: the rows a product points to before the office
-- chooses its own, and the index of the product's suppliers.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- A new product takes ICMS rate 0 until its taxes are set.
INSERT INTO ICMS (ID, PORCICMS)
SELECT 0, 0 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM ICMS WHERE ID = 0)
^
-- A product imported from a supplier's note goes to sector 0, sub-sector 1, until it is
-- classified.
INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO)
SELECT 0, 'SETOR PADRÃO' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PRODUTOSETOR WHERE IDSETOR = 0)
^
INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO)
SELECT 0, 1, 'Sub-Setor Padrão' FROM RDB$DATABASE
WHERE NOT EXISTS (SELECT 1 FROM PRODUTOSUBSETOR WHERE IDSETOR = 0 AND IDSUBSETOR = 1)
^
-- The product lookup and the product registration read a product's suppliers by product.
CREATE INDEX IDX_PRODUTO_FORNECEDOR_PRODUTO ON PRODUTO_FORNECEDOR (ID_PRODUTO)
^
