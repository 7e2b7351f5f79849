/*
 * Shows one month of the company's bookings as a grid of day cells beside a small calendar, and
 * lets the user pick a day to open. NavegarCalendario fills it: it expires overdue reservations,
 * queries the month, builds grade_ and paints the cells, keeping the day numbers in the hidden
 * StringGrid and the month and year in sMes_ and sAno_. A click finds its cell from the widget's
 * object name, and the date is put together again from those three. Opening a day loads its
 * bookings first, then accepts with bConfirmar true; cancelling sets it to false.
 */
#include "events/uCalendarioDaAgendaEventos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "events/uConsultaAgendaDetalhe.h"
#include "events/uGrafico_Estatistica_Agenda_Buffet_Inf.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "shell/ProgressGuard.h"
#include "shell/WaitWindow.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"
#include "shell/util/uFuncoes.h"

using namespace calendario;

// Base length passed to EsperarProcessando, shared by all instances. The steps use multiples of
// it: once for a query, twice in the constructor (200 at this value) and five times when a day is
// opened (500).
int TfCalendarioDaAgendaEventos::EsperaMs = 100;

namespace {

const QString kOrdemAgenda = QStringLiteral(" Order By EA.DATA DESC, EA.HORARIO_INICIO ");

// Without a DMClient the company is 0, and the queries below are still sent, filtered by that
// number.
int empresaCal() { return DMClient ? DMClient->idEmpresa_DM : 0; }

// The text starts with "and", so it can only follow an existing condition. The company travels as
// a bound value for the question mark, not as part of the SQL text.
SqlFragment filtroEmpresa() { return SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? "), {empresaCal()}); }

// The month's reservations past their deadline are expired before the month is shown.
void marcaVencidasDoMes(const QDate& dia)
{
    // The last day is found by going one month on and one day back, which suits any month length:
    // 1 April becomes 1 May, then 30 April.
    const QDate primeiro(dia.year(), dia.month(), 1);
    EventosClient().MarcarReservasVencidas(empresaCal(), primeiro, primeiro.addMonths(1).addDays(-1));
}

// The message window of the day's selection ("Pesquisando...").
struct JanelaAgenda {
    JanelaAgenda(QWidget* owner, const QString& texto) : janela(owner)
    {
        janela.lblMensagem->setText(texto);
        janela.sLabelVias->setText(QStringLiteral("Pesquisando..."));
        janela.sLabel009Mens->setText(QStringLiteral("*"));
        janela.Show();
    }
    // Hiding in the destructor ties the message to the enclosing scope, so it also goes away when
    // the query inside throws.
    ~JanelaAgenda() { janela.hide(); }
    TfrmMensagem janela;
};

// The pictures of the states, drawn once: a filled disc in the state's colour.
QPixmap figura(const QColor& cor, const QString& letra)
{
    QPixmap p(22, 22);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cor.darker(130));
    g.setPen(Qt::NoPen);
    // The disc is 20 pixels wide and starts at 1, which leaves a one-pixel rim in the 22-pixel
    // picture for the smoothed edge. The letter is centred on the whole picture, so both share the
    // same middle.
    g.drawEllipse(1, 1, 20, 20);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, letra);
    return p;
}

QPixmap figuraReservado() { return figura(CorDoEstado(EstadoDia::Reservado), QStringLiteral("R")); }
QPixmap figuraConfirmado() { return figura(CorDoEstado(EstadoDia::Confirmado), QStringLiteral("C")); }
QPixmap figuraDetalhe() { return figura(QColor(200, 120, 40), QStringLiteral("i")); }

}  // namespace

// ------------------------------------------------------------------ cell widgets

TPainelDia::TPainelDia(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    Legenda = new QLabel(this);
    Legenda->setWordWrap(true);
    Legenda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = Legenda->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Legenda->setFont(f);
    // Presses over the caption go to the panel underneath, so the text area of a cell answers like
    // the rest of it.
    Legenda->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(Legenda);
    l->addStretch();
}

void TPainelDia::SetColorTo(const QColor& cor)
{
    // The colour is just stored here; update() schedules the repaint in which paintEvent uses it
    // as the lower end of the gradient.
    colorTo_ = cor;
    update();
}

void TPainelDia::SetCaption(const QString& texto) { Legenda->setText(texto); }

QString TPainelDia::Caption() const { return Legenda->text(); }

void TPainelDia::mousePressEvent(QMouseEvent* e)
{
    // Emitted on the press, not on the release. Qt's default double-click handling calls
    // mousePressEvent again, so a fast pair of clicks gives two signals, which is what the click
    // counting in nph_0_0Click relies on.
    if (e->button() == Qt::LeftButton) Q_EMIT clicked();
    QFrame::mousePressEvent(e);
}

void TPainelDia::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, colorTo_);
    p.fillRect(rect(), g);
    // The painter must be closed before QFrame::paintEvent opens its own on the same widget. The
    // frame comes second so that the gradient does not cover it.
    p.end();
    QFrame::paintEvent(e);
}

void TImagemClicavel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) Q_EMIT clicked();
    QLabel::mousePressEvent(e);
}

// ------------------------------------------------------------------ the window

TfCalendarioDaAgendaEventos::TfCalendarioDaAgendaEventos(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fCalendarioDaAgendaEventos"));
    setWindowTitle(QStringLiteral("Calendario da Agenda"));
    resize(1180, 680);

    auto* raiz = new QHBoxLayout(this);
    // ---- left: the month calendar, the legend and the buttons
    auto* lado = new QVBoxLayout;
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setGridVisible(true);
    Calendario->setMaximumWidth(300);
    // Same week as the month's grid, in the business's language.
    Calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Calendario->setFirstDayOfWeek(Qt::Sunday);
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    lado->addWidget(Calendario);
    // The label pointer is taken by reference, so each call both builds a legend row and fills the
    // member that LimparDadosTela shows again later.
    auto legenda = [this, lado](QLabel*& img, const QString& nome, const QPixmap& px, const QString& texto) {
        auto* linha = new QHBoxLayout;
        img = new QLabel(this);
        img->setObjectName(nome);
        img->setPixmap(px);
        linha->addWidget(img);
        linha->addWidget(new QLabel(texto, this), 1);
        lado->addLayout(linha);
    };
    legenda(imgExemplo, QStringLiteral("imgExemplo"), figuraReservado(), QStringLiteral("- Evento Reservado."));
    legenda(imgConfirmado, QStringLiteral("imgConfirmado"), figuraConfirmado(), QStringLiteral("- Evento Confirmado."));
    legenda(imgFesta, QStringLiteral("imgFesta"), figuraDetalhe(), QStringLiteral("- Detalhes da Agenda"));
    lado->addStretch();
    bbAbrirAgendamentos = new QPushButton(QStringLiteral("&Abrir Agendamentos"), this);
    bbAbrirAgendamentos->setObjectName(QStringLiteral("bbAbrirAgendamentos"));
    bbGrafico = new QPushButton(QStringLiteral("   &Gráfico"), this);
    bbGrafico->setObjectName(QStringLiteral("bbGrafico"));
    bbCancelar = new QPushButton(QStringLiteral("   &Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    for (QPushButton* b : {bbAbrirAgendamentos, bbGrafico, bbCancelar}) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of them. Turning
        // that off means a button here has to be pressed deliberately.
        b->setAutoDefault(false);
        lado->addWidget(b);
    }
    raiz->addLayout(lado);

    // ---- right: the month title and the grid
    auto* direita = new QVBoxLayout;
    lblMeses = new QLabel(this);
    lblMeses->setObjectName(QStringLiteral("lblMeses"));
    lblMeses->setAlignment(Qt::AlignCenter);
    QFont ft = lblMeses->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 6);
    lblMeses->setFont(ft);
    direita->addWidget(lblMeses);
    auto* grade = new QGridLayout;
    grade->setSpacing(3);
    // The order must stay Sunday first, like the small calendar and the cells of grade_. The loop
    // below indexes this array by column, so kColunas may not exceed its seven entries.
    static const char* titulos[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    for (int c = 0; c < kColunas; ++c) {
        auto* t = new QLabel(QString::fromUtf8(titulos[c]), this);
        t->setAlignment(Qt::AlignCenter);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        grade->addWidget(t, 0, c);
    }
    for (int l = 0; l < kLinhas; ++l)
        for (int c = 0; c < kColunas; ++c) {
            // The names carry the cell position, column first and then row: column 3, row 2 gives
            // nph_3_2, img_3_2 and sb_3_2. Painel, Imagem, BotaoDetalhe and celulaDoNome all
            // depend on this pattern, so it cannot be changed in one place alone.
            const QString sufixo = QStringLiteral("_%1_%2").arg(c).arg(l);
            auto* painel = new TPainelDia(this);
            painel->setObjectName(QStringLiteral("nph") + sufixo);
            painel->setMinimumSize(110, 82);
            auto* img = new TImagemClicavel(painel);
            img->setObjectName(QStringLiteral("img") + sufixo);
            img->setCursor(Qt::PointingHandCursor);
            auto* sb = new QToolButton(painel);
            sb->setObjectName(QStringLiteral("sb") + sufixo);
            sb->setIcon(QIcon(figuraDetalhe()));
            sb->setToolTip(QStringLiteral("Detalhes da Agenda"));
            auto* baixo = new QHBoxLayout;
            baixo->addWidget(img);
            baixo->addStretch();
            baixo->addWidget(sb);
            static_cast<QVBoxLayout*>(painel->layout())->addLayout(baixo);
            img->hide();
            sb->hide();
            // Row 0 of the layout holds the weekday titles, so cell row 0 sits in layout row 1.
            // The object names keep the cell row, without that shift.
            grade->addWidget(painel, l + 1, c);
            connect(painel, &TPainelDia::clicked, this, [this, painel] { RunHandler([this, painel] { nph_0_0Click(painel); }); });
            connect(img, &TImagemClicavel::clicked, this, [this, img] { RunHandler([this, img] { nph_0_0Click(img); }); });
            connect(sb, &QToolButton::clicked, this, [this, sb] { RunHandler([this, sb] { sb_0_0Click(sb); }); });
        }
    direita->addLayout(grade, 1);
    raiz->addLayout(direita, 1);

    // This table is not for display: it keeps the day text of each cell, and its current cell is
    // how a click tells Fechar_Abrir_Agenda which day was chosen.
    StringGrid = new QTableWidget(kLinhas, kColunas, this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->hide();

    connect(Calendario, &QCalendarWidget::clicked, this, [this] { RunHandler([this] { CalendarioClick(); }); });
    connect(bbAbrirAgendamentos, &QPushButton::clicked, this, [this] { RunHandler([this] { bbAbrirAgendamentosClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
    connect(bbGrafico, &QPushButton::clicked, this, [this] { RunHandler([this] { bbGraficoClick(); }); });
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this] { RunHandler([this] { StringGridDblClick(); }); });

    // ---- FormCreate
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
    EsperarProcessando(EsperaMs * 2);
    iSimulaDuploClick = 0;
    iSimulaDuploClick_comparar = QStringLiteral("C/L");
    // Setting the date from code does not raise the calendar's clicked signal, so nothing is
    // loaded yet. The first load waits for showEvent.
    Calendario->setSelectedDate(Clock::Today());
    bConfirmar = false;
}

void TfCalendarioDaAgendaEventos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event every time the window is shown again; the flag limits the initial load
    // to the first one.
    if (mostrado_) return;
    mostrado_ = true;
    RunHandler([this] { FormShow(); });
}

void TfCalendarioDaAgendaEventos::FormShow() { NavegarCalendario(Calendario->selectedDate()); }

TPainelDia* TfCalendarioDaAgendaEventos::Painel(int coluna, int linha) const
{
    // findChild searches all levels of children and returns null for a position outside the grid,
    // so callers check the result. The pictures and detail buttons are children of their panel and
    // are found the same way.
    return findChild<TPainelDia*>(QStringLiteral("nph_%1_%2").arg(coluna).arg(linha));
}

QLabel* TfCalendarioDaAgendaEventos::Imagem(int coluna, int linha) const
{
    return findChild<QLabel*>(QStringLiteral("img_%1_%2").arg(coluna).arg(linha));
}

QToolButton* TfCalendarioDaAgendaEventos::BotaoDetalhe(int coluna, int linha) const
{
    return findChild<QToolButton*>(QStringLiteral("sb_%1_%2").arg(coluna).arg(linha));
}

bool TfCalendarioDaAgendaEventos::celulaDoNome(const QString& nome, int& coluna, int& linha)
{
    // A valid name has three parts: sb_3_2 gives column 3 and row 2. The outputs may already be
    // overwritten when the answer is false, for example by a column out of range, so a caller must
    // not use them then.
    const QStringList partes = nome.split(QLatin1Char('_'));
    if (partes.size() != 3) return false;
    bool okC = false, okL = false;
    coluna = partes[1].toInt(&okC);
    linha = partes[2].toInt(&okL);
    return okC && okL && coluna >= 0 && coluna < kColunas && linha >= 0 && linha < kLinhas;
}

QDate TfCalendarioDaAgendaEventos::dataGrade() const { return QDate(sAno_.toInt(), sMes_.toInt(), 1); }

void TfCalendarioDaAgendaEventos::LimparDadosTela()
{
    for (int l = 0; l < kLinhas; ++l)
        for (int c = 0; c < kColunas; ++c) {
            if (TPainelDia* p = Painel(c, l)) {
                p->SetCaption(QString());
                p->SetColorTo(Qt::white);
            }
            if (QLabel* i = Imagem(c, l)) i->hide();
            if (QToolButton* b = BotaoDetalhe(c, l)) b->hide();
        }
    imgExemplo->show();
    imgFesta->show();
    imgConfirmado->show();
}

void TfCalendarioDaAgendaEventos::LimpaGrid()
{
    // This deletes the items, so the day texts are gone until NavegarCalendario writes them again.
    // Both callers run it straight afterwards.
    StringGrid->clearContents();
    StringGrid->setRowCount(kLinhas);
    StringGrid->setColumnCount(kColunas);
}

void TfCalendarioDaAgendaEventos::TratarDadosTela(int iColuna, int iLinha, const QString& sValor, bool bEventoReservado,
                                                  bool bEventoConfirmado)
{
    TPainelDia* p = Painel(iColuna, iLinha);
    QLabel* img = Imagem(iColuna, iLinha);
    QToolButton* sb = BotaoDetalhe(iColuna, iLinha);
    if (!p) return;
    // The caption comes from grade_ and not just from the arguments, so grade_ must already hold
    // the new month when this is called.
    const CelulaDia& celula = grade_.Celula(iColuna, iLinha);
    // An empty value gives an empty caption; otherwise the cell's own legend wins, and the plain
    // day number is used when there is no legend.
    p->SetCaption(sValor.isEmpty() ? QString() : celula.legenda.isEmpty() ? sValor : celula.legenda);
    p->SetColorTo(bEventoReservado ? CorDoEstado(EstadoDia::Reservado)
                  : bEventoConfirmado ? CorDoEstado(EstadoDia::Confirmado)
                                      : QColor(Qt::white));
    // Cells with no day of this month are hidden, which also keeps them from being clicked.
    p->setVisible(!sValor.isEmpty());
    if (img) {
        if (bEventoReservado) img->setPixmap(figuraReservado());
        else if (bEventoConfirmado) img->setPixmap(figuraConfirmado());
        img->setVisible(bEventoReservado || bEventoConfirmado);
    }
    if (sb) sb->setVisible(bEventoReservado || bEventoConfirmado);
}

// The order matters: overdue reservations are expired before the query, the query fills the data
// set that AgendasPorDia reads, and grade_ is complete before the cells are painted from it.
void TfCalendarioDaAgendaEventos::NavegarCalendario(const QDate& dtDataCalendario)
{
    // Blanking the old month is only preparation, since every cell is painted again below; a
    // failure in it does not stop the new month from loading.
    try {
        LimparDadosTela();
    } catch (...) {
    }
    sMes_ = dtDataCalendario.toString(QStringLiteral("MM"));
    sAno_ = dtDataCalendario.toString(QStringLiteral("yyyy"));
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
    EsperarProcessando(EsperaMs);
    marcaVencidasDoMes(dtDataCalendario);
    // The result is not checked: a month without bookings is still drawn, with its days and no
    // state pictures.
    EventosClient().Selecionar_Consulta_Agendamento_ResumoMesAno(dtDataCalendario.month(), dtDataCalendario.year(), filtroEmpresa(),
                                                                 kOrdemAgenda);
    lblMeses->setText(TituloMes(dtDataCalendario));
    grade_ = GradeMes::Monta(dtDataCalendario, Clock::Today(), AgendasPorDia(*EventosClient().cdsConsulta_Agendamento_Resumo));
    for (int l = 0; l < kLinhas; ++l)
        for (int c = 0; c < kColunas; ++c) {
            const CelulaDia& celula = grade_.Celula(c, l);
            // Days are padded to two digits, so 5 becomes "05". A cell with day 0 lies outside the
            // month and gets an empty text, which TratarDadosTela takes as the sign to hide it.
            const QString dia = celula.dia > 0 ? QStringLiteral("%1").arg(celula.dia, 2, 10, QLatin1Char('0')) : QString();
            // The table owns its items and deletes the one it replaces, so repeated navigation
            // does not pile them up.
            StringGrid->setItem(l, c, new QTableWidgetItem(dia));
            TratarDadosTela(c, l, dia, celula.estado == EstadoDia::Reservado, celula.estado == EstadoDia::Confirmado);
        }
}

void TfCalendarioDaAgendaEventos::selecionaDia(const QDate& dia)
{
    JanelaAgenda janela(this, QStringLiteral("Aguarde... Selecionando dados da agenda do dia (") + FormatDateTime(QStringLiteral("ddddd"), TDateTime(dia)) + QStringLiteral(")."));
    EsperarProcessando(EsperaMs);
    // The same date as both ends of the period limits the query to that single day.
    EventosClient().Selecionar_Consulta_Agendamento_Resumo(dia, dia, filtroEmpresa(), kOrdemAgenda);
}

void TfCalendarioDaAgendaEventos::CalendarioClick()
{
    const QDate d = Calendario->selectedDate();
    // The grid is rebuilt only when the clicked day falls in another month or year. toInt() reads
    // base 10, so the stored "08" compares equal to month 8.
    if (d.month() != sMes_.toInt() || d.year() != sAno_.toInt()) {
        LimpaGrid();
        NavegarCalendario(d);
    }
    selecionaDia(d);
}

void TfCalendarioDaAgendaEventos::nph_0_0Click(QObject* sender)
{
    int coluna = 0, linha = 0;
    if (!sender || !celulaDoNome(sender->objectName(), coluna, linha)) return;
    // Fechar_Abrir_Agenda takes the day from the table's current cell, so the cell must be set
    // before it runs.
    StringGrid->setCurrentCell(linha, coluna);
    // cliques_ decides from the cell and its earlier clicks whether this one opens the day. Other
    // clicks just update the two iSimulaDuploClick fields and leave the window open.
    const bool abre = cliques_.Clique(coluna, linha);
    iSimulaDuploClick = cliques_.Contagem();
    iSimulaDuploClick_comparar = cliques_.CelulaAnterior();
    if (!abre) return;
    Fechar_Abrir_Agenda();
    bConfirmar = true;
    accept();
}

// Turns the current cell into a date and loads that day's bookings. Today is the fallback in three
// cases: no current cell, a cell without a day, and a text that makes no valid date. Text "17"
// with sMes_ "03" gives 17 March of the year in sAno_.
void TfCalendarioDaAgendaEventos::Fechar_Abrir_Agenda()
{
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
    EsperarProcessando(EsperaMs * 5);
    const QDate hoje = Clock::Today();
    QString dia;
    const QTableWidgetItem* item = StringGrid->currentItem();
    if (!item || StringGrid->currentRow() < 0) {
        dia = hoje.toString(QStringLiteral("dd"));
        Dialogs().ShowMessage(QStringLiteral("Atenção...\nOcorreu um erro interno, a Data foi seleciona para HOJE!"));
    } else {
        dia = item->text().trimmed();
    }
    QDate data;
    if (dia.isEmpty()) {
        data = hoje;
    } else {
        data = QDate(sAno_.toInt(), sMes_.toInt(), dia.toInt());
        if (!data.isValid()) data = hoje;
    }
    sDataPassarParametroTelasCAE = data.toString(QStringLiteral("dd/MM/yyyy"));
    // This moves the selection without raising clicked, so CalendarioClick does not run and the
    // month is not loaded a second time.
    Calendario->setSelectedDate(data);
    EventosClient().Selecionar_Consulta_Agendamento_Eventos(data, data, filtroEmpresa(), kOrdemAgenda);
}

void TfCalendarioDaAgendaEventos::sb_0_0Click(QObject* sender)
{
    int coluna = 0, linha = 0;
    if (!sender || !celulaDoNome(sender->objectName(), coluna, linha)) {
        Dialogs().ShowMessage(QStringLiteral("Erro Grade Calendario:\n") + QStringLiteral("botão sem célula") + QStringLiteral("\n")
                              + QStringLiteral("Contate o Adaministrador do Sistema"));
        // celulaDoNome may have written part of a bad position, so both values are reset, and the
        // method goes on with the first cell.
        coluna = 0;
        linha = 0;
    }
    StringGrid->setCurrentCell(linha, coluna);
    const QTableWidgetItem* item = StringGrid->item(linha, coluna);
    const QString textoDia = item ? item->text().trimmed() : QString();
    QDate data = Clock::Today();
    // A cell without a day keeps today's date; a text that makes no valid date stops the method
    // before anything is selected or loaded.
    if (!textoDia.isEmpty()) {
        data = QDate(sAno_.toInt(), sMes_.toInt(), textoDia.toInt());
        if (!data.isValid()) {
            Dialogs().ShowMessage(QStringLiteral("Atenção...\nErro na conversão do Dia.\nError:") + QStringLiteral("'%1' não é uma data válida").arg(textoDia));
            return;
        }
    }
    Calendario->setSelectedDate(data);
    if (DMClient) DMClient->dtDataEvento_Global = data;
    const bool achou = EventosClient().Selecionar_Consulta_Agendamento_Resumo(
        data, data, filtroEmpresa(), QStringLiteral(" Order By EA.DATA DESC, C.NOME, EA.HORARIO_INICIO "));
    if (!achou) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...\nNenhum registro encontrao."));
    } else {
        TfConsultaAgendaDetalhe detalhe(this);
        detalhe.setWindowTitle(QStringLiteral("Visualiza detalho para o Dia : "));
        detalhe.dData = data;
        // dData has to be set before MostraDia, and both come before the window is shown.
        detalhe.MostraDia();
        Dialogs().ShowModal(&detalhe);
    }
    // Whether or not bookings were found, the month and then the day are loaded again, so the
    // cells and the day's selection follow the date set above.
    LimpaGrid();
    NavegarCalendario(Calendario->selectedDate());
    selecionaDia(Calendario->selectedDate());
}

// Opens today's bookings, whatever day is selected in the calendar. The inner block makes the
// message window disappear before the dialog accepts.
void TfCalendarioDaAgendaEventos::bbAbrirAgendamentosClick()
{
    {
        JanelaAgenda janela(this, QStringLiteral("Aguarde... Selecionando dados da agenda."));
        const QDate hoje = Clock::Today();
        sDataPassarParametroTelasCAE = hoje.toString(QStringLiteral("dd/MM/yyyy"));
        Calendario->setSelectedDate(hoje);
        EventosClient().Selecionar_Consulta_Agendamento_Eventos(hoje, hoje, filtroEmpresa(), kOrdemAgenda);
    }
    bConfirmar = true;
    accept();
}

void TfCalendarioDaAgendaEventos::bbCancelarClick()
{
    bConfirmar = false;
    reject();
}

void TfCalendarioDaAgendaEventos::StringGridDblClick()
{
    Fechar_Abrir_Agenda();
    bConfirmar = true;
    accept();
}

void TfCalendarioDaAgendaEventos::bbGraficoClick()
{
    const QDate d = Calendario->selectedDate();
    sMes_ = d.toString(QStringLiteral("MM"));
    sAno_ = d.toString(QStringLiteral("yyyy"));
    // The result is declared outside the block so that the wait guard is gone before the message
    // or the chart appears. Here, unlike in NavegarCalendario, an empty month matters: it ends the
    // method without a chart.
    bool achou = false;
    {
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        EsperarProcessando(EsperaMs);
        marcaVencidasDoMes(d);
        achou = EventosClient().Selecionar_Consulta_Agendamento_ResumoMesAno(d.month(), d.year(), filtroEmpresa(), kOrdemAgenda);
    }
    if (!achou) {
        Dialogs().ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    TfGrafico_Estatistica_Agenda_Buffet_Inf grafico(this);
    grafico.sPeridoPedidos = lblMeses->text();
    Dialogs().ShowModal(&grafico);
}
