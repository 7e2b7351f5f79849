// Salespeople and their regions on a new database: the registration fixture with the events
// edition on, three companies, two salespeople of company 1 and one of company 2, and helpers
// for receipts, regions, products and consignments.
#pragma once

#include "tests/registrations/TabelasFixture.h"

#include "platform/Clock.h"

// Lays a known set of salespeople over the registration fixture and gives the tests inserters that
// write rows straight into the tables. SetUp runs the base first, adds companies 2 and 3, empties
// the salesperson tables and writes three fixed rows; the helpers then hang receipts, regions and
// consignments on those ids. Parents go in first: a region before its cities, Produtos and
// Consignado before an Item.
class Vendedores : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        DMClient->bModuloEventos = true;
        // Matching on ID turns this into an update when the company is already there, so the
        // result doesn't depend on what the base wrote.
        Exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'FILIAL', 'FILIAL LTDA', 4766) MATCHING (ID)");
        Exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (3, 'LOJA 3', 'LOJA 3 LTDA', 4766) MATCHING (ID)");
        Exec("DELETE FROM VENDEDOR");
        Exec("DELETE FROM VENDEDOR_REGIAO");
        Vendedor(7, 1, "JOAO DA SILVA", "111.444.777-35");
        // Number 8 exists in company 1 and again in company 2, so a query that filters on ID
        // without ID_EMPRESA finds two people.
        Vendedor(8, 1, "PAULA REIS", "");
        Vendedor(8, 2, "PAULA FILIAL", "529.982.247-25");
        // Ids drawn later start above 20, clear of the fixed 7 and 8.
        Exec("SET GENERATOR GEN_VENDEDOR_ID TO 20");
        Exec("SET GENERATOR GEN_VENDEDOR_REGIAO_ID TO 100");
        // A test that needs one of these options on calls Config again with that column alone; the
        // others keep the values set here.
        Config("VENDEDOR_CPFCNPJ = 'N', CLIENTE_MUNICIPIO_PADRAO = 'N', VER_CLIENTE_EMPRESA = 'S', VENDEDOR_EXCLUIR_SENHA = 'N'");
    }

    // Takes the assignment list of an UPDATE on company 1's row and then loads the settings again,
    // so that the code under test works with the new values.
    void Config(const QString& set)
    {
        Exec("update CONFIGURACOES_GERAIS set " + set + " where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
    }
    void Vendedor(int id, int empresa, const QString& nome, const QString& cpf)
    {
        // The CPF marker stands without quotes because the argument brings its own: an empty text
        // becomes NULL and not an empty string.
        Exec(QStringLiteral("INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, UF, CEP, ATIVO, CPF, DTNASCIMENTO, DTCADASTRO) "
                            "VALUES (%1, %2, '%3', 4766, 'SP', '01.001-000', 'S', %4, '1980-01-01', '2020-01-01')")
                 .arg(id).arg(empresa).arg(nome, cpf.isEmpty() ? QStringLiteral("NULL") : "'" + cpf + "'"));
    }
    void Regiao(int id, int empresa, int vendedor, const QString& descricao)
    {
        // Ids above 100 belong to the generator, so a test should pick lower ones.
        Exec(QStringLiteral("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (%1, %2, %3, '%4')")
                 .arg(id).arg(empresa).arg(vendedor).arg(descricao));
    }
    void Cidade(int regiao, int empresa, int vendedor, int municipio)
    {
        Exec(QStringLiteral("INSERT INTO VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, ID_MUNICIPIO) VALUES (%1, %2, %3, %4)")
                 .arg(regiao).arg(empresa).arg(vendedor).arg(municipio));
    }
    // A closed sale of `total`: its header and the one item that sold it (see
    // korva::test::TotaisDoDocumento).
    void Cupom(int id, int empresa, int vendedor, const QString& total = QStringLiteral("50"))
    {
        CabecalhoCupom(id, empresa, vendedor, total);
        Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {id}, empresa));
    }
    // The header alone, for a test that writes its items and then totals it.
    void CabecalhoCupom(int id, int empresa, int vendedor, const QString& total = QStringLiteral("50"))
    {
        // The total fills both the gross and the net column, so the receipt has no discount. The
        // date is fixed, and a period under test has to include 2019-03-10.
        Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                            "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO) VALUES (%1, %2, 1, 1, 1, %3, '5102', "
                            "1, 1, '2019-03-10', '10:00:00', %4, %4, 'S')")
                 .arg(id).arg(empresa).arg(vendedor).arg(total));
    }
    // Two products with a stock row in companies 1 and 2.
    void Produtos()
    {
        // The products below refer to code 900 and brand 900, so both go in first.
        Exec("INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) VALUES (900, '95059000', 'ARTIGOS DE FESTA', 0)");
        Exec("INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'MARCA TESTE')");
        // The price is ten times the id: product 1 sells at 10 and product 2 at 20.
        for (int p : {1, 2}) {
            Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, "
                                "DESCRICAOLONGA, PRVENDA, ID_ICMS, ATIVO, SERVICO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) "
                                "VALUES (%1, 1, 900, 900, 'B%1', 'PRODUTO %1', 'PRODUTO %1 LONGO', %2, 0, 'S', 'N', '1.101', 1, 0)")
                     .arg(p).arg(p * 10));
            for (int e : {1, 2})
                Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) VALUES (%1, %2, 100)").arg(e).arg(p));
        }
    }
    void Consignado(int id, int empresa, int vendedor, const QString& fechado = QStringLiteral("N"))
    {
        // The departure date is today's by Clock, so tests on periods must count from the same
        // clock.
        Exec(QStringLiteral("INSERT INTO VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, HORA_SAIDA, FECHADO, ID_EMPRESA) "
                            "VALUES (%1, %2, 5, '%3', '09:00:00', '%4', %5)")
                 .arg(id).arg(vendedor).arg(Clock::Today().toString(Qt::ISODate), fechado).arg(empresa));
    }
    void Item(int consignado, int item, int produto, const QString& status, const QString& qtd, const QString& dev,
              const QString& acerto, const QString& preco, const QString& custo)
    {
        // Quantities and prices are pasted as bare numbers and need a decimal point, as in "1.5".
        // The last call fills markers 4 to 9 in one pass.
        Exec(QStringLiteral("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                            "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) VALUES (%1, %2, %3, '%4', %5, %6, %7, %8, %9)")
                 .arg(item).arg(consignado).arg(produto).arg(status, qtd, dev, acerto, preco, custo));
    }
    int Regioes(int vendedor, int empresa)
    {
        // Filters on the company too, since salesperson 8 exists in two.
        return Count(QStringLiteral("VENDEDOR_REGIAO where ID_VENDEDOR = %1 and ID_EMPRESA = %2").arg(vendedor).arg(empresa));
    }
};
