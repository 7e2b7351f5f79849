-- Step 36, ReestruturarSatEtiqueta: label logo per company; SAT equipment.
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

CREATE TABLE ETIQUETA_EMPRESA (
    ID_EMPRESA INTEGER NOT NULL,
    LOGO_ETIQUETA BLOB SUB_TYPE 0 SEGMENT SIZE 80,
    DATA_ALT TIMESTAMP,
    CONSTRAINT PK_ETIQUETA_EMPRESA PRIMARY KEY (ID_EMPRESA)
)
^
-- (fiscal and finance: SAT equipment, extra cash values)

