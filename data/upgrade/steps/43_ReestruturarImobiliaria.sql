-- Step 43, ReestruturarImobiliaria: rental tables.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

ALTER TABLE FORNECEDOR ADD RG VARCHAR(13)
^
ALTER TABLE FORNECEDOR ADD ESTCIVIL VARCHAR(15)
^
ALTER TABLE CLIENTE ADD COD_MATRICULA_IMOVEL VARCHAR(20)
^
ALTER TABLE FORNECEDOR ADD SEXO_CONJUGE VARCHAR(10)
^
UPDATE FORNECEDOR SET SEXO_CONJUGE = 'Feminino' WHERE SEXO_CONJUGE IS NULL
^
-- (rentals: the IM_ tables, between these statements)

