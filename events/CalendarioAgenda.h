// What the booking calendar shows, apart from its widgets: the month grid of 42 cells (seven
// columns from Sunday, six rows), each day's state from the month's bookings, the month's
// title, the click counter that opens a day on the second click on the same cell, and the
// counts of the month's statistics chart.
#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>

class TClientDataSet;

namespace calendario {

constexpr int kColunas = 7;
constexpr int kLinhas = 6;

enum class EstadoDia { Fora, Livre, Reservado, Confirmado };

// The gradient end colour of a cell panel (white for free and outside cells).
QColor CorDoEstado(EstadoDia estado);

struct CelulaDia {
    int coluna = 0;
    int linha = 0;
    int dia = 0;  // 0: outside the month
    EstadoDia estado = EstadoDia::Fora;
    bool hoje = false;
    // The day as "00"; today's day adds a line break and " ( hoje )"; empty outside the month.
    QString legenda;
};

// The bookings of one day as the calendar weighs them: start time and booking status.
struct AgendaDoDia {
    QTime inicio;
    QString status;
};

// The state of a day from its bookings: the earliest booking that is not expired decides
// ("R" reserved, any other letter confirmed); a day whose bookings are all expired ("X")
// holds no confirmed party and is painted reserved; no booking, free.
EstadoDia EstadoPorAgendamentos(const QList<AgendaDoDia>& agendas);

// The bookings of the month by day, read in one pass over a booking summary set
// (DATA_EVENTO, HORARIO_INICIO, STATUS_AGENDA).
QMap<QDate, QList<AgendaDoDia>> AgendasPorDia(TClientDataSet& resumo);

class GradeMes {
public:
    // The grid of the month of `dataMes`; `agendas` gives each day's bookings.
    static GradeMes Monta(const QDate& dataMes, const QDate& hoje, const QMap<QDate, QList<AgendaDoDia>>& agendas);

    int Mes() const { return mes_; }
    int Ano() const { return ano_; }
    const CelulaDia& Celula(int coluna, int linha) const { return celulas_[linha * kColunas + coluna]; }
    // The date of a cell (invalid outside the month).
    QDate DataDaCelula(int coluna, int linha) const;
    // The cell of a day of the month (column, row); false when the day is not in it.
    bool PosicaoDoDia(int dia, int& coluna, int& linha) const;

private:
    int mes_ = 1;
    int ano_ = 2000;
    CelulaDia celulas_[kColunas * kLinhas];
};

// "S E T E M B R O " + "  " + "2 0 1 4" + "  .": the month in spaced capitals, the spaced year.
QString TituloMes(const QDate& data);
// The month names in spaced capitals, 1 to 12.
QString NomeMesEspacado(int mes);

// Opens a day on the second consecutive click on the same cell; a click on another cell
// starts the count again.
class ContadorCliques {
public:
    // True when this click opens the cell (the count then returns to 0).
    bool Clique(int coluna, int linha);
    int Contagem() const { return contagem_; }
    QString CelulaAnterior() const { return anterior_; }

private:
    int contagem_ = 0;
    QString anterior_ = QStringLiteral("C/L");
};

// One slice of a statistics pie.
struct Fatia {
    QString rotulo;
    int quantidade = 0;
    QColor cor;
};

// The two pies of the month: booking statuses ("Reservado", "Confirmado", "Prazo Vencido")
// and order states ("Pedido(s) Aberto(s)", "Pedido(s) Fechado(s)", "Sem Pedido").
struct ContagemGrafico {
    QList<Fatia> agenda;
    QList<Fatia> pedido;
};
ContagemGrafico ContaAgendamentos(TClientDataSet& resumo);

}  // namespace calendario
