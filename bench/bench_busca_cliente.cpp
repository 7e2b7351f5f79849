// A client search by name as the client forms run it (LocalizaCliente with the company and a
// "que contenha a(s) palavra(s)" condition built by CondicaoPesquisa, the text bound, ordered by
// name, into cdsConsCliente with its calculated field) against the raw query: the same statement
// and bound values read with plain Qt SQL into rows of values. 50,000 clients of which one in ten
// matches; prints both times and the ratio.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "shell/base/uFormBaseConsulta.h"

namespace {
constexpr int kClientes = 50000;
const char* const kSobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "LIMA", "PEREIRA", "COSTA", "RODRIGUES", "ALMEIDA", "NUNES"};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    DMClient->bModuloEventos = true;
    QSqlDatabase db = modulos.server->Conexao();

    bench_banco::Executa(db, "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (0, 1, 'VENDEDOR PADRAO', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
    db.transaction();
    {
        QSqlQuery ins(db);
        ins.prepare("INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ENDERECO, ENDERECONUM, BAIRRO, "
                    "ID_MUNICIPIO, CEP, UF, FONE1, CELULAR1, EMAIL1, PF_PJ, CPF, DTNASCIMENTO, ATIVO, LIMITE_CREDITO, "
                    "RENDA_FATURAMENTO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
                    "ID_DESCONTO_VIP, ID_PAIS, SEXO, ESTCIVIL) "
                    "VALUES (?, 1, 0, 0, ?, ?, 'Rua das Flores', '123', 'Centro', 4766, '01.234-567', 'SP', '(011)3333-4444', "
                    "'(011)99999-0000', ?, 'F', ?, '1990-05-01', 'S', 1500, 5000, 4766, 4766, 0, 0, 0, 0, 1, 'Feminino', 'Casado(a)')");
        for (int i = 1; i <= kClientes; ++i) {
            const QString nome = QStringLiteral("CLIENTE %1 %2").arg(i).arg(QString::fromLatin1(kSobrenomes[i % 10]));
            ins.addBindValue(i);
            ins.addBindValue(nome);
            ins.addBindValue(nome);
            ins.addBindValue(QStringLiteral("cliente%1@exemplo.com.br").arg(i));
            ins.addBindValue(QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')));
            if (!ins.exec()) { std::fprintf(stderr, "%s\n", qPrintable(ins.lastError().text())); return 1; }
        }
    }
    db.commit();

    // The search of the form: the company, the name containing the text, ordered by name.
    SqlFragment condicao(QStringLiteral(" and C.ID_EMPRESA = ?"), {1});
    condicao.append(CondicaoPesquisa(QStringLiteral("C.NOME"), tcContenha, QStringLiteral("souza")));
    const SqlFragment ordem(QStringLiteral(" Order by C.NOME"));
    int linhasRotina = 0;
    auto rotina = [&] {
        if (!DMClient->LocalizaCliente(condicao, ordem)) { std::fprintf(stderr, "nada encontrado\n"); std::exit(1); }
        linhasRotina = DMClient->cdsConsCliente->RecordCount();
    };
    rotina();
    // The floor: the very statement the routine ran, with the same values, read plainly.
    const QString sql = DMClient->cdsConsCliente->CommandText();
    const QVariantList valores = condicao.values + ordem.values;
    int linhasPlano = 0;
    auto plano = [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        std::vector<QVariantList> linhas;
        const int n = q.record().count();
        while (q.next()) {
            QVariantList l;
            l.reserve(n);
            for (int c = 0; c < n; ++c) l << q.value(c);
            linhas.push_back(std::move(l));
        }
        linhasPlano = int(linhas.size());
    };
    plano();
    if (linhasPlano != linhasRotina) { std::fprintf(stderr, "rows differ: %d / %d\n", linhasRotina, linhasPlano); return 1; }
    const double tPlano = MelhorTempoMs(5, plano);
    const double tRotina = MelhorTempoMs(5, rotina);
    std::printf("LocalizaCliente by name, %d clients, %d found\n", kClientes, linhasRotina);
    std::printf("  raw query (plain Qt SQL):  %8.1f ms\n", tPlano);
    std::printf("  LocalizaCliente:           %8.1f ms\n", tRotina);
    std::printf("  ratio routine / raw: %.2f (target <= 2)\n", tRotina / tPlano);
    LinhaDaRazao("routine / raw", tRotina / tPlano, 2);
    db = QSqlDatabase();
    modulos.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
