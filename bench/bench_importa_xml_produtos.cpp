// What registering the new products of a 500-item supplier NF-e costs in the import window
// (the supplier lookup, the brand's products read once, the NCM, unit and ICMS rows looked up
// once per value, then per item the product, its supplier link and its stock row, in one
// transaction, and the product grid loaded with the new products) against plain prepared
// inserts of the same product, link and stock rows in one transaction and the new products
// read back, on the same embedded database written without forced flushing.
#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench/BenchBanco.h"
#include "bench/BenchDialogos.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "data/Transacao.h"
#include "fiscal/uImportaXMLNfe.h"
#include "nfe/model/NotasFiscais.h"
#include "platform/DialogService.h"

namespace {

// Registers 500 products per round, once through prepared statements and once through the import
// window, driven without a user. A dialog service that answers yes lets the window run unattended
// and records its last message, which is how main learns whether a round succeeded. Both sides
// work from the same document, and a separate brand for each round tells its products from those
// of earlier rounds. The count of stock rows at the end covers both sides together.
constexpr int kItens = 500;
constexpr int kRodadas = 5;

// Every question answered yes.
struct DialogosSim : DialogosDeBench {
    DialogosSim() : DialogosDeBench(false) {}
    // Stands in for the user: the text is kept in ultima for main to examine, and the answer comes
    // back at once, so nothing waits for a click.
    int MessageBox(const QString& t, const QString&, unsigned) override
    {
        ultima = t;
        return IDYES;
    }
};

void documento(TNFe& nfe)
{
    // Same digits as the punctuated CNPJ of supplier 700 inserted in main, which the lookup has to
    // find.
    nfe.Emit.CNPJCPF = "11222333000181";
    nfe.Emit.xNome = "FORNECEDOR LTDA";
    nfe.Ide.nNF = 1;
    nfe.Ide.serie = 1;
    for (int j = 0; j < kItens; ++j) {
        TDetCollectionItem& det = nfe.Det.Add();
        det.Prod.cProd = QString("REF%1").arg(j + 1);
        // Ten padded digits after the prefix give 13 in all: the first item gets 7890000000001.
        det.Prod.cEAN = QString("789%1").arg(j + 1, 10, 10, QChar('0'));
        det.Prod.xProd = QString("PRODUTO %1").arg(j + 1);
        // The NCM row in main holds the same code with dots, 0101.21.00.
        det.Prod.NCM = "01012100";
        det.Prod.uCom = "UN";
        det.Prod.vUnCom = 20;
        det.Imposto.ICMS.CST = cst00;
        det.Imposto.ICMS.pICMS = Money(18);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto dialogos = std::make_shared<DialogosSim>();
    // Installed before the modules and the window exist, so every later question reaches it. main
    // keeps its own pointer in order to read ultima.
    SetDialogService(dialogos);
    QTemporaryDir dir;
    SemEscritaForcada(BancoNovoDeBench(dir));
    ModulosDeBench m;
    m.client->IDUsuario = 1;
    QSqlDatabase db = m.server->Conexao();
    bench_banco::Executa(db, "insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, "
                             "ID_RAMO_ATUACAO, ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS, CNPJ) values (700, 'F', 'F LTDA', 0, 'J', 0, 0, 1, "
                             "0, 1, '11.222.333/0001-81')");
    // The rate equals the pICMS of the document's items, and the plain insert refers to this row
    // by its id, 900.
    bench_banco::Executa(db, "insert into ICMS (ID, PORCICMS) values (900, 18)");
    bench_banco::Executa(db, "update or insert into UNIDADEMEDIDA (ID, DESCRICAO) values (1, 'UNIDADE') matching (ID)");
    bench_banco::Executa(db, "update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'Geral') matching (IDSETOR)");
    bench_banco::Executa(db, "insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '0101.21.00', 'Cavalos')");
    // One brand per round of each side: every round's products are new.
    for (int b = 0; b < 2 * kRodadas; ++b)
        bench_banco::Executa(db, "insert into PRODUTO_MARCA (ID, DESCRICAO) values (?, ?)", {900 + b, QString("Marca %1").arg(b)});

    TListaNotasFiscais docs;
    documento(docs.Add().NFe);
    // Refers into docs, so docs has to stay alive and unchanged while the plain rounds run.
    const TNFe& nfe = docs.Items(0).NFe;

    int rodadaPlana = 0;
    const double plano = MelhorTempoMs(kRodadas, [&] {
        // The window uses brands 900 to 904 and this side 905 to 909. The counter moves on with
        // each call, so the closure may run at most kRodadas times.
        const int marca = 900 + kRodadas + rodadaPlana++;
        TTransacao t(m.server.get());
        QSqlQuery p(db), f(db), e(db);
        p.prepare("insert into PRODUTO (ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_NCM_SH, ID_PRODUTO_MARCA, "
                  "CST, NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, CONSIGNADO, SERVICO, "
                  "ATIVO, DTCADASTRO, DATA_ALT, COFINS, COMISSAO, TAXA_PIS, TAXA_COFINS, TAXA_IPI, TAXA_ISSQN, TAXA_ICMS_ST, "
                  "DESCONTO_VIP, MARK_UP, DESCONTO_COMERCIAL, VALOR_DESC_COMERCIAL_AVISTA, VALOR_DESC_COMERCIAL_APRAZO, "
                  "RED_BASE_CALC_ICMS, ID_TIPOPRODUTO, ID_ESTACAO, ID_CFOP) values (0, 1, 900, 1, 900, ?, '000', ?, ?, ?, ?, ?, ?, ?, "
                  "?, 'N', 'N', 'S', current_date, current_timestamp, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, '1.101') "
                  "returning ID");
        f.prepare("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (?, 700)");
        e.prepare("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, DATA_ALT, ULTIMOBALANCO, DTULTIMOBALANCO, ESTOQUEMIN, "
                  "PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO, MOSTRAR_APP) values (1, ?, 0, "
                  "current_timestamp, 0, current_timestamp, 0, ?, ?, ?, 0, 1, 1, 'S', 'S')");
        for (int j = 0; j < kItens; ++j) {
            const TProd& pr = nfe.Det.Items(j).Prod;
            // Four decimals as text, 20.0000 for each item, so the database receives a decimal and
            // not a binary double.
            const QString preco = Money::fromDouble(pr.vUnCom).toSqlText(4);
            // Nine values in the order of the question marks. The short description is cut to 29
            // characters, and the one price serves as purchase, cost and sale price.
            for (const QVariant& v : QVariantList{marca, pr.NCM, pr.cEAN, pr.xProd.left(29), pr.xProd, pr.cProd, preco, preco, preco})
                p.addBindValue(v);
            // The RETURNING clause makes the insert yield a row, so next() is needed before the
            // new id can be read.
            if (!p.exec() || !p.next()) std::fprintf(stderr, "%s\n", qPrintable(p.lastError().text()));
            const int id = p.value(0).toInt();
            // Closes the cursor of the returned row so the statement can be run again for the next
            // item. The id has to be read before this.
            p.finish();
            f.addBindValue(id);
            if (!f.exec()) std::fprintf(stderr, "%s\n", qPrintable(f.lastError().text()));
            for (const QVariant& v : QVariantList{id, preco, preco, preco}) e.addBindValue(v);
            if (!e.exec()) std::fprintf(stderr, "%s\n", qPrintable(e.lastError().text()));
        }
        // The product, link and stock rows of the round become permanent together, before the list
        // is read.
        t.Commit();
        // The new products read back, as the window's list shows them.
        QSqlQuery l(db);
        l.setForwardOnly(true);
        l.prepare("select * from PRODUTO where ID_PRODUTO_MARCA = ?");
        l.addBindValue(marca);
        if (!l.exec()) std::fprintf(stderr, "%s\n", qPrintable(l.lastError().text()));
        const int colunas = l.record().count();
        std::vector<QVariantList> linhas;
        // Every column is copied out, so the time includes fetching the data and not just running
        // the select.
        while (l.next()) {
            QVariantList r;
            for (int c = 0; c < colunas; ++c) r << l.value(c);
            linhas.push_back(std::move(r));
        }
        // The brand belongs to this round alone, so exactly 500 rows should come back.
        if (int(linhas.size()) != kItens) std::fprintf(stderr, "read back %d products\n", int(linhas.size()));
    });

    double janelaMs = 0;
    bool falhou = false;
    {
        // Created and filled once, outside the measured time. The block destroys the window before
        // the database is shut down.
        TfrmImportaXMLNfe janela;
        janela.FormShow();
        janela.NotasFiscais().Assign(docs);
        int rodada = 0;
        janelaMs = MelhorTempoMs(kRodadas, [&] {
            // The brand must be chosen before the action runs, and a new one each time keeps the
            // products new to the window.
            janela.EscolherMarca(900 + rodada++);
            janela.ac_inlcuirnovosExecute();
            // The window reports its result only through a message, so success is recognised by
            // this exact text.
            if (dialogos->ultima != QLatin1String("Produtos incluidos com sucesso!")) falhou = true;
        });
    }
    if (falhou) {
        std::fprintf(stderr, "product registration failed: %s\n", qPrintable(dialogos->ultima));
        return 1;
    }
    QSqlQuery c(db);
    c.exec("select count(*) from PRODUTOESTOQUE");
    c.next();
    // Two sides, five rounds and 500 items make 5,000. This counts on the new database holding no
    // stock rows of its own.
    if (c.value(0).toInt() != 2 * kRodadas * kItens) {
        std::fprintf(stderr, "expected %d stock rows, found %d\n", 2 * kRodadas * kItens, c.value(0).toInt());
        return 1;
    }
    std::printf("%d new products: plain inserts %.1f ms, Incluir Produtos Novos %.1f ms, ratio %.2f (target <= 2)\n", kItens, plano,
                janelaMs, janelaMs / plano);
    LinhaDaRazao("Incluir Produtos Novos", janelaMs / plano, 2);
    // A query holds on to its connection as well, so both c and db are emptied before the modules
    // close.
    c = QSqlQuery();
    db = QSqlDatabase();
    m.Encerra();
    SetDialogService(nullptr);
    SetProgramFolderForTests(QString());
    return 0;
}
