/*
 * Walks a list of sale documents row by row and reduces it to totals, report lines or an SQL
 * condition. The totals go from Totaliza to MostraTotais by value; both payment summaries gather
 * description and value pairs first and share Linhas for the layout. An empty list still gives a
 * usable result: zero totals, or the headings alone.
 */
#include "formparts/ResumoDocumentos.h"

#include <QLabel>
#include <QList>
#include <QPair>
#include <map>

#include "data/SqlParametros.h"
#include "formparts/CadastroControles.h"
#include "formparts/AuxiliaresPainel.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"

namespace historico_cliente {

TotaisDocumentos Totaliza(TClientDataSet* ds)
{
    TotaisDocumentos t;
    if (Vazio(ds)) return t;
    // Has to be constructed before First(), while the cursor still stands on the caller's row.
    TPosicaoPreservada posicao(*ds);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const Money bruto = Dinheiro(*ds, "TOTALBRUTO");
        const Money liquido = Dinheiro(*ds, "TOTALLIQUIDO");
        ++t.quantidade;
        t.bruto += bruto;
        t.liquido += liquido;
        // Whatever is not S counts as open, a blank included; a lower-case s counts as validated.
        // Net values of 100 with S and 40 with N give liquido 140 and liquidoAbertos 40.
        if (Texto(*ds, "VALIDADO").toUpper() != QLatin1String("S")) {
            ++t.quantidadeAbertos;
            t.brutoAbertos += bruto;
            t.liquidoAbertos += liquido;
        }
    }
    return t;
}

void MostraTotais(const TotaisDocumentos& t, QLabel* qtd, QLabel* bruto, QLabel* liquido, QLabel* qtdAbertos, QLabel* brutoAbertos,
                  QLabel* liquidoAbertos)
{
    const QString m = QStringLiteral("R$ #,##0.00");
    qtd->setText(QString::number(t.quantidade));
    bruto->setText(FormatCurr(m, t.bruto));
    liquido->setText(FormatCurr(m, t.liquido));
    qtdAbertos->setText(QString::number(t.quantidadeAbertos));
    brutoAbertos->setText(FormatCurr(m, t.brutoAbertos));
    liquidoAbertos->setText(FormatCurr(m, t.liquidoAbertos));
}

namespace {

void Linhas(const QList<QPair<QString, Money>>& grupos, QStringList& tipos, QStringList& valores, int largura)
{
    tipos = QStringList{QStringLiteral("     Tipo de Pagamento ")};
    valores = QStringList{QStringLiteral("   Valor ")};
    for (const auto& [descricao, valor] : grupos) {
        // The dots go on before the cut, so even an empty description fills 35 characters: PIX
        // gets 32 dots, and a text of 38 loses its last three.
        tipos << (descricao + QString(40, QLatin1Char('.'))).left(35);
        // Padding does not cut: a value longer than `largura` stays whole and sticks out of the
        // column.
        valores << FormatCurr(QStringLiteral("R$ #,##0.00"), valor).rightJustified(largura, QLatin1Char(' '));
    }
}

}  // namespace

void LinhasPagamento(TClientDataSet* ds, QStringList& tipos, QStringList& valores, int largura)
{
    QList<QPair<QString, Money>> grupos;
    // One line per row in row order, without grouping: two rows of one DESCRICAO stay two lines.
    if (!Vazio(ds))
        for (ds->First(); !ds->Eof(); ds->Next()) grupos.append({Texto(*ds, "DESCRICAO"), Dinheiro(*ds, "VALORPAGTO")});
    Linhas(grupos, tipos, valores, largura);
}

void LinhasFormaPagamentoDaLista(TClientDataSet* ds, QStringList& tipos, QStringList& valores, int largura)
{
    // The map starts a new key at zero and keeps the keys sorted, so PIX rows of 10 and 15 become
    // one line of 25.
    std::map<QString, Money> somas;
    if (!Vazio(ds)) {
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) somas[Texto(*ds, "FORMAPAGAMENTO")] += Dinheiro(*ds, "TOTALLIQUIDO");
    }
    QList<QPair<QString, Money>> grupos;
    for (const auto& [descricao, valor] : somas) grupos.append({descricao, valor});
    Linhas(grupos, tipos, valores, largura);
}

SqlFragment DocumentosDaLista(TClientDataSet* ds, const char* campoId, const QString& coluna)
{
    QList<qint64> ids;
    if (!Vazio(ds)) {
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName(QString::fromLatin1(campoId)).AsInteger();
    }
    const SqlFragment lista = SqlParametros::ListaIDs(coluna, ids);
    // The leading " and " means that the caller's statement must already have a condition to
    // append to.
    return SqlFragment(QStringLiteral(" and ") + lista.sql, lista.values);
}

}  // namespace historico_cliente
