// Caixa SICOB CNAB 240 remittances of growing size through the bank-slip model: each
// title's three segments are numbered from its position in the title list, so the cost
// per title must stay the same from the smallest file to the largest. Prints, for each
// size, the time of GerarRemessa and the microseconds per title, and the ratio of the
// largest file's cost per title to the smallest's (1 for a writer that is linear in its
// titles). The largest remittance is a full batch: a CNAB 240 batch numbers at most
// 99,999 records, 33,333 titles of three segments. The position lookup alone is then
// timed over lists of 1,000, 10,000 and 100,000 titles.
//
// Arguments: the remittance sizes (default 1000 10000 33333); a size beyond one batch
// is reported as the layout refuses it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

namespace {

void PreparaCedente(TZUZuBoleto& boleto, const QString& pasta)
{
    boleto.Banco()->setTipoCobranca(cobCaixaSicob);
    boleto.LayoutRemessa = c240;
    boleto.DirArqRemessa = pasta;
    boleto.NomeArqRemessa = QStringLiteral("sicob.rem");
    TZUZuCedente* c = boleto.Cedente();
    c->Nome = QStringLiteral("Buffet Alegria Festas Infantis");
    c->setTipoInscricao(pJuridica);
    c->setCNPJCPF(QStringLiteral("11222333000181"));
    c->setAgencia(QStringLiteral("1234"));
    c->setConta(QStringLiteral("12345678"));
    c->ContaDigito = QStringLiteral("9");
    c->CodigoCedente = QStringLiteral("01200012345");
}

void CriaTitulos(TZUZuBoleto& boleto, int quantos)
{
    boleto.ListadeBoletos().Clear();
    for (int i = 1; i <= quantos; ++i) {
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->setCarteira(QStringLiteral("SR"));
        t->setNossoNumero(QString::number(i));
        t->NumeroDocumento = QStringLiteral("NF%1").arg(i);
        t->SeuNumero = QString::number(i);
        t->setVencimento(QDate(2027, 1, 1).addDays(i % 365));
        t->DataDocumento = QDate(2026, 12, 1);
        t->ValorDocumento = Money::fromRaw(1000000 + i * 137);
        t->Sacado.NomeSacado = QStringLiteral("Cliente Numero %1 da Silva").arg(i);
        t->Sacado.Pessoa = pFisica;
        t->Sacado.CNPJCPF = QStringLiteral("52998224725");
        t->Sacado.Logradouro = QStringLiteral("Rua das Flores");
        t->Sacado.Numero = QString::number(i % 900);
        t->Sacado.Bairro = QStringLiteral("Centro");
        t->Sacado.Cidade = QStringLiteral("Vitoria");
        t->Sacado.UF = QStringLiteral("ES");
        t->Sacado.CEP = QStringLiteral("29000000");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> tamanhos;
    for (int i = 1; i < argc; ++i)
        tamanhos.push_back(std::max(1, std::atoi(argv[i])));
    if (tamanhos.empty())
        tamanhos = {1000, 10000, 33333};

    QTemporaryDir dir;
    TZUZuBoleto boleto;
    PreparaCedente(boleto, dir.path());

    std::printf("Caixa SICOB CNAB 240 pelo modelo (GerarRemessa, melhor de 3)\n");
    double menor = 0, maior = 0;
    for (const int n : tamanhos) {
        CriaTitulos(boleto, n);
        qint64 bytes = 0;
        double ms = 0;
        try {
            ms = MelhorTempoMs(3, [&] { bytes = QFile(boleto.GerarRemessa(1)).size(); });
        } catch (const EZUZuBoletoException& e) {
            std::printf("%7d titulos: recusado (%s)\n", n, e.message().toUtf8().constData());
            continue;
        }
        const double porTitulo = ms * 1000 / n;
        if (menor == 0)
            menor = porTitulo;
        maior = porTitulo;
        std::printf("%7d titulos: %9.1f ms, %6.2f us por titulo (%lld bytes)\n", n, ms, porTitulo,
                    static_cast<long long>(bytes));
    }
    if (menor > 0)
        std::printf("razao por titulo (maior / menor arquivo): %.2fx\n", maior / menor);
        LinhaDaRazao("por titulo, maior / menor", maior / menor);

    std::printf("posicao de cada titulo na lista (IndiceTitulo, melhor de 3)\n");
    for (int n : {1000, 10000, 100000}) {
        CriaTitulos(boleto, n);
        long long soma = 0;
        const double ms = MelhorTempoMs(3, [&] {
            soma = 0;
            for (const auto& t : boleto.ListadeBoletos())
                soma += ZUZuLayout::IndiceTitulo(&boleto, t.get());
        });
        const bool certo = soma == static_cast<long long>(n) * (n - 1) / 2;
        std::printf("%7d titulos: %9.3f ms, %6.1f ns por titulo (posicoes certas: %s)\n", n, ms, ms * 1e6 / n,
                    certo ? "sim" : "NAO");
        if (!certo)
            return 1;
    }
    return 0;
}
