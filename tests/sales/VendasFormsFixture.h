// A new database of the current layout with what a sale needs around it: payment types
// (1 DINHEIRO, 2 CARTAO creating receivables, 3 CHEQUE), a salesperson, client 1 of SP,
// payment form 900 (every type, cash) and products written directly, with helpers that
// write receipts, their items and quotes.
#pragma once

#include "tests/data/registrations/ProdutosFixture.h"

#include <QSqlQuery>

#include "data/ConfiguracoesGerais.h"

// Seeds the lookup rows a sale refers to, then gives tests helpers that write receipts and items
// by direct SQL, with no form involved. A test normally creates its products, calls cupom for the
// header, adds lines with item under the same receipt number, and then calls abreCupom to bring
// the receipt into the shared client dataset. The rows written by cupom and item name the company,
// client, salesperson and payment form seeded in SetUp, so the ids there and in the helpers must
// change together.
class VendasFormsTest : public ProdutosTest {
protected:
    void SetUp() override
    {
        ProdutosTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped()) return;
        // Rows that others refer to go first: the city and client type before the salesperson and
        // client. The DELETE leaves exactly payment types 1 to 3. Client 1 and payment form 900
        // are plain inserts, so those ids must still be free.
        db->Exec({"UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
                  "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)",
                  "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)",
                  "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) VALUES (1, 'DINHEIRO', 'S', 'N') MATCHING (ID)",
                  "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) VALUES (2, 'CARTAO', 'N', 'S') MATCHING (ID)",
                  "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) VALUES (3, 'CHEQUE', 'N', 'N') MATCHING (ID)",
                  "DELETE FROM TIPOPAGAMENTO WHERE ID NOT IN (1, 2, 3)",
                  "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, 1, 'ANA', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
                  "INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, UF, ID_MUNICIPIO, PF_PJ, ATIVO, "
                  "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, "
                  "ID_PAIS, ENDERECO, ENDERECONUM, DTNASCIMENTO) VALUES (1, 1, 0, 1, 'CLIENTE', 'CLIENTE LTDA', 'SP', 4766, 'F', 'S', "
                  "4766, 4766, 0, 0, 0, 0, 1, 'Rua A', '12', '1990-05-01')",
                  "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, TIPOAVISTA, DATA_ALT) "
                  "VALUES (900, 1, 'A VISTA', 0, 'S', 'S', CURRENT_DATE)"});
        ConfigGerais::Carrega(1);
    }

    // A receipt of company 1 for client 1 and payment form 900; `colunas`/`valores` add columns.
    void cupom(int id, const QString& colunas = QString(), const QString& valores = QString())
    {
        // Extra columns and values must match in number and order, and text values need their own
        // SQL quotes. For example, cupom(5, "NUMERO", "'12'") ends the column list with VALIDADO,
        // NUMERO and the values with 'N', '12'.
        db->Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                                "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO%2) VALUES (%1, 1, 1, 900, 900, 1, '5.102', 1, 1, "
                                "'2026-05-12', '10:00:00', 'N'%3)")
                     .arg(id)
                     .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                     .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }
    void item(int cupom, int id, int produto, const QString& qtd, const QString& preco, QString colunas = QString(),
              QString valores = QString())
    {
        // A normal-regime code unless the caller gives one.
        if (!colunas.split(QLatin1Char(',')).contains(QStringLiteral("CST"), Qt::CaseInsensitive) &&
            !colunas.contains(QStringLiteral(" CST"))) {
            // Splitting keeps the space after a comma, so a list such as "DESCONTO, CST" is
            // recognised by the second test, not the first.
            colunas = colunas.isEmpty() ? QStringLiteral("CST") : colunas + QStringLiteral(", CST");
            valores = valores.isEmpty() ? QStringLiteral("'000'") : valores + QStringLiteral(", '000'");
        }
        if (!colunas.contains(QStringLiteral("PRECOCUSTO"))) {
            // The list already holds a CST column by now, so the leading comma is always valid.
            // With no extras given, the result is "CST, PRECOCUSTO" with "'000', 0".
            colunas += QStringLiteral(", PRECOCUSTO");
            valores += QStringLiteral(", 0");
        }
        // Quantity and price go in unquoted, so they must be SQL number literals with a decimal
        // point.
        db->Exec(QStringLiteral("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, ID_CFOP%6) "
                                "VALUES (%1, %2, 1, %3, %4, %5, '5.102'%7)")
                     .arg(id)
                     .arg(cupom)
                     .arg(produto)
                     .arg(qtd, preco)
                     .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                     .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }
    // Loads the receipt into cdsCupomFiscal and puts it into edit state, as the form has it.
    TClientDataSet* abreCupom(int id)
    {
        // EXPECT is used because ASSERT cannot return from a function that yields a value; a
        // failed load is reported, yet Edit still runs. The returned dataset belongs to DMClient
        // and must not be deleted.
        EXPECT_TRUE(DMClient->SelecionaCupomID(id));
        DMClient->cdsCupomFiscal->Edit();
        return DMClient->cdsCupomFiscal;
    }
    Money dinheiroDe(const QString& sql) { return dinheiro(valor(sql)); }
    static Money M(const char* t) { return Money::parse(QString::fromLatin1(t)); }
};
