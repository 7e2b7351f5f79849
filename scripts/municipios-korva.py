#!/usr/bin/env python3
"""Creates the reference table MUNICIPIO_KORVA, which the municipality download of the
registration forms reads, from the IBGE list of municipalities kept in
data/reference/municipios-ibge.tsv.

Prints the SQL (the table dropped and created again, then its rows) for a MariaDB or MySQL
server, to be fed to its client:

    scripts/municipios-korva.py | mariadb -h HOST -P PORT -u USER -p DATABASE

The columns follow the program's MUNICIPIO table: CD_PREVIDENCIA holds the seven-digit IBGE
code (the one an NF-e writes), CD_FEDERAL the same code, CD_ESTADUAL the state's two-digit
IBGE code, CD_ZONAFRANCA 0; NOME is the name in capitals without accents, NOMEACENTUADO the
name as written; ID is the IBGE code.
"""
import os
import sys
import unicodedata

TOPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TSV = os.path.join(TOPO, "data", "reference", "municipios-ibge.tsv")
POR_INSERT = 500


def sem_acento(texto):
    return "".join(c for c in unicodedata.normalize("NFKD", texto) if not unicodedata.combining(c))


def literal(texto):
    return "'" + texto.replace("\\", "\\\\").replace("'", "''") + "'"


def linhas(arquivo):
    with open(arquivo, encoding="utf-8") as f:
        cabecalho = f.readline().rstrip("\n").split("\t")
        if cabecalho != ["codigo_uf", "uf", "codigo_ibge", "nome"]:
            sys.exit("municipios-korva: unexpected header in %s" % arquivo)
        for n, linha in enumerate(f, start=2):
            linha = linha.rstrip("\n")
            if not linha:
                continue
            campos = linha.split("\t")
            if len(campos) != 4 or not campos[0].isdigit() or not campos[2].isdigit() or len(campos[2]) != 7:
                sys.exit("municipios-korva: bad line %d in %s" % (n, arquivo))
            codigo_uf, uf, codigo, nome = campos
            yield int(codigo_uf), uf, int(codigo), nome


def main():
    arquivo = sys.argv[1] if len(sys.argv) > 1 else TSV
    out = sys.stdout
    out.write("SET NAMES utf8mb4;\n")
    out.write("DROP TABLE IF EXISTS MUNICIPIO_KORVA;\n")
    out.write("CREATE TABLE MUNICIPIO_KORVA (ID INTEGER NOT NULL PRIMARY KEY, CD_FEDERAL INTEGER, CD_ESTADUAL INTEGER, "
              "CD_PREVIDENCIA INTEGER, CD_ZONAFRANCA INTEGER, NOME VARCHAR(40), UF CHAR(2), NOMEACENTUADO VARCHAR(40)) "
              "DEFAULT CHARSET=utf8mb4;\n")
    valores = []

    def grava():
        if valores:
            out.write("INSERT INTO MUNICIPIO_KORVA (ID, CD_FEDERAL, CD_ESTADUAL, CD_PREVIDENCIA, CD_ZONAFRANCA, NOME, UF, "
                      "NOMEACENTUADO) VALUES\n" + ",\n".join(valores) + ";\n")
            valores.clear()

    for codigo_uf, uf, codigo, nome in linhas(arquivo):
        valores.append("(%d, %d, %d, %d, 0, %s, %s, %s)" % (codigo, codigo, codigo_uf, codigo,
                                                             literal(sem_acento(nome).upper()[:40]), literal(uf),
                                                             literal(nome[:40])))
        if len(valores) == POR_INSERT:
            grava()
    grava()


if __name__ == "__main__":
    main()
