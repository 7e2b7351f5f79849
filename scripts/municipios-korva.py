#!/usr/bin/env python3
"""Creates the reference table MUNICIPIO_KORVA, which the municipality download of the
registration forms reads, from the IBGE list of municipalities kept in
data/reference/municipios-ibge.tsv, and the other tables the program reads from the
reference database when they do not exist yet: the customer directory CLIENTES_KORVA (the
released version and restructuring mark the start-up looks up by the company's CNPJ, the
external address of a customer's database server and the digest of the secret of the
installation that publishes it) and the tax-burden table FISCO_IBPT, both left empty for the
maker to fill.

Prints the SQL (MUNICIPIO_KORVA dropped and created again with its rows; the other two
created only when missing, their rows kept; the publication column added to a directory
made before it) for a MariaDB server (10.3 or later), to be fed to its client by an
administrator of the server:

    scripts/municipios-korva.py --conta 'korva@%' | mariadb -h HOST -P PORT -u ADMIN -p DATABASE

The directory is written only through the procedure PUBLICAR_ENDERECO_SERVIDOR (CNPJ,
address, secret), which runs with its creator's rights: it sets the address of the CNPJ's
row when the row has no publication digest yet (and then records the secret's SHA-256) or
when the secret's SHA-256 is the recorded one; otherwise it changes nothing. With --conta
USER@HOST (the account every installation uses, `user_name` of [KORVAMYSQL]) that account is
left with reading this database and calling the procedure, nothing else: no UPDATE, INSERT
or DELETE, so the rule holds against whoever uses the account outside the program too.

The columns follow the program's MUNICIPIO table: CD_PREVIDENCIA holds the seven-digit IBGE
code (the one an NF-e writes), CD_FEDERAL the same code, CD_ESTADUAL the state's two-digit
IBGE code, CD_ZONAFRANCA 0; NOME is the name in capitals without accents, NOMEACENTUADO the
name as written; ID is the IBGE code.
"""
import argparse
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


def conta(texto):
    """'user'@'host' from USER@HOST (the host after the last @; '%' when none is given)."""
    usuario, arroba, maquina = texto.rpartition("@")
    if not arroba:
        usuario, maquina = texto, "%"
    if not usuario or not maquina:
        raise argparse.ArgumentTypeError("conta inválida: %r (use USUARIO@MAQUINA)" % texto)
    return "%s@%s" % (literal(usuario), literal(maquina))


def main():
    argumentos = argparse.ArgumentParser(description="SQL das tabelas da base de referência do Korva.")
    argumentos.add_argument("arquivo", nargs="?", default=TSV, help="lista de municípios do IBGE (TSV)")
    argumentos.add_argument("--conta", type=conta,
                            help="conta compartilhada das instalações (USUARIO@MAQUINA): só lê e publica pelo procedimento")
    opcoes = argumentos.parse_args()
    arquivo = opcoes.arquivo
    out = sys.stdout
    out.write("SET NAMES utf8mb4;\n")
    out.write("CREATE TABLE IF NOT EXISTS CLIENTES_KORVA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), RAZAO VARCHAR(60), "
              "ENDERECO VARCHAR(60), NUMERO VARCHAR(10), BAIRRO VARCHAR(40), ID_MUNICIPIO INTEGER, CEP VARCHAR(10), UF CHAR(2), "
              "FONE1 VARCHAR(18), FONE2 VARCHAR(18), CELULAR1 VARCHAR(18), CELULAR2 VARCHAR(18), EMAIL VARCHAR(100), "
              "CPF VARCHAR(14), RG VARCHAR(20), CNPJ VARCHAR(18), IE VARCHAR(20), ATIVO CHAR(1), IP_DNS_SERVER_EXTERNO TEXT, "
              "VERSAO VARCHAR(20), RODAR_REESTRUTURA CHAR(1), HASH_SEGREDO_PUBLICACAO VARCHAR(64)) DEFAULT CHARSET=utf8mb4;\n")
    out.write("ALTER TABLE CLIENTES_KORVA ADD COLUMN IF NOT EXISTS HASH_SEGREDO_PUBLICACAO VARCHAR(64);\n")
    # One statement as the body: the client reads it without a change of delimiter.
    out.write("DROP PROCEDURE IF EXISTS PUBLICAR_ENDERECO_SERVIDOR;\n")
    out.write("CREATE DEFINER = CURRENT_USER PROCEDURE PUBLICAR_ENDERECO_SERVIDOR(IN P_CNPJ VARCHAR(18), IN P_ENDERECO TEXT, "
              "IN P_SEGREDO VARCHAR(255)) MODIFIES SQL DATA SQL SECURITY DEFINER "
              "UPDATE CLIENTES_KORVA SET IP_DNS_SERVER_EXTERNO = P_ENDERECO, HASH_SEGREDO_PUBLICACAO = SHA2(P_SEGREDO, 256) "
              "WHERE CNPJ = P_CNPJ AND P_SEGREDO IS NOT NULL AND P_SEGREDO <> '' "
              "AND (HASH_SEGREDO_PUBLICACAO IS NULL OR HASH_SEGREDO_PUBLICACAO = '' "
              "OR HASH_SEGREDO_PUBLICACAO = SHA2(P_SEGREDO, 256));\n")
    out.write("CREATE TABLE IF NOT EXISTS FISCO_IBPT (ID INTEGER NOT NULL, EX INTEGER NOT NULL, TABELA INTEGER NOT NULL, "
              "DESCRICAO TEXT, ALIQ_NACIONAL DECIMAL(18,2), ALIQ_IMPORTADO DECIMAL(18,2), DATA_ALT DATE, "
              "NACIONAL_FEDERAL DECIMAL(18,2), IMPORTADO_FEDERAL DECIMAL(18,2), ESTADUAL DECIMAL(18,2), MUNICIPAL DECIMAL(18,2), "
              "VERSAO VARCHAR(15), CHAVE VARCHAR(15), PRIMARY KEY (ID, EX, TABELA)) DEFAULT CHARSET=utf8mb4;\n")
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
    if opcoes.conta:
        out.write("REVOKE ALL PRIVILEGES, GRANT OPTION FROM %s;\n" % opcoes.conta)
        out.write("GRANT SELECT ON * TO %s;\n" % opcoes.conta)
        out.write("GRANT EXECUTE ON PROCEDURE PUBLICAR_ENDERECO_SERVIDOR TO %s;\n" % opcoes.conta)


if __name__ == "__main__":
    main()
