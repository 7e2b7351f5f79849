// The receipt-query reply of a batch (retConsReciNFe): replies of 5,000 and 20,000 protocols
// read by TRetConsReciNFe, in protocols per second, against a floor that finds each protocol's
// group and its fields in the same text by plain searches. Prints the ratio to the floor at
// each size and how the time per protocol grows from the smaller reply to the larger (1 when
// the reading is linear; 4 when it is quadratic).
#include <QDateTime>
#include <QString>
#include <cstdio>

#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "nfe/transmission/MensagensNFe.h"

namespace {

qint64 sumidouro = 0;

QString Resposta(int protocolos)
{
    QString r = QStringLiteral("<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000012345678</nRec>"
                               "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>");
    for (int i = 0; i < protocolos; ++i)
        r += QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                            "<chNFe>35180311222333000181550010000000011123456784</chNFe>"
                            "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto><nProt>%1</nProt><digVal>abc=</digVal>"
                            "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>")
                 .arg(135180000000000LL + i);
    return r + QStringLiteral("</retConsReciNFe>");
}

// The floor: each protocol's group and its eight fields, found by plain searches: the texts
// cut out, the status and environment as numbers, the receipt time taken apart.
qint64 Piso(const QString& texto)
{
    static const QString campos[] = {QStringLiteral("tpAmb"),   QStringLiteral("verAplic"), QStringLiteral("chNFe"),
                                     QStringLiteral("dhRecbto"), QStringLiteral("nProt"),    QStringLiteral("digVal"),
                                     QStringLiteral("cStat"),    QStringLiteral("xMotivo")};
    qint64 soma = 0;
    const QString abre = QStringLiteral("<protNFe"), fecha = QStringLiteral("</protNFe>");
    for (qsizetype p = texto.indexOf(abre); p >= 0; p = texto.indexOf(abre, p)) {
        const qsizetype f = texto.indexOf(fecha, p);
        const QString grupo = texto.mid(p, f + fecha.size() - p);
        QString valores[8];
        for (int c = 0; c < 8; ++c) {
            const QString a = u'<' + campos[c] + u'>', z = QStringLiteral("</") + campos[c] + u'>';
            const qsizetype i = grupo.indexOf(a);
            const qsizetype j = i < 0 ? -1 : grupo.indexOf(z, i);
            if (j >= 0) valores[c] = grupo.mid(i + a.size(), j - i - a.size()).trimmed();
        }
        const QString& dh = valores[3];
        const QDateTime quando(QDate(dh.mid(0, 4).toInt(), dh.mid(5, 2).toInt(), dh.mid(8, 2).toInt()),
                               QTime(dh.mid(11, 2).toInt(), dh.mid(14, 2).toInt(), dh.mid(17, 2).toInt()));
        soma += valores[4].toLongLong() + valores[0].toInt() + valores[6].toInt() + quando.time().second() + valores[1].size()
                + valores[2].size() + valores[5].size() + valores[7].size();
        p = f + fecha.size();
    }
    return soma;
}

}  // namespace

int main()
{
    double porProtocolo[2] = {};
    const int tamanhos[2] = {5000, 20000};
    for (int k = 0; k < 2; ++k) {
        const int n = tamanhos[k];
        const QString texto = Resposta(n);
        const double ms = MelhorTempoMs(3, [&] {
            TRetConsReciNFe r;
            r.Leitor.Arquivo = texto;
            r.LerXML();
            sumidouro += r.ProtNFe.Count();
        });
        const double msPiso = MelhorTempoMs(3, [&] { sumidouro += Piso(texto); });
        porProtocolo[k] = ms / n;
        std::printf("%6d protocols: reader %9.1f ms  %10.0f protocols/s; floor %7.1f ms; ratio reader / floor %6.2f (target <= 3)\n", n, ms,
                    n * 1000.0 / ms, msPiso, ms / msPiso);
        LinhaDaRazao(n == 5000 ? "reader / floor, 5,000" : "reader / floor, 20,000", ms / msPiso, 3);
    }
    std::printf("time per protocol, 20,000 against 5,000: %.2f   (target at most 1.5)\n", porProtocolo[1] / porProtocolo[0]);
    LinhaDaRazao("growth per protocol", porProtocolo[1] / porProtocolo[0], 1.5);
    return sumidouro == 0;
}
