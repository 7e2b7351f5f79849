-- Step 49, InserirRegistrosPadraoProduto: the rows a product points to before the office
-- chooses its own, and the index of the product's suppliers.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

-- A new product takes ICMS rate 0 until its taxes are set.
INSERT INTO ICMS (ID, PORCICMS)
SELECT 0, 0 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM ICMS WHERE ID = 0)
^
-- A product imported from a supplier's note goes to sector 0, sub-sector 1, until it is
-- classified. The rows carry the values the earlier steps gave every stored sector.
INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, MOSTRAR_APP, ADICIONAIS, DATA_ALT, ORDEM, ITEM_UNICO_GRUPO_VENDA, MOSTRAR_PDV)
SELECT 0, 'SETOR PADRÃO', 'S', 'N', CURRENT_DATE, 0, 'N', 'S' FROM RDB$DATABASE
WHERE NOT EXISTS (SELECT 1 FROM PRODUTOSETOR WHERE IDSETOR = 0)
^
INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA, DATA_ALT)
SELECT 0, 1, 'Sub-Setor Padrão', 0, CURRENT_DATE FROM RDB$DATABASE
WHERE NOT EXISTS (SELECT 1 FROM PRODUTOSUBSETOR WHERE IDSETOR = 0 AND IDSUBSETOR = 1)
^
-- A product may have no brand: the brand stays empty (its foreign key allows that) until one is chosen.
ALTER TABLE PRODUTO ALTER ID_PRODUTO_MARCA DROP NOT NULL
^
-- The product lookup and the product registration read a product's suppliers by product.
CREATE INDEX IDX_PRODUTO_FORNECEDOR_PRODUTO ON PRODUTO_FORNECEDOR (ID_PRODUTO)
^
