-- Step 100, ReestruturarPermissoesPerfil: the table that records the upgrades made once per
-- database (the routine that follows the statements fills the profiles' rows once).
-- Each statement runs and is committed on its own; a line holding only ^ ends it.

CREATE TABLE REESTRUTURA_CONCLUIDA (
    ETAPA    VARCHAR(40) NOT NULL,
    DATAHORA TIMESTAMP,
    CONSTRAINT PK_REESTRUTURA_CONCLUIDA PRIMARY KEY (ETAPA)
)
^
