// Signing and schema-checking NF-e in the program: the 1,000 notes of 50 items that
// bench_nfe_xml writes (its saved file; it is run first when the file is missing), each
// signed by TDFeSSL::Assinar (xmlsec1 in process) and validated by TDFeSSL::Validar against
// nfe_v4.00.xsd (libxml2, the schema compiled once); against the floor of the command-line
// tools, one "xmlsec1 --sign" and one "xmllint --schema" process per note. Prints notes per
// second for both and the ratio of the in-process time to the tools' (target <= 0.2), and
// checks a sample of both outputs with "xmlsec1 --verify".
//
//     bench_nfe_assinatura [notes file] [number of notes through the tools, default all]
//
// The certificate is a test company's, made for the run by openssl.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench/BenchTempo.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "tests/support/CertificadosTeste.h"

namespace {

QString pastaEsquemas()
{
    return QStringLiteral(KORVA_SOURCE_DIR_BENCH "/nfe/schemas/PL_009_V4");
}

bool roda(const QString& programa, const QStringList& args, QString* erro = nullptr)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (erro)
            *erro = programa + QStringLiteral(": ") + p.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

bool grava(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dados) == dados.size();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString arquivo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("korva-nfe-1000x50.xml"));
    if (!QFile::exists(arquivo)) {
        QString erro;
        const QString escritor = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_nfe_xml");
        printf("writing the notes with %s\n", qPrintable(escritor));
        if (!roda(escritor, {arquivo}, &erro)) {
            fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(arquivo));
        return 1;
    }
    std::vector<QString> notas;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (!linha.trimmed().isEmpty())
            notas.push_back(QString::fromUtf8(linha.trimmed()));
    const int numProcessos = argc > 2 ? std::max(1, atoi(argv[2])) : int(notas.size());

    const CertificadosTeste& c = CertificadosTeste::Get();
    if (!c.ok) {
        fprintf(stderr, "test certificates: %s\n", qPrintable(c.erro));
        return 1;
    }
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsXmlSec);
    ssl.SetArquivoPFX(c.pfxEmpresa);
    ssl.SetSenha(c.senhaPfx.toUtf8());
    ssl.CarregarCertificado();
    const QString esquema = pastaEsquemas() + QStringLiteral("/nfe_v4.00.xsd");

    // In process: sign and validate every note, best of three rounds.
    std::vector<QString> assinadas(notas.size());
    int invalidas = 0;
    QString primeiroErro;
    const double tempoProcesso = MelhorTempoMs(3, [&] {
        invalidas = 0;
        for (size_t i = 0; i < notas.size(); ++i) {
            assinadas[i] = ssl.Assinar(notas[i], QStringLiteral("NFe"), QStringLiteral("infNFe"));
            QString erro;
            if (!ssl.Validar(assinadas[i], esquema, erro)) {
                if (primeiroErro.isEmpty())
                    primeiroErro = erro;
                ++invalidas;
            }
        }
    });

    // The tools: one signing and one schema process per note.
    QTemporaryDir dir;
    const QString entrada = dir.filePath(QStringLiteral("nota.xml"));
    const QString chave = c.keyEmpresa + QLatin1Char(',') + c.certEmpresa;
    int invalidasFerramentas = 0;
    QString erroFerramenta;
    std::vector<QString> saidas;
    const double tempoFerramentas = MelhorTempoMs(1, [&] {
        for (int i = 0; i < numProcessos; ++i) {
            const QString modelo = InserirElementoAssinatura(notas[size_t(i)], true, QStringLiteral("NFe"), QString(), QString(), dgstSHA1);
            const QString saida = dir.filePath(QStringLiteral("assinada-%1.xml").arg(i));
            grava(entrada, modelo.toUtf8());
            if (!roda(QStringLiteral("xmlsec1"), {QStringLiteral("--sign"), QStringLiteral("--privkey-pem"), chave, QStringLiteral("--id-attr:Id"),
                                                  QStringLiteral("infNFe"), QStringLiteral("--output"), saida, entrada},
                      &erroFerramenta)) {
                ++invalidasFerramentas;
                continue;
            }
            if (!roda(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), esquema, saida}))
                ++invalidasFerramentas;
            if (i < 5)
                saidas.push_back(saida);
        }
    });

    // A sample of both outputs verifies with the tools, trusting the tests' authority.
    int verificadas = 0, amostra = 0;
    auto verifica = [&](const QString& arq) {
        ++amostra;
        if (roda(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), c.ca, QStringLiteral("--id-attr:Id"),
                                             QStringLiteral("infNFe"), arq}))
            ++verificadas;
    };
    for (size_t i = 0; i < assinadas.size(); i += std::max<size_t>(1, assinadas.size() / 5)) {
        const QString arq = dir.filePath(QStringLiteral("programa-%1.xml").arg(i));
        grava(arq, assinadas[i].toUtf8());
        verifica(arq);
    }
    for (const QString& s : saidas)
        verifica(s);

    const double porNotaPrograma = tempoProcesso / double(notas.size());
    const double porNotaFerramentas = tempoFerramentas / double(numProcessos);
    printf("notes: %zu of %lld bytes on average\n", notas.size(),
           (long long)(notas.empty() ? 0 : assinadas[0].toUtf8().size()));
    printf("in process (sign + validate): %.1f ms, %.1f notes/s, %d refused by the schema\n", tempoProcesso,
           1000.0 * double(notas.size()) / tempoProcesso, invalidas);
    printf("tools (xmlsec1 --sign + xmllint --schema per note, %d notes): %.1f ms, %.1f notes/s, %d failed\n", numProcessos,
           tempoFerramentas, 1000.0 * numProcessos / tempoFerramentas, invalidasFerramentas);
    printf("ratio in process / tools per note: %.4f (target <= 0.2)\n", porNotaPrograma / porNotaFerramentas);
    printf("sample verified by xmlsec1 --verify: %d of %d\n", verificadas, amostra);
    if (!primeiroErro.isEmpty())
        printf("first schema error: %s\n", qPrintable(primeiroErro));
    if (!erroFerramenta.isEmpty())
        printf("first tool error: %s\n", qPrintable(erroFerramenta));
    return invalidas == 0 && invalidasFerramentas == 0 && verificadas == amostra ? 0 : 1;
}
