// What importing a client file of 5,000 lines costs (the file read and decoded, each line
// split and its document and CEP formatted, the duplicate check, the municipality by name,
// the insert; one transaction) against a plain loop of the same inserts, prepared once,
// with the values already at hand, in one transaction, on the same embedded database.
#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "data/Transacao.h"
#include "data/registrations/ImportaClientes.h"
#include "platform/Clock.h"

namespace {

// Times two ways of loading the same kind of client rows into one database: a prepared insert fed
// from records in memory, and TImportaClientes reading text files. The function arquivo produces
// the input of both, writing a file and filling the matching records, and the round number given
// to it keeps the documents of all rounds apart. Files and records are made before the clocks
// start. Afterwards the total number of clients shows whether both sides wrote everything.
constexpr int kLinhas = 5000;
constexpr int kRodadas = 3;
constexpr int kMunicipios = 20;

// Counts the clients of company 1. The check in main relies on the new database having none before
// the first round.
int conta(QSqlDatabase db)
{
    QSqlQuery c(db);
    c.exec("select count(*) from CLIENTE where ID_EMPRESA = 1");
    c.next();
    return c.value(0).toInt();
}

// The file of one round: clients of their own documents (a person, then a company, in turn).
QString arquivo(const QTemporaryDir& dir, int rodada, std::vector<TCliente>& registros)
{
    // The first line gives the record type and the number of client lines that follow.
    QByteArray texto = "CLIENTE|" + QByteArray::number(kLinhas) + "\r\n";
    registros.clear();
    for (int i = 0; i < kLinhas; ++i) {
        const bool pessoa = i % 2 == 0;
        // Each round has a block of a million numbers and i stays below 5,000, so documents never
        // repeat between rounds. Round 101 gives 10101000002 for i = 2, with 11 digits, and
        // 10000101000003 for i = 3, with 14. The LL suffix is needed because the values exceed 32
        // bits.
        const QString doc = pessoa ? QString::number(10000000000LL + rodada * 1000000LL + i)
                                   : QString::number(10000000000000LL + rodada * 1000000LL + i);
        // Each arg call fills the lowest marker left, so the order of the calls matters; %3 occurs
        // twice and both places get i. For i = 1234 the house number is 334, the municipality
        // MUNICIPIO 14, the CEP 01001234 and the phone (011)3333-1234.
        const QString linha = QStringLiteral("E|%1|%2|CLIENTE %3 DA RODADA %4|ISENTO||RUA DAS FLORES %3|%5|APTO 1|CENTRO|x|MUNICIPIO %6|SP|"
                                             "01001%7|x|x|(011)3333-%8|\r\n")
                                  .arg(pessoa ? "CPF" : "CNPJ", doc).arg(i).arg(rodada).arg(i % 900).arg(i % kMunicipios)
                                  .arg(i % 1000, 3, 10, QChar('0')).arg(i % 10000, 4, 10, QChar('0'));
        texto += linha.toUtf8();
        TCliente c;
        // Parses the text just written, so the record carries the same client as the file. The ids
        // set below are not taken from the line.
        LerLinhaCliente(linha.trimmed(), c);
        c.pID_Empresa = 1;
        c.pID_CLienteTipo = 1;
        c.pID_Vendedor = 1;
        // Must agree with the MUNICIPIO rows that main inserts: ids 9000 to 9019, with the same
        // remainder in the name.
        c.pID_Municipio = 9000 + i % kMunicipios;
        c.pDTNascto = Clock::Now();
        registros.push_back(c);
    }
    const QString p = dir.filePath(QStringLiteral("clientes%1.txt").arg(rodada));
    // The file is closed when f goes out of scope, so its content is complete when the caller gets
    // the path.
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(texto);
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench m;
    QSqlDatabase db = m.server->Conexao();
    bench_banco::Executa(db, "update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'PADRAO') matching (ID)");
    bench_banco::Executa(db, "update CONFIGURACOES_GERAIS set CLIENTE_TIPO_PADRAO = 1 where ID_EMPRESA = 1");
    bench_banco::Executa(db, "update or insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) values (1, 1, 'VENDEDOR', 1, 'S') matching (ID, ID_EMPRESA)");
    // NOME has to match the text in the client lines, since the import finds the municipality by
    // name.
    for (int i = 0; i < kMunicipios; ++i)
        bench_banco::Executa(db, "update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) values (?, ?, ?, 'SP') matching (ID)",
                {9000 + i, QStringLiteral("MUNICIPIO %1").arg(i), QStringLiteral("Municipio %1").arg(i)});

    // The floor's rounds insert clients of other documents, read beforehand.
    std::vector<std::vector<TCliente>> planos(kRodadas);
    // Rounds 100 to 102 here and 0 to 2 for the import keep both document numbers and file names
    // from colliding.
    for (int r = 0; r < kRodadas; ++r) arquivo(dir, 100 + r, planos[size_t(r)]);
    std::vector<TCliente> registros;
    int rodadaPlana = 0;
    const double plano = MelhorTempoMs(kRodadas, [&] {
        // Each call uses up one batch, so the closure may run at most kRodadas times.
        const std::vector<TCliente>& lote = planos[size_t(rodadaPlana++)];
        TTransacao t(m.server.get());
        QSqlQuery q(db);
        q.prepare("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ENDERECO, ENDERECONUM, COMPLEMENTO, "
                  "BAIRRO, ID_MUNICIPIO, CEP, UF, DTNASCIMENTO, FONE1, CELULAR1, EMAIL1, PF_PJ, RG, CPF, CNPJ, IE, ID_MUNICIPIO_COBR, "
                  "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_PAIS, ID_DESCONTO_VIP, ATIVO) values "
                  "(gen_id(GEN_CLIENTE_ID, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, '', ?, ?, ?, ?, ?, 0, 0, 0, 1, 0, 'S')");
        // A client has either a CPF or a CNPJ; the empty one is stored as NULL.
        auto nulo = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        for (const TCliente& c : lote) {
            // The order has to follow the 20 question marks of the statement. The municipality id
            // appears three times, for the main, billing and business address columns.
            const QVariant v[] = {c.pID_Empresa, c.pID_CLienteTipo, c.pID_Vendedor, c.pNome, c.pRazao, c.pEndereco, c.pEnderecoNum,
                                  c.pComplemento, c.pBairro, c.pID_Municipio, c.pCEP, c.pUF, c.pDTNascto, c.pFONE, c.pPF_J,
                                  nulo(c.pCPF), nulo(c.pCNPJ), c.pIE, c.pID_Municipio, c.pID_Municipio};
            for (int i = 0; i < int(std::size(v)); ++i) q.bindValue(i, v[i]);
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                std::exit(1);
            }
        }
        // The commit is inside the measured time.
        t.Commit();
    });
    std::vector<QString> arquivos;
    for (int r = 0; r < kRodadas; ++r) arquivos.push_back(arquivo(dir, r, registros));
    int rodada = 0;
    bool falhou = false;
    QString erro;
    const double importacao = MelhorTempoMs(kRodadas, [&] {
        TImportaClientes importa(m.server.get(), 1);
        // A round counts only if the import reports completion and all 5,000 lines were inserted.
        // One bad round leaves falhou set for good.
        if (importa.Importa(arquivos[size_t(rodada++)]) != TImportaClientes::Resultado::Concluido || importa.Inseridos != kLinhas) {
            falhou = true;
            erro = importa.Erro;
        }
    });
    if (falhou) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(erro));
        return 1;
    }
    // Three rounds of 5,000 on each side make 30,000.
    if (conta(db) != 2 * kRodadas * kLinhas) {
        std::fprintf(stderr, "expected %d clients, found %d\n", 2 * kRodadas * kLinhas, conta(db));
        return 1;
    }
    std::printf("%d-line client file: plain inserts %.1f ms, TImportaClientes::Importa %.1f ms, ratio %.2f (target <= 2)\n", kLinhas, plano,
                importacao, importacao / plano);
    LinhaDaRazao("Importa", importacao / plano, 2);
    // The local handle goes before the modules that own the connection are closed.
    db = QSqlDatabase();
    m.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
