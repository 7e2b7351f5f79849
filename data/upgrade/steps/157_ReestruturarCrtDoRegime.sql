-- Step 157, ReestruturarCrtDoRegime: a company's tax regime code follows the regime it is
-- registered under (Simples Nacional 1, Simples over the sub-limit 2, normal regime 3), as the
-- company form writes it at every save. An earlier upgrade gave every company without a code the
-- normal regime's, whatever its regime: the notes of a Simples company were declared as a
-- normal-regime company's. Only a code that differs from the regime changes; the step can run
-- again.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

UPDATE EMPRESA SET CRT = CASE TRIM(TIPO_REGIME) WHEN 'S' THEN '1' WHEN 'P' THEN '2' ELSE '3' END
WHERE TRIM(TIPO_REGIME) IN ('S', 'P', 'R')
  AND COALESCE(TRIM(CRT), '') <> CASE TRIM(TIPO_REGIME) WHEN 'S' THEN '1' WHEN 'P' THEN '2' ELSE '3' END
^
