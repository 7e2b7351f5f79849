// The product tables, lookups and the product registration on a new database of the current
// layout (the registration fixture): a unit, an NCM code, a brand, sector 10 "BEBIDAS" with its
// sub-sector 1, three suppliers, and helpers that write products, companies and invoices
// directly.
#pragma once

#include "TabelasFixture.h"

// Fills a new database with the lookups a product needs and offers helpers that insert products,
// suppliers, companies and their links by SQL. The ids are fixed and shared: Produto refers to
// unit, NCM code and brand 900 and to sector 10 with sub-sector 1, so those rows from SetUp and
// the literals in Produto have to change together.
class ProdutosForm : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        Exec("INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN')");
        Exec("INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) VALUES (900, '95059000', 'ARTIGOS DE FESTA', 0)");
        Exec("INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'MARCA TESTE')");
        Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (10, 'BEBIDAS', 0)");
        Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA) VALUES (10, 1, 'REFRIGERANTES', 0)");
        Fornecedor(31, "DOCES FINOS");
        Fornecedor(32, "BEBIDAS DO VALE");
        Fornecedor(33, "ARTE EM FESTA");
    }
    // The name goes between quotes as it stands, so it must not contain an apostrophe. The same
    // holds for descriptions in Produto.
    void Fornecedor(int id, const QString& nome)
    {
        Exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, PF_PJ, "
                            "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA) VALUES (%1, 0, '%2', '%2 LTDA', 4766, 'J', 0, 0, 1, 0)")
                 .arg(id)
                 .arg(nome));
    }
    // Calling it again for the same id updates the row: Empresa(2) gives FILIAL 2 either way.
    void Empresa(int id)
    {
        Exec(QStringLiteral("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (%1, 'FILIAL %1', "
                            "'FILIAL %1 LTDA', 4766) MATCHING (ID)")
                 .arg(id));
    }
    // A product written directly; `estoques` lists (company, cost, sale) of its stock rows.
    void Produto(int id, const QString& descricao, const QString& servico = "N", const QString& ativo = "S", int marca = 900,
                 const std::vector<std::tuple<int, QString, QString>>& estoques = {{1, "10", "12"}})
    {
        // The barcode comes from the id, so product 7 gets B7. Both descriptions are cut to 30
        // characters. Note the order of the last arguments: ativo fills %4 and servico %5, the
        // opposite of the parameter list.
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                            "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, SERVICO, ID_CFOP, "
                            "ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, 10, 1, 0, 900, %2, 900, 'B%1', '%3', '%3', 8, 10, 12, '%4', '%5', "
                            "'1.101', 1, 0)")
                 .arg(id)
                 .arg(marca)
                 .arg(descricao.left(30), ativo, servico));
        // Cost and sale price of a stock row come from the list, while the product row keeps its
        // fixed 10 and 12. An empty list gives a product without stock rows.
        for (const auto& [empresa, custo, venda] : estoques)
            Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                                "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (%1, %2, 5, 1, 8, %3, %4, 10, 1, 'S')")
                     .arg(empresa)
                     .arg(id)
                     .arg(custo, venda));
    }
    // Both the product and the supplier should be written first; suppliers 31 to 33 come from
    // SetUp.
    void Liga(int produto, int fornecedor)
    {
        Exec(QStringLiteral("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (%1, %2)").arg(produto).arg(fornecedor));
    }
};
