/*
 * Turns a text of day offsets into due dates in three stages: the pieces are parsed, the list is
 * fitted to the instalment count, and each offset is added to the document date.
 */
#include "data/finance/FormaCalculo.h"

#include <QStringList>

namespace FormaCalculo {

QList<int> DiasLidos(const QString& formaCalculo)
{
    QList<int> dias;
    const QStringList partes = formaCalculo.split(QLatin1Char('/'));
    // The last piece has no "/" after it: it is never read.
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        const QString p = partes.at(i).trimmed();
        if (p.isEmpty()) continue;
        bool ok = false;
        const int d = p.toInt(&ok);
        // Zero is kept, so an instalment can fall due on the document date; negatives are dropped.
        if (ok && d >= 0) dias << d;
    }
    return dias;
}

QList<int> DiasDasParcelas(const QString& formaCalculo, int qtdParcelas)
{
    QList<int> lidos = DiasLidos(formaCalculo);
    QList<int> dias;
    for (int i = 0; i < qtdParcelas; ++i) {
        if (i < lidos.size()) dias << lidos.at(i);
        else dias << (dias.isEmpty() ? 0 : dias.last()) + kDiasEntreParcelas;
    }
    return dias;
}

QList<QDate> Vencimentos(const QDate& dataDocumento, const QString& formaCalculo, int qtdParcelas)
{
    QList<QDate> datas;
    // An invalid document date gives invalid due dates, still one per instalment.
    for (int d : DiasDasParcelas(formaCalculo, qtdParcelas)) datas << dataDocumento.addDays(d);
    return datas;
}

}  // namespace FormaCalculo
