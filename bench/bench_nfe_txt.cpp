// The own NF-e TXT writer on a note of 1,000 items, against a plain loop that writes every
// record the writer writes (the note and access-key lines with the key's check digit, the
// identification, issuer, recipient, the nine records of each item, totals, transport,
// billing and additional information) with fixed-width padding and fixed-decimal numbers and
// no folding of the texts (the values are already plain upper-case ASCII, so both give the
// same lines; the whole output is checked equal). Both produce the Windows-1252 bytes of the
// lines with CR LF in memory.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "fiscal/txt/NFe.h"
#include "nfe/model/Auxiliar.h"
#include "platform/Cp1252.h"
#include "platform/Money.h"

namespace {

constexpr int NumItens = 1000;

struct ItemPlano {
    QString cProd, xProd;
    double q, vUn, vProd, vBC, vPIS, vCOFINS;
};

std::vector<ItemPlano> itensPlanos()
{
    std::vector<ItemPlano> v;
    for (int i = 0; i < NumItens; ++i) {
        ItemPlano p;
        p.cProd = QStringLiteral("789%1").arg(1000 + i);
        p.xProd = QStringLiteral("PRODUTO DE FESTA NUMERO %1").arg(i + 1);
        p.q = 1 + i % 5;
        p.vUn = 1.5 + (i % 97) * 0.13;
        p.vProd = p.q * p.vUn;
        p.vBC = p.vProd;
        p.vPIS = p.vBC * 0.0165;
        p.vCOFINS = p.vBC * 0.076;
        v.push_back(p);
    }
    return v;
}

void preenche(NFe::TNFe& n, const std::vector<ItemPlano>& itens)
{
    n.IDNFe.setcUF(QStringLiteral("SP"));
    n.IDNFe.cNF = 123;
    n.IDNFe.natOp = QStringLiteral("5.102");
    n.IDNFe.modf = QStringLiteral("55");
    n.IDNFe.serie = QStringLiteral("1");
    n.IDNFe.nNF = QStringLiteral("00000123");
    n.IDNFe.dEmi = n.IDNFe.dSaiEnt = QStringLiteral("26/11/2026");
    n.IDNFe.AAMM = QStringLiteral("2611");
    n.IDNFe.CNPJ = n.Emissor.CNPJ = QStringLiteral("11.222.333/0001-81");
    n.IDNFe.tpEmis = 1;
    n.Emissor.xNome = QStringLiteral("FESTA FELIZ LTDA");
    n.Destinatario.xNome = QStringLiteral("JOSE DA SILVA");
    n.Destinatario.TipoPessoa = QStringLiteral("F");
    n.Destinatario.CPF = QStringLiteral("123.456.789-09");
    NFe::TProdutosServicos p;
    p.NCM = QStringLiteral("95059000");
    p.CFOP = QStringLiteral("5102");
    p.uCom = p.uTrib = QStringLiteral("UN");
    p.ICMS.TipoICMS = NFe::TTipoICMS::ICMSSN900;
    p.ICMS.CSOSN = 900;
    p.ICMS.modBC = 3;
    p.PIS.CST = p.Cofins.CST = QStringLiteral("01");
    p.PIS.pPIS = 1.65;
    p.Cofins.pCOFINS = 7.6;
    for (const ItemPlano& i : itens) {
        p.cProd = i.cProd;
        p.xProd = i.xProd;
        p.qCom = p.qTrib = i.q;
        p.vUnCom = p.vUnTrib = i.vUn;
        p.vProd = i.vProd;
        p.PIS.vBC = p.Cofins.vBC = i.vBC;
        p.PIS.vPIS = i.vPIS;
        p.Cofins.vCOFINS = i.vCOFINS;
        n.ListaProdutoServico.Add(p);
    }
}

QByteArray bytesDe(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& l : linhas) {
        b += QStringToCp1252(l);
        b += "\r\n";
    }
    return b;
}

// The floor: every record of the same values, padded and formatted directly.
QStringList linhasPlanas(const std::vector<ItemPlano>& itens)
{
    QStringList l;
    l.reserve(NumItens * 9 + 20);
    // Left-aligned and blank-filled, cut to n; right-aligned keeping the last n characters.
    auto t = [](const QString& v, int n) { return v.size() >= n ? v.left(n) : v + QString(n - v.size(), QLatin1Char(' ')); };
    auto r = [](const QString& v, int n) { return v.size() > n ? v.right(n) : v.rightJustified(n, QLatin1Char(' ')); };
    auto z = [](const QString& v, int n) { return v.size() > n ? v.right(n) : v.rightJustified(n, QLatin1Char('0')); };
    const QString b60 = t(QString(), 60), zero = QStringLiteral("0");
    // The same rounding rule as the layout's (half away from zero on the decimal text).
    auto n2 = [](double v) { return QString::number(RoundDouble(v, 2, Rounding::HalfAwayFromZero), 'f', 2); };
    auto n4 = [](double v) { return QString::number(RoundDouble(v, 4, Rounding::HalfAwayFromZero), 'f', 4); };

    // The access key and its check digit (modulo 11, weights 2 to 9 from the right).
    const QString chave = QStringLiteral("35") + QStringLiteral("2611") + QStringLiteral("11222333000181") + QStringLiteral("55")
                          + z(QStringLiteral("1"), 3) + z(QStringLiteral("00000123"), 9) + QStringLiteral("1")
                          + z(QString::number(123), 8);
    int soma = 0, peso = 2;
    for (qsizetype i = chave.size() - 1; i >= 0; --i) {
        soma += (chave[i].unicode() - '0') * peso;
        peso = peso >= 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11 > 9 ? 0 : 11 - soma % 11;
    // Midnight of the note's date with the issuer state's offset: São Paulo's on 2026-11-26
    // (no summer time since 2019), which the writer takes from the state's zone whatever zone
    // this computer is set to.
    const QString dh = QStringLiteral("2026-11-26T00:00:00-03:00");
    l << QStringLiteral("NOTAFISCAL|1|");
    l << QStringLiteral("A|3.10|NFe") + chave + QString::number(dv) + QStringLiteral("||");
    l << QStringLiteral("B|35|00000123|") + t(QStringLiteral("5.102"), 60) + QStringLiteral("|0|55|") + t(QStringLiteral("1"), 3) + '|'
             + t(QStringLiteral("123"), 9) + '|' + dh + '|' + dh + QStringLiteral("|0|0|") + t(zero, 9) + QStringLiteral("|0|1|")
             + QString::number(dv) + QStringLiteral("|0|0|0|0|0|") + t(QString(), 20) + QStringLiteral("|||");
    l << QStringLiteral("C|") + t(QStringLiteral("FESTA FELIZ LTDA"), 60) + '|' + b60 + '|' + t(QString(), 14) + '|' + t(QString(), 14) + '|'
             + t(QString(), 14) + '|' + t(QString(), 7) + QStringLiteral("|0|");
    l << QStringLiteral("C02|11222333000181|");
    l << QStringLiteral("C05|") + b60 + '|' + b60 + '|' + b60 + '|' + b60 + '|' + b60 + '|' + b60 + QStringLiteral("|  |00000000|")
             + t(zero, 4) + '|' + b60 + '|' + t(QString(), 14) + '|';
    l << QStringLiteral("E|") + t(QStringLiteral("JOSE DA SILVA"), 60) + QStringLiteral("|0|") + t(QString(), 14) + '|' + t(QString(), 9) + '|'
             + t(QString(), 15) + '|' + b60 + '|';
    l << QStringLiteral("E03|12345678909|");
    l << QStringLiteral("E05|") + b60 + '|' + b60 + '|' + b60 + '|' + b60 + '|' + t(QString(), 7) + '|' + b60 + QStringLiteral("|  |00000000|")
             + t(zero, 4) + '|' + b60 + '|' + t(QString(), 14) + '|';
    int k = 0;
    for (const ItemPlano& i : itens) {
        ++k;
        l << QStringLiteral("H|") + r(QString::number(k), 3) + QStringLiteral("||");
        l << QStringLiteral("I|") + r(i.cProd, 60) + '|' + r(QString(), 14) + '|' + r(i.xProd, 120) + '|' + QStringLiteral("95059000|")
                 + r(QString(), 3) + QStringLiteral("|5102|") + r(QStringLiteral("UN"), 6) + '|' + n4(i.q) + '|' + n4(i.vUn) + '|'
                 + n2(i.vProd) + '|' + r(QString(), 14) + '|' + r(QStringLiteral("UN"), 6) + '|' + n4(i.q) + '|' + n4(i.vUn)
                 + QStringLiteral("|||||1|") + r(QString(), 15) + '|' + r(QStringLiteral("0"), 6) + QStringLiteral("||");
        l << QStringLiteral("M|") << QStringLiteral("N|");
        l << QStringLiteral("N10h|0|900|3|0.00|0.00|0.00|0.00|0|0.00|0.00|0.00|0.00|0.00|0.00|0.00|");
        l << QStringLiteral("Q|");
        l << QStringLiteral("Q02|01|") + n2(i.vBC) + QStringLiteral("|1.65|") + n2(i.vPIS) + '|';
        l << QStringLiteral("S|");
        l << QStringLiteral("S02|01|") + n2(i.vBC) + QStringLiteral("|7.60|") + n2(i.vCOFINS) + '|';
    }
    l << QStringLiteral("W|");
    QString w02 = QStringLiteral("W02|");
    for (int i = 0; i < 16; ++i) w02 += n2(0) + '|';
    l << w02;
    l << QStringLiteral("X|0|");
    l << QStringLiteral("Y|");
    l << QStringLiteral("Z|") + t(QString(), 2000) + '|' + t(QString(), 5000) + '|';
    return l;
}

}  // namespace

int main()
{
    // The program's default: the offset of the issuer state's zone (the same text on a
    // computer in UTC, in Brasília's zone or any other).
    TimeZoneConf().SetModoDeteccao(tzSistema);
    const std::vector<ItemPlano> itens = itensPlanos();
    QByteArray escrito, plano;
    const double tEscritor = MelhorTempoMs(7, [&] {
        NFe::TNFe n;
        preenche(n, itens);
        escrito = bytesDe(n.GerarLinhas());
    });
    const double tPlano = MelhorTempoMs(7, [&] { plano = bytesDe(linhasPlanas(itens)); });
    const bool iguais = escrito == plano;
    if (!iguais) {
        const QList<QByteArray> a = escrito.split('\n'), b = plano.split('\n');
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                std::printf("linha %d:\n  %s\n  %s\n", i, a[i].constData(), b[i].constData());
                break;
            }
        if (a.size() != b.size())
            std::printf("%lld linhas do escritor, %lld do laço\n", (long long)a.size(), (long long)b.size());
    }
    std::printf("NF-e TXT, %d itens: escritor %.2f ms (%lld bytes), laço simples de todos os registros %.2f ms (%lld bytes), razão %.2fx (meta <= 3x)%s\n",
                NumItens, tEscritor, (long long)escrito.size(), tPlano, (long long)plano.size(), tEscritor / tPlano,
                iguais ? "" : " -- AS LINHAS DIFEREM");
    LinhaDaRazao("escritor / laço simples", tEscritor / tPlano, 3);
    return iguais ? 0 : 1;
}
