-- Step 56, ReestruturarBalancoItemProcedure: the procedure through which the stock count
-- registers a product. A count holds one line per product: a new line takes the quantity
-- with an empty status; a later call adds its quantity to the line (0 keeps the counted
-- quantity), always replaces the prices and the stock of the day, and keeps the status.
-- CREATE OR ALTER, so the step can run again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

CREATE OR ALTER PROCEDURE SP_BALANCOITEM_INS_UP (
    IDBALANCO  INTEGER,
    ID_PRODUTO INTEGER,
    QUANTIDADE NUMERIC(12,2),
    PRECOVENDA NUMERIC(12,2),
    PRECOCUSTO NUMERIC(12,2),
    ESTOQUEDIA NUMERIC(12,2))
AS
BEGIN
  UPDATE BALANCOITEM B
     SET B.QUANTIDADE = B.QUANTIDADE + COALESCE(:QUANTIDADE, 0),
         B.PRECOVENDA = :PRECOVENDA,
         B.PRECOCUSTO = :PRECOCUSTO,
         B.ESTOQUEDIA = :ESTOQUEDIA
   WHERE B.IDBALANCO = :IDBALANCO AND B.ID_PRODUTO = :ID_PRODUTO;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, PRECOVENDA, PRECOCUSTO, ESTOQUEDIA, STATUS)
    VALUES (:IDBALANCO, :ID_PRODUTO, COALESCE(:QUANTIDADE, 0), :PRECOVENDA, :PRECOCUSTO, :ESTOQUEDIA, NULL);
END
^
