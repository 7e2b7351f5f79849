-- Baseline layout of the stored-XML database: the table of stored fiscal XML files
-- as an older database has it; the schema upgrade adds the later columns and indexes.
-- One statement per block; a line holding only ^ ends a block.

CREATE TABLE ARQUIVOSNFE (
    ID            INTEGER NOT NULL,
    ID_EMPRESA    INTEGER NOT NULL,
    ID_SUBEMPRESA INTEGER NOT NULL,
    DATANFE       DATE,
    NUMNFE        INTEGER,
    SERIE         INTEGER,
    ARQUIVO       BLOB SUB_TYPE 0 SEGMENT SIZE 8000
)
^
