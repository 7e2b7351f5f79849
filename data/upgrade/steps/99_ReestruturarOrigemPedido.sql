-- Step 99, ReestruturarOrigemPedido: a buffet order's receivables carry the order's own origin
-- letter 'P' and its cheques the order's number in NUM_PEDIDO. Receipts and orders both count
-- from 1, and the orders used to write the receipt's letter 'C' and only NUM_NOTA, so that a
-- receipt and an order of the same number and client shared their rows.
-- The program runs this file once, when the database first reaches the step (CHEQUE_EXTERNO
-- has no NUM_PEDIDO yet): from then on the program writes each document's rows with its own
-- marks, and a later run must not reclassify them. The rows written before are classified
-- where they can be told apart:
-- - a receivable 'C' of an order of its number, client and company becomes 'P' when no receipt
--   of that number, client and company exists, or when the row cannot be that receipt's: the
--   receipt is not closed or is an exchange (neither writes receivables), the row was issued on
--   another day than the receipt's (the receipt writes its own date), it is a cheque's
--   ("CH.Nº ..."), or one of its payments is on the order closing's cash movement
--   ("Pedido. Nº <order> ...");
-- - then the column is made, and a cheque of an order of its NUM_NOTA, client and company gets
--   NUM_PEDIDO when no receipt of that number, client and company exists, or when one of the
--   order's receivables is that cheque's ("CH.Nº " and its number).
-- The rows that still fit both documents are left as they are; the program lists them in the
-- upgrade's report and in the audit log. When a statement fails the program drops the column
-- again, so that the next run repeats the step.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

UPDATE LANCAMENTO_A_RECEBER L SET L.TIPO_LANCAMENTO = 'P'
WHERE L.TIPO_LANCAMENTO = 'C' AND L.NUM_NOTA > 0
  AND EXISTS (SELECT 1 FROM BUFFET_INF_PEDIDO P
              WHERE P.ID = L.NUM_NOTA AND P.ID_EMPRESA = L.ID_EMPRESA AND P.ID_CLIENTE = L.ID_CLIENTE)
  AND (NOT EXISTS (SELECT 1 FROM CUPOMFISCAL C
                   WHERE C.IDCUPOM = L.NUM_NOTA AND C.ID_EMPRESA = L.ID_EMPRESA AND C.ID_CLIENTE = L.ID_CLIENTE)
       OR EXISTS (SELECT 1 FROM CUPOMFISCAL C
                  WHERE C.IDCUPOM = L.NUM_NOTA AND C.ID_EMPRESA = L.ID_EMPRESA AND C.ID_CLIENTE = L.ID_CLIENTE
                    AND (COALESCE(TRIM(C.VALIDADO), 'N') <> 'S' OR COALESCE(TRIM(C.TIPO_OPERACAO), 'C') = 'T'
                         OR L.DT_EMISSAO <> C.DATA))
       OR L.NUM_DOCUMENTO LIKE 'CH.N_ %'
       OR EXISTS (SELECT 1 FROM LANCAMENTO_A_RECEBER_PG G
                  JOIN CAIXA_MOVIMENTO M ON M.ID = G.ID_CAIXA_MOVIMENTO AND M.ID_EMPRESA = G.ID_EMPRESA
                  WHERE G.ID_LANCAMENTO_A_RECEBER = L.ID AND G.ID_EMPRESA = L.ID_EMPRESA
                    AND M.NUM_DOCUMENTO LIKE 'Pedido. N_ ' || L.NUM_NOTA || ' %'))
^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CHEQUE_EXTERNO' AND RDB$FIELD_NAME = 'NUM_PEDIDO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CHEQUE_EXTERNO ADD NUM_PEDIDO INTEGER';
END
^
UPDATE CHEQUE_EXTERNO X SET X.NUM_PEDIDO = X.NUM_NOTA
WHERE X.NUM_PEDIDO IS NULL AND COALESCE(X.NUM_OS, 0) = 0 AND X.NUM_NOTA > 0 AND X.ID <> 0
  AND EXISTS (SELECT 1 FROM BUFFET_INF_PEDIDO P
              WHERE P.ID = X.NUM_NOTA AND P.ID_EMPRESA = X.ID_EMPRESA AND P.ID_CLIENTE = X.ID_CLIENTE)
  AND (NOT EXISTS (SELECT 1 FROM CUPOMFISCAL C
                   WHERE C.IDCUPOM = X.NUM_NOTA AND C.ID_EMPRESA = X.ID_EMPRESA AND C.ID_CLIENTE = X.ID_CLIENTE)
       OR EXISTS (SELECT 1 FROM LANCAMENTO_A_RECEBER L
                  WHERE L.TIPO_LANCAMENTO = 'P' AND L.NUM_NOTA = X.NUM_NOTA AND L.ID_EMPRESA = X.ID_EMPRESA
                    AND L.ID_CLIENTE = X.ID_CLIENTE
                    AND L.NUM_DOCUMENTO LIKE 'CH.N_ ' || LPAD(CAST(X.NUM_CHEQUE AS VARCHAR(11)), 6, '0')))
^
