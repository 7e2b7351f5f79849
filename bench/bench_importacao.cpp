// What importing an NF-e document of 500 items as an incoming note costs (supplier and
// duplicate checks, a product lookup per item, the note and its items written, one
// transaction) against plain prepared inserts of the same note and items in one transaction,
// on the same embedded database of the current layout.
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "bench/BenchDialogos.h"
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "data/Transacao.h"
#include "nfe/model/NotasFiscais.h"
#include "platform/DialogService.h"

namespace {

// Writes the same 500-item incoming note by hand-prepared inserts and by ImportaNotaFiscalVIVAVEd,
// and compares the best times. One function builds the documents for both sides; main first stores
// a supplier and products whose codes match them, so that the lookups succeed. Each round takes
// its own document, and the plain side gives its notes numbers from another range. The number of
// note items at the end shows whether both sides wrote all they should.
constexpr int kItens = 500;
constexpr int kRodadas = 3;


// Builds a document whose figures agree with each other: 2.5 units at 20 make 50 per item, 18
// percent ICMS on that is 9, and 500 items add up to 25,000 with a discount of 500. Only the
// number differs between calls.
void documento(TNFe& nfe, int numero)
{
    nfe.Emit.CNPJCPF = "11222333000181";
    nfe.Ide.nNF = numero;
    nfe.Ide.serie = 1;
    nfe.Ide.dEmi = TDateTime(QDate(2026, 5, 10));
    nfe.Ide.dSaiEnt = TDateTime(QDate(2026, 5, 10));
    nfe.Total.ICMSTot.vProd = Money(kItens * 50);
    nfe.Total.ICMSTot.vNF = Money(kItens * 50);
    nfe.Total.ICMSTot.vDesc = Money(kItens);
    for (int j = 0; j < kItens; ++j) {
        TDetCollectionItem& det = nfe.Det.Add();
        det.Prod.cProd = QString("REF%1").arg(j + 1);
        // Neither the code nor the reference is padded; item 1 is 7891 and REF1. main stores the
        // products with the same two patterns, so any change has to be made in both places.
        det.Prod.cEAN = QString("789%1").arg(j + 1);
        det.Prod.CFOP = "5102";
        det.Prod.NCM = "01012100";
        det.Prod.qCom = Money::parse("2.5");
        det.Prod.vUnCom = 20;
        det.Prod.vProd = Money(50);
        det.Prod.vDesc = Money(1);
        det.Imposto.ICMS.CST = cst00;
        det.Imposto.ICMS.vBC = Money(50);
        det.Imposto.ICMS.pICMS = Money(18);
        det.Imposto.ICMS.vICMS = Money(9);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto dialogos = std::make_shared<DialogosDeBench>(false);
    // Set before the modules are created. The pointer kept here supplies the last message if the
    // import fails.
    SetDialogService(dialogos);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench m;
    m.client->IDUsuario = 1;
    QSqlDatabase db = m.server->Conexao();
    // Holds the CNPJ with punctuation, while the document carries the bare digits.
    bench_banco::Executa(db, "insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, "
                "ID_RAMO_ATUACAO, ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS, CNPJ) values (700, 'F', 'F LTDA', 0, 'J', 0, 0, 1, 0, 1, "
                "'11.222.333/0001-81')");
    bench_banco::Executa(db, "insert into ICMS (ID, PORCICMS) values (900, 18)");
    bench_banco::Executa(db, "insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN')");
    bench_banco::Executa(db, "insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca')");
    bench_banco::Executa(db, "update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)");
    bench_banco::Executa(db, "insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '0101.21.00', 'Cavalos')");
    {
        TTransacao t(m.server.get());
        // Ids 1 to 500 follow the item order, which lets the plain loop use j + 1 as the product
        // id without a lookup. The product goes in before its stock row, which refers to it.
        for (int j = 1; j <= kItens; ++j) {
            bench_banco::Executa(db, "insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                        "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
                        "ID_ESTACAO, REFFABRICANTE) values (?, 0, 1, 900, 900, 900, 900, ?, 'P', 'P', 1, 1, 2, 'S', '5.102', 1, 0, ?)",
                    {j, QString("789%1").arg(j), QString("REF%1").arg(j)});
            bench_banco::Executa(db, "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) values (1, ?, 0)", {j});
        }
        t.Commit();
    }
    // The documents of the rounds (each its own number: the duplicate check refuses a repeat).
    std::vector<std::unique_ptr<TListaNotasFiscais>> docs;
    // Built ahead, so creating the documents is not part of either time. They get the numbers 1000
    // to 1002.
    for (int r = 0; r < kRodadas; ++r) {
        docs.push_back(std::make_unique<TListaNotasFiscais>());
        documento(docs.back()->Add().NFe, 1000 + r);
    }

    int rodadaPlana = 0;
    const double plano = MelhorTempoMs(kRodadas, [&] {
        // The round number is read here and again for the note number, so it is raised only at the
        // end of the closure.
        const TNFe& nfe = docs[size_t(rodadaPlana)]->Items(0).NFe;
        TTransacao t(m.server.get());
        QSqlQuery n(db);
        n.prepare("insert into NOTAFISCAL (ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, ID_ECF, NUMERO, "
                  "SERIE, STATUS_NOTA, TIPO_OPERACAO, TIPO_NOTA, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, "
                  "VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, VALOR_DESCONTO) values (1, 700, '5.102', 1, 1, 0, ?, '001', 'E', 'E', "
                  "'1', ?, ?, ?, ?, ?, ?) returning ID");
        // Padded to nine characters, 000009000 for the first round. The range from 9000 keeps
        // these notes clear of the import's numbers, which its duplicate check would otherwise
        // refuse.
        n.addBindValue(QString::number(9000 + rodadaPlana).rightJustified(9, '0'));
        n.addBindValue(nfe.Ide.dEmi.toQDate());
        n.addBindValue(nfe.Ide.dSaiEnt.toQDate());
        n.addBindValue(QTime(0, 0));
        n.addBindValue(nfe.Total.ICMSTot.vProd.toSqlText(4));
        n.addBindValue(nfe.Total.ICMSTot.vNF.toSqlText(4));
        n.addBindValue(nfe.Total.ICMSTot.vDesc.toSqlText(4));
        // The insert returns the generated id as a row, which next() has to fetch. The items need
        // that id, so the note goes first.
        if (!n.exec() || !n.next()) std::fprintf(stderr, "%s\n", qPrintable(n.lastError().text()));
        const int nota = n.value(0).toInt();
        // Ends the returned row's cursor; the id has already been copied.
        n.finish();
        // Every column the import writes, with the same values.
        QSqlQuery q(db);
        q.prepare("insert into NOTAFISCAL_ITEM (ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, PRECO_CUSTO, "
                  "VALOR_TOTAL, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_ACRESCIMO, VALOR_ACRESCIMO, VALOR_RATEIO, BASE_ICMS, TAXA_ICMS, "
                  "VALOR_ICMS, TAXA_PIS, VALOR_PIS, TAXA_COFINS, VALOR_COFINS, TAXA_IPI, VALOR_IPI, TAXA_ISSQN, VALOR_ISSQN, "
                  "TAXA_ICMS_ST, VALOR_ICMS_ST, CST, NCM, RED_BASE_CALC_ICMS, ID, RELACIONADOR_DI, BASE_IMPOSTO_IMPORT, "
                  "VALOR_ADUANEIRAS, VALOR_IOF_IMPOSTO_IMPORT, VALOR_IMPOSTO_IMPORT, VALOR_OUTRO) values (?, ?, '5.102', ?, ?, ?, "
                  "?, ?, ?, 0, 0, 0, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '000', ?, 0, ?, ?, 0, 0, 0, 0, 0)");
        for (int j = 0; j < kItens; ++j) {
            const TDetCollectionItem& det = nfe.Det.Items(j);
            // Counts the position of the question mark. The 14 binds below must keep the order of
            // the statement, where constants stand between the markers.
            int k = 0;
            q.bindValue(k++, nota);
            q.bindValue(k++, j + 1);
            q.bindValue(k++, det.Prod.qCom.toSqlText(4));
            q.bindValue(k++, det.Prod.vUnCom);
            q.bindValue(k++, det.Prod.vUnCom);
            q.bindValue(k++, det.Prod.vProd.toSqlText(4));
            // The discount rate in percent: 1 off 50 is 2.
            q.bindValue(k++, Money(2).toSqlText(4));
            q.bindValue(k++, det.Prod.vDesc.toSqlText(4));
            q.bindValue(k++, det.Imposto.ICMS.vBC.toSqlText(4));
            q.bindValue(k++, det.Imposto.ICMS.pICMS.toSqlText(4));
            q.bindValue(k++, det.Imposto.ICMS.vICMS.toSqlText(4));
            q.bindValue(k++, det.Prod.NCM);
            // The item id starts again at 1 in each note, so it identifies a row only together
            // with ID_NOTAFISCAL.
            q.bindValue(k++, j + 1);
            // Three fields of seven digits, item, note and item again: the first item of note 12
            // gives 000000100000120000001.
            q.bindValue(k++, QString("%1%2%3").arg(j + 1, 7, 10, QChar('0')).arg(nota, 7, 10, QChar('0')).arg(j + 1, 7, 10, QChar('0')));
            // An error is printed and the loop goes on; the count of items after the timing then
            // falls short and the run ends with 1.
            if (!q.exec()) std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
        // Note and items are committed together, within the measured time.
        t.Commit();
        ++rodadaPlana;
    });
    int rodada = 0;
    bool falhou = false;
    const double importacao = MelhorTempoMs(kRodadas, [&] {
        // Each document is handed over once, and a single refused round is enough to mark the run
        // as failed.
        if (!m.client->ImportaNotaFiscalVIVAVEd(*docs[size_t(rodada++)], 900)) falhou = true;
    });
    if (falhou) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(dialogos->ultima));
        return 1;
    }
    {
        // The block ends the query, and with it its hold on the connection, before the shutdown
        // below.
        QSqlQuery c(db);
        c.exec("select count(*) from NOTAFISCAL_ITEM");
        c.next();
        // Two sides, three rounds and 500 items make 3,000 rows.
        if (c.value(0).toInt() != 2 * kRodadas * kItens) {
            std::fprintf(stderr, "expected %d items, found %d\n", 2 * kRodadas * kItens, c.value(0).toInt());
            return 1;
        }
    }
    std::printf("%d-item document: plain inserts %.1f ms, ImportaNotaFiscalVIVAVEd %.1f ms, ratio %.2f (target <= 2)\n", kItens,
                plano, importacao, importacao / plano);
    LinhaDaRazao("ImportaNotaFiscalVIVAVEd", importacao / plano, 2);
    // The handle is released first, then the modules close, and the dialog service is removed only
    // once they are gone.
    db = QSqlDatabase();
    m.Encerra();
    SetDialogService(nullptr);
    SetProgramFolderForTests(QString());
    return 0;
}
