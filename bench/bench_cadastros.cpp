// Copying every client of a company into the other companies (ClonarTODOSClientesEmpresa: the
// clients read into the client dataset, one "update or insert" per client and company, one
// transaction per company) against the plainest way of doing the same work: the rows read with
// a plain query and the same statements run from one prepared query in one transaction.
// 5,000 clients into two companies; prints both times and the ratio.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/upgrade/NewDatabase.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"

namespace {
// Fills company 1 with clients, then times a module routine that copies them to companies 2 and 3
// against a loop of prepared statements. Both sides write the same keys, so they overwrite each
// other's rows and the table does not grow between runs. The column list drives the loop's select,
// its insert and its number of placeholders, which keeps the three in step. An untimed run of each
// side comes before the measured ones, and the connection handle is dropped before the modules are
// closed.
constexpr int kClientes = 5000;

// The copied columns, as the routine writes them.
const char* const kColunas =
    "ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ENDERECO, ENDERECONUM, COMPLEMENTO, BAIRRO, ID_MUNICIPIO, CEP, UF, FONE1, FONE2, "
    "CELULAR1, CELULAR2, EMAIL1, EMAIL2, PF_PJ, RG, CPF, CNPJ, IE, DTNASCIMENTO, LOCALNASCIMENTO, SEXO, ESTCIVIL, DTCADASTRO, CONJUGE, "
    "CPF_CONJUGE, DTNASCCONJUGE, DTCASAMENTO, PAIDIZ, MAEDIZ, ATIVO, ULTIMOVALORPAGO, ULTIMOPAGTO, ULTIMOMESPAGTO, "
    "RENDA_FATURAMENTO, LIMITE_CREDITO, PROFISSAO, DESCRICAO_LOCAL_COBR, ENDERECO_COBR, ENDERECONUM_COBR, COMPLEMENTO_COBR, "
    "BAIRRO_COBR, ID_MUNICIPIO_COBR, CEP_COBR, UF_COBR, DESCRICAO_LOCAL_COMERC, ENDERECO_COMERC, ENDERECONUM_COMERC, "
    "COMPLEMENTO_COMERC, BAIRRO_COMERC, ID_MUNICIPIO_COMERC, CEP_COMERC, UF_COMERC, EXPEDICAO_RG, NACIONALIDADE, "
    "PROFISSAO_CONJUGE, RG_CONJUGE, EXPEDICAO_RG_CONJUGE, NACIONALIDADE_CONJUGE, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
    "NAO_ENVIA_EMAIL, NAO_ENVIA_SMS, VIP, LEMBRETE, ID_PAIS, ID_DESCONTO_VIP, COD_MATRICULA_IMOVEL";
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();

    bench_banco::Executa(db, "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)");
    // The two target companies; the loop further down writes to the same pair, so the lists must
    // stay equal.
    for (int e : {2, 3})
        bench_banco::Executa(db, QStringLiteral("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (%1, 'E%1', 'E%1', 4766) MATCHING (ID)").arg(e));
    db.transaction();
    {
        QSqlQuery ins(db);
        // OBS is filled here but is not among the copied columns, so the plain loop leaves it out
        // of the copies. The values bound below follow the order of the question marks: ID, name,
        // legal name, e-mail, CPF and credit limit.
        ins.prepare("INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ENDERECO, ENDERECONUM, BAIRRO, "
                    "ID_MUNICIPIO, CEP, UF, FONE1, EMAIL1, PF_PJ, CPF, DTNASCIMENTO, ATIVO, LIMITE_CREDITO, ID_MUNICIPIO_COBR, "
                    "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, OBS) "
                    "VALUES (?, 1, 0, 0, ?, ?, 'Rua das Flores', '123', 'Centro', 4766, '01.234-567', 'SP', '(11) 3333-4444', ?, 'F', "
                    "?, '1990-05-01', 'S', ?, 4766, 4766, 0, 0, 0, 0, 1, 'observação')");
        for (int i = 1; i <= kClientes; ++i) {
            ins.addBindValue(i);
            ins.addBindValue(QStringLiteral("Cliente %1").arg(i));
            ins.addBindValue(QStringLiteral("Cliente %1 Ltda").arg(i));
            ins.addBindValue(QStringLiteral("cliente%1@exemplo.com.br").arg(i));
            ins.addBindValue(QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')));
            // The limit is bound as text with a fixed fraction: client 7 gets 7.50.
            ins.addBindValue(QStringLiteral("%1.50").arg(i));
            if (!ins.exec()) { std::fprintf(stderr, "%s\n", qPrintable(ins.lastError().text())); return 1; }
        }
    }
    db.commit();

    // The floor: the same rows and statements, by plain Qt SQL.
    const QString colunas = QString::fromLatin1(kColunas);
    // The number of columns is the number of commas plus one, 72 for this list. A comma inside a
    // column expression would break the count.
    const int n = int(colunas.count(',')) + 1;
    // Three marks for ID, ID_EMPRESA and DATA_ALT, then one per copied column, 75 in all.
    QString marcas = QStringLiteral("?, ?, ?");
    for (int i = 0; i < n; ++i) marcas += QStringLiteral(", ?");
    auto plano = [&] {
        QSqlQuery r(db);
        r.setForwardOnly(true);
        r.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // The ID is put before the list, so value 0 of a row is the ID and values 1 to n are the
        // copied columns.
        r.exec("SELECT ID, " + colunas + " FROM CLIENTE WHERE ID_EMPRESA = 1 ORDER BY ID");
        std::vector<QVariantList> linhas;
        while (r.next()) {
            QVariantList l;
            // Runs to n inclusive because of that leading ID, which gives 73 values for 72
            // columns.
            for (int c = 0; c <= n; ++c) l << r.value(c);
            linhas.push_back(std::move(l));
        }
        // The source rows are all in memory by now, so the reading is over before the same table
        // is written. Both companies go into this one transaction.
        db.transaction();
        QSqlQuery u(db);
        // Matching on ID and company together lets a copy keep the client's ID: client 7 of
        // company 1 becomes client 7 of companies 2 and 3, and a second run updates those rows
        // instead of failing on a duplicate.
        u.prepare("UPDATE OR INSERT INTO CLIENTE (ID, ID_EMPRESA, DATA_ALT, " + colunas + ") VALUES (" + marcas + ") MATCHING (ID, ID_EMPRESA)");
        for (int e : {2, 3})
            for (const QVariantList& l : linhas) {
                // The binding order must follow the statement: ID, company, time of change, then
                // the columns from index 1, since index 0 was the ID already bound.
                u.addBindValue(l[0]);
                u.addBindValue(e);
                u.addBindValue(QDateTime::currentDateTime());
                for (int c = 1; c <= n; ++c) u.addBindValue(l[c]);
                // Any failed row ends the program, so a partial copy is never reported as a time.
                if (!u.exec()) { std::fprintf(stderr, "%s\n", qPrintable(u.lastError().text())); std::exit(1); }
            }
        db.commit();
    };
    auto rotina = [&] {
        // The argument is the source company, and any result other than 0 is taken as a failed
        // copy.
        if (DMClient->ClonarTODOSClientesEmpresa(1) != 0) { std::fprintf(stderr, "a cópia falhou\n"); std::exit(1); }
    };
    plano();  // the first run inserts; the measured ones overwrite, for both alike
    rotina();
    // Three runs a side, each rewriting 10,000 rows.
    const double tPlano = MelhorTempoMs(3, plano);
    const double tRotina = MelhorTempoMs(3, rotina);
    std::printf("ClonarTODOSClientesEmpresa, %d clients into 2 companies\n", kClientes);
    std::printf("  plain loop (one transaction):  %8.1f ms\n", tPlano);
    std::printf("  ClonarTODOSClientesEmpresa:    %8.1f ms\n", tRotina);
    std::printf("  ratio routine / plain: %.2f (target <= 1.5)\n", tRotina / tPlano);
    LinhaDaRazao("routine / plain", tRotina / tPlano, 1.5);
    db = QSqlDatabase();  // the connection closes with the server module
    modulos.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
