/*
 * Turns a set of bookings into what a month calendar and its charts display. The bookings are
 * first grouped by date, then the grid builder places the days of the month in 42 cells and
 * derives each day's state from its group; the colour follows from that state. The chart counts
 * make their own pass over the same kind of set. Both passes move the set's cursor and put it back
 * afterwards, so a caller's current record is kept.
 */
#include "events/CalendarioAgenda.h"

#include <QStringList>

#include "platform/ClientDataSet.h"

namespace calendario {

// The hexadecimal notes give the same colours in blue, green, red order: $CBBC34 is blue CB (203),
// green BC (188), red 34 (52).
QColor CorDoEstado(EstadoDia estado)
{
    switch (estado) {
    case EstadoDia::Reservado: return QColor(52, 188, 203);   // $CBBC34
    case EstadoDia::Confirmado: return QColor(90, 194, 61);   // $3DC25A
    default: return QColor(Qt::white);
    }
}

// With "X" at 10:00, "R" at 14:00 and "C" at 18:00, the expired booking is skipped and the one at
// 14:00 makes the day reserved.
EstadoDia EstadoPorAgendamentos(const QList<AgendaDoDia>& agendas)
{
    if (agendas.isEmpty()) return EstadoDia::Livre;
    const AgendaDoDia* primeira = nullptr;
    for (const AgendaDoDia& a : agendas) {
        if (a.status.trimmed() == QLatin1String("X")) continue;
        // A booking without a valid start decides only if no other unexpired one has a valid
        // start; on equal times the first in the list wins.
        if (!primeira || (a.inicio.isValid() && (!primeira->inicio.isValid() || a.inicio < primeira->inicio))) primeira = &a;
    }
    if (!primeira) return EstadoDia::Reservado;
    return primeira->status.trimmed() == QLatin1String("R") ? EstadoDia::Reservado : EstadoDia::Confirmado;
}

QMap<QDate, QList<AgendaDoDia>> AgendasPorDia(TClientDataSet& resumo)
{
    QMap<QDate, QList<AgendaDoDia>> mapa;
    if (!resumo.Active() || resumo.IsEmpty()) return mapa;
    // The loop moves the cursor of a set the caller may be showing, so the record number is kept
    // for restoring it.
    const int posicao = resumo.RecNo();
    for (resumo.First(); !resumo.Eof(); resumo.Next()) {
        const QDate dia = resumo.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
        // Rows without a usable date belong to no cell. Dates without bookings get no entry, which
        // the grid reads as an empty list and so as free.
        if (!dia.isValid()) continue;
        mapa[dia].append({resumo.FieldByName(QStringLiteral("HORARIO_INICIO")).Value().toTime(),
                          resumo.FieldByName(QStringLiteral("STATUS_AGENDA")).AsString()});
    }
    if (posicao > 0) resumo.SetRecNo(posicao);
    return mapa;
}

// An invalid `dataMes` has zero days, so every cell stays outside the month. The widest case, 31
// days starting on a Saturday, needs 6 + 31 = 37 cells and fits in the 42.
GradeMes GradeMes::Monta(const QDate& dataMes, const QDate& hoje, const QMap<QDate, QList<AgendaDoDia>>& agendas)
{
    GradeMes g;
    g.mes_ = dataMes.month();
    g.ano_ = dataMes.year();
    const QDate primeiro(g.ano_, g.mes_, 1);
    const int colunaInicial = primeiro.dayOfWeek() % 7;  // Sunday = 0
    const int dias = primeiro.daysInMonth();
    for (int linha = 0; linha < kLinhas; ++linha)
        for (int coluna = 0; coluna < kColunas; ++coluna) {
            CelulaDia& c = g.celulas_[linha * kColunas + coluna];
            c.coluna = coluna;
            c.linha = linha;
            // September 2014 starts on a Monday, so colunaInicial is 1: row 0, column 1 gives 0 +
            // 1 - 1 + 1 = 1, and row 4, column 2 gives 28 + 2 - 1 + 1 = 30. Row 0, column 0 gives
            // 0 and stays outside.
            const int dia = linha * kColunas + coluna - colunaInicial + 1;
            if (dia < 1 || dia > dias) continue;
            const QDate data(g.ano_, g.mes_, dia);
            c.dia = dia;
            c.hoje = data == hoje;
            c.estado = EstadoPorAgendamentos(agendas.value(data));
            c.legenda = QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0'));
            if (c.hoje) c.legenda += QStringLiteral("\n ( hoje )");
        }
    return g;
}

QDate GradeMes::DataDaCelula(int coluna, int linha) const
{
    // Celula indexes the array without a check, so the limits must be tested before it is called.
    if (coluna < 0 || coluna >= kColunas || linha < 0 || linha >= kLinhas) return {};
    const int dia = Celula(coluna, linha).dia;
    return dia > 0 ? QDate(ano_, mes_, dia) : QDate();
}

bool GradeMes::PosicaoDoDia(int dia, int& coluna, int& linha) const
{
    // Cells outside the month hold day 0, hence the test for a positive day; when nothing matches,
    // the output arguments keep their old values.
    for (const CelulaDia& c : celulas_)
        if (c.dia == dia && dia > 0) {
            coluna = c.coluna;
            linha = c.linha;
            return true;
        }
    return false;
}

QString NomeMesEspacado(int mes)
{
    static const QStringList nomes{
        QStringLiteral("J A N E I R O "),  QStringLiteral("F E V E R E I R O "), QStringLiteral("M A R Ç O "),
        QStringLiteral("A B R I L  "),     QStringLiteral("M A I O "),           QStringLiteral("J U N H O "),
        QStringLiteral("J U L H O "),      QStringLiteral("A G O S T O "),       QStringLiteral("S E T E M B R O "),
        QStringLiteral("O U T U B R O "),  QStringLiteral("N O V E M B R O "),   QStringLiteral("D E Z E M B R O ")};
    return mes >= 1 && mes <= 12 ? nomes.at(mes - 1) : QString();
}

QString TituloMes(const QDate& data)
{
    const QString ano = QString::number(data.year());
    QStringList digitos;
    for (const QChar ch : ano) digitos << QString(ch);
    return NomeMesEspacado(data.month()) + QStringLiteral("  ") + digitos.join(QLatin1Char(' ')) + QStringLiteral("  .");
}

// No time limit applies between clicks. After opening, the count is 0 but the cell is remembered,
// so a third click on it counts as 1 and the fourth opens it again. The initial "C/L" equals no
// numeric key, so the first click starts at 1.
bool ContadorCliques::Clique(int coluna, int linha)
{
    const QString celula = QStringLiteral("%1/%2").arg(coluna).arg(linha);
    if (celula == anterior_)
        ++contagem_;
    else
        contagem_ = 1;
    anterior_ = celula;
    if (contagem_ >= 2) {
        contagem_ = 0;
        return true;
    }
    return false;
}

// The slices are created with zero counts first, so a closed or empty set still gives complete
// labels and colours. The counting below relies on their order in the lists.
ContagemGrafico ContaAgendamentos(TClientDataSet& resumo)
{
    ContagemGrafico g;
    g.agenda = {{QStringLiteral("Reservado"), 0, QColor(0, 255, 0)},
                {QStringLiteral("Confirmado"), 0, QColor(0, 0, 255)},
                {QStringLiteral("Prazo Vencido"), 0, QColor(255, 0, 0)}};
    g.pedido = {{QStringLiteral("Pedido(s) Aberto(s)"), 0, QColor(255, 255, 0)},
                {QStringLiteral("Pedido(s) Fechado(s)"), 0, QColor(0, 0, 255)},
                {QStringLiteral("Sem Pedido"), 0, QColor(255, 251, 240)}};
    if (!resumo.Active() || resumo.IsEmpty()) return g;
    const int posicao = resumo.RecNo();
    for (resumo.First(); !resumo.Eof(); resumo.Next()) {
        const QString status = resumo.FieldByName(QStringLiteral("STATUS_AGENDA")).AsString().trimmed();
        const QString fechado = resumo.FieldByName(QStringLiteral("FECHADO")).AsString().trimmed();
        // Each row is counted once per pie at most: status "C" with order state "N" adds one to
        // "Confirmado" and one to "Sem Pedido". Other letters are left out here, although the day
        // state treats them as confirmed.
        if (status == QLatin1String("R")) ++g.agenda[0].quantidade;
        else if (status == QLatin1String("C")) ++g.agenda[1].quantidade;
        else if (status == QLatin1String("X")) ++g.agenda[2].quantidade;
        if (fechado == QLatin1String("A")) ++g.pedido[0].quantidade;
        else if (fechado == QLatin1String("F")) ++g.pedido[1].quantidade;
        else if (fechado == QLatin1String("N")) ++g.pedido[2].quantidade;
    }
    if (posicao > 0) resumo.SetRecNo(posicao);
    return g;
}

}  // namespace calendario
