// The own NF-e TXT writer on a note of 1,000 items, against a plain loop that writes the same
// item records with fixed-width padding and fixed-decimal numbers and no folding of the texts
// (the values are already plain upper-case ASCII, so both give the same lines; checked).
// Both produce the Windows-1252 bytes of the lines with CR LF in memory.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "bench/BenchTempo.h"
#include "fiscal/txt/NFe.h"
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

// The floor: the item records of the same values, padded and formatted directly.
QStringList linhasPlanas(const std::vector<ItemPlano>& itens)
{
    QStringList l;
    l.reserve(NumItens * 9);
    // Right-aligned, its last n characters (item 1000 is "000", as the layout's R(3) gives).
    auto r = [](const QString& v, int n) { return v.size() > n ? v.right(n) : v.rightJustified(n, QLatin1Char(' ')); };
    // The same rounding rule as the layout's (half away from zero on the decimal text).
    auto n2 = [](double v) { return QString::number(RoundDouble(v, 2, Rounding::HalfAwayFromZero), 'f', 2); };
    auto n4 = [](double v) { return QString::number(RoundDouble(v, 4, Rounding::HalfAwayFromZero), 'f', 4); };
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
    return l;
}

}  // namespace

int main()
{
    const std::vector<ItemPlano> itens = itensPlanos();
    QByteArray escrito, plano;
    QStringList itensEscritos;
    const double tEscritor = MelhorTempoMs(7, [&] {
        NFe::TNFe n;
        preenche(n, itens);
        const QStringList l = n.GerarLinhas();
        escrito = bytesDe(l);
        itensEscritos = l.mid(l.indexOf(QStringLiteral("H|  1||")), NumItens * 9);
    });
    const double tPlano = MelhorTempoMs(7, [&] { plano = bytesDe(linhasPlanas(itens)); });
    const bool iguais = bytesDe(itensEscritos) == plano;
    if (!iguais) {
        const QList<QByteArray> a = bytesDe(itensEscritos).split('\n'), b = plano.split('\n');
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                std::printf("linha %d:\n  %s\n  %s\n", i, a[i].constData(), b[i].constData());
                break;
            }
    }
    std::printf("NF-e TXT, %d itens: escritor %.2f ms (%lld bytes), laço simples dos itens %.2f ms (%lld bytes), razão %.2fx (meta <= 3x)%s\n",
                NumItens, tEscritor, (long long)escrito.size(), tPlano, (long long)plano.size(), tEscritor / tPlano,
                iguais ? "" : " -- AS LINHAS DIFEREM");
    return iguais ? 0 : 1;
}
