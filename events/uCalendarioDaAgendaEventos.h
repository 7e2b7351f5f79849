// "Calendario da Agenda": the entry to the booking agenda. A month of seven columns by six
// rows, every day painted by its bookings (reserved, confirmed, free), a month calendar to
// change the month, a detail button on the days that have bookings and the month's chart.
// Choosing a day (two clicks on its cell) or "Abrir Agendamentos" closes the window
// confirmed and leaves the date in sDataPassarParametroTelasCAE for the main action.
#pragma once

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QString>

#include "events/CalendarioAgenda.h"

class QCalendarWidget;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

// A day cell: a panel painted in a gradient from white to ColorTo, clickable.
class TPainelDia : public QFrame {
    Q_OBJECT
public:
    explicit TPainelDia(QWidget* parent = nullptr);
    QLabel* Legenda = nullptr;
    QColor ColorTo() const { return colorTo_; }
    void SetColorTo(const QColor& cor);
    void SetCaption(const QString& texto);
    QString Caption() const;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QColor colorTo_ = Qt::white;
};

// A picture that answers a click (the cell pictures).
class TImagemClicavel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class TfCalendarioDaAgendaEventos : public QDialog {
    Q_OBJECT
public:
    explicit TfCalendarioDaAgendaEventos(QWidget* owner = nullptr);

    // ---- read by the main action
    bool bConfirmar = false;
    QString sDataPassarParametroTelasCAE;

    QCalendarWidget* Calendario = nullptr;
    QLabel* lblMeses = nullptr;
    QTableWidget* StringGrid = nullptr;  // hidden: the day text of each cell; its current cell is the chosen one
    QLabel* imgExemplo = nullptr;        // legend: reserved
    QLabel* imgFesta = nullptr;          // legend: detail
    QLabel* imgConfirmado = nullptr;     // legend: confirmed
    QPushButton* bbAbrirAgendamentos = nullptr;
    QPushButton* bbCancelar = nullptr;
    QPushButton* bbGrafico = nullptr;

    // The cell widgets by column and row.
    TPainelDia* Painel(int coluna, int linha) const;
    QLabel* Imagem(int coluna, int linha) const;
    QToolButton* BotaoDetalhe(int coluna, int linha) const;
    // The grid now shown.
    const calendario::GradeMes& Grade() const { return grade_; }
    QString MesGrade() const { return sMes_; }
    QString AnoGrade() const { return sAno_; }

    // Pauses of the please-wait windows (ms); tests set them to 0.
    static int EsperaMs;

    void NavegarCalendario(const QDate& dtDataCalendario);
    void LimparDadosTela();
    void LimpaGrid();
    void TratarDadosTela(int iColuna, int iLinha, const QString& sValor, bool bEventoReservado, bool bEventoConfirmado);
    void Fechar_Abrir_Agenda();

public Q_SLOTS:
    void FormShow();
    void CalendarioClick();
    // A cell panel or picture was clicked (the sender's name carries the cell).
    void nph_0_0Click(QObject* sender);
    // A detail button was clicked.
    void sb_0_0Click(QObject* sender);
    void bbAbrirAgendamentosClick();
    void bbCancelarClick();
    void bbGraficoClick();
    void StringGridDblClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Column and row from a name "xxx_C_R"; false when it does not carry them.
    static bool celulaDoNome(const QString& nome, int& coluna, int& linha);
    void selecionaDia(const QDate& dia);
    QDate dataGrade() const;

    int iSimulaDuploClick = 0;
    QString iSimulaDuploClick_comparar = QStringLiteral("C/L");
    calendario::ContadorCliques cliques_;
    calendario::GradeMes grade_;
    QString sMes_, sAno_;
    bool mostrado_ = false;
};
