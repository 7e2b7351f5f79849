/*
 * Shows the bookings of one day as a scrollable list of panels, each with a link that opens the
 * booking's order page. The rows come from the shared client dataset
 * cdsConsulta_Agendamento_Resumo, which must already hold the day's rows when the panels are first
 * built. A link click finds its booking in that dataset again, copies the booking's data to the
 * main window and the data module, and opens the page. Afterwards the day is queried again and the
 * panels are rebuilt, moving to another date if the global event date now differs.
 */
#include "events/uConsultaAgendaDetalhe.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "shell/FormFactory.h"
#include "shell/ProgressGuard.h"
#include "shell/WaitWindow.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uAcoes.h"
#include "shell/uPrincipal.h"
#include "shell/util/uFuncoes.h"

namespace {

// Company id used to filter the queries; 0 when the data module does not exist.
int empresaDet() { return DMClient ? DMClient->idEmpresa_DM : 0; }

// Label that runs a callback as soon as the left button is pressed, without waiting for the
// release. Holding the action as a std::function means it declares no signal and needs no
// Q_OBJECT.
class TLink : public QLabel {
public:
    TLink(const QString& texto, QWidget* parent, std::function<void()> acao) : QLabel(texto, parent), acao_(std::move(acao))
    {
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("color: #0000C0; text-decoration: underline;"));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && acao_) acao_();
        QLabel::mousePressEvent(e);
    }

private:
    std::function<void()> acao_;
};

// Heading text of a day, shared by MostraDia and Label4Click so that both write it the same way.
QString diaComSemana(const QDate& d)
{
    return QStringLiteral("Dia  ") + FormatDateTime(QStringLiteral("ddddd"), TDateTime(d)) + QStringLiteral(" - ") + DiaDaSemana(TDateTime(d));
}

// Refills the shared dataset for a single day by passing the same date as start and end, limited
// to the current company. The panels do not follow by themselves: montaPaineis has to run
// afterwards.
void selecionaDoDia(const QDate& d)
{
    EventosClient().Selecionar_Consulta_Agendamento_Resumo(d, d, SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? "), {empresaDet()}),
                                                           QStringLiteral(" Order By EA.DATA DESC, C.NOME, EA.HORARIO_INICIO "));
}

}  // namespace

TfConsultaAgendaDetalhe::TfConsultaAgendaDetalhe(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fConsultaAgendaDetalhe"));
    resize(760, 640);
    auto* raiz = new QVBoxLayout(this);
    pDia = new QLabel(this);
    pDia->setObjectName(QStringLiteral("pDia"));
    pDia->setAlignment(Qt::AlignCenter);
    QFont f = pDia->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    pDia->setFont(f);
    raiz->addWidget(pDia);
    lista_ = new QScrollArea(this);
    // Lets the content widget follow the width of the scroll area, so the panels fill it.
    lista_->setWidgetResizable(true);
    raiz->addWidget(lista_, 1);
    bbFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbFechar->setObjectName(QStringLiteral("bbFechar"));
    // Keeps Enter from pressing this button just because it has the focus in a dialog.
    bbFechar->setAutoDefault(false);
    raiz->addWidget(bbFechar, 0, Qt::AlignRight);
    connect(bbFechar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbFecharClick(); }); });

    // ---- FormCreate
    bPos_Abrir_Pedido = false;
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
    EsperarProcessando(0);
}

// Builds the panels on the first show only; later shows keep the list as it is.
void TfConsultaAgendaDetalhe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        montaPaineis();
    }
}

// Brings heading and panels in line with dData. It runs no query, so the caller must set dData and
// load the dataset first.
void TfConsultaAgendaDetalhe::MostraDia()
{
    pDia->setText(diaComSemana(dData));
    montaPaineis();
}

// Rebuilds the list from scratch out of the rows now in the dataset. A closed or empty dataset
// gives an empty list.
void TfConsultaAgendaDetalhe::montaPaineis()
{
    // Both lists are emptied and refilled together, because position n in Links and in ids_ must
    // mean the same booking.
    Links.clear();
    ids_.clear();
    conteudo_ = new QWidget;
    auto* coluna = new QVBoxLayout(conteudo_);
    TClientDataSet& r = *EventosClient().cdsConsulta_Agendamento_Resumo;
    if (r.Active() && !r.IsEmpty()) {
        // The loop below moves the cursor of a shared dataset, so the current record is remembered
        // and restored after it.
        const int posicao = r.RecNo();
        for (r.First(); !r.Eof(); r.Next()) {
            auto* painel = new QFrame(conteudo_);
            painel->setFrameShape(QFrame::StyledPanel);
            painel->setMinimumHeight(104);
            auto* g = new QGridLayout(painel);
            g->setVerticalSpacing(1);
            // Each field takes two grid columns, caption and value: col 0 fills columns 0 and 1,
            // col 2 fills columns 2 and 3.
            auto campo = [&](int linha, int col, const QString& rotulo, const QString& valor) {
                auto* l = new QLabel(rotulo, painel);
                QFont fb = l->font();
                fb.setBold(true);
                l->setFont(fb);
                g->addWidget(l, linha, col);
                g->addWidget(new QLabel(valor, painel), linha, col + 1);
            };
            auto texto = [&r](const char* nome) { return r.FieldByName(QString::fromLatin1(nome)).AsString(); };
            campo(0, 0, QStringLiteral("Cliente:"), texto("NOME"));
            campo(1, 0, QStringLiteral("Local / Salão :"), texto("LOCAL_SALAO_EVENTO"));
            campo(2, 0, QStringLiteral("Tipo de Evento :"), texto("TIPODOEVENTO"));
            campo(3, 0, QStringLiteral("Vendedor(a):"), texto("VENDEDORAGENDA"));
            campo(0, 2, QStringLiteral("Horário Inicial:"), r.FieldByName(QStringLiteral("HORARIO_INICIO")).Value().toTime().toString(QStringLiteral("HH:mm")));
            campo(1, 2, QStringLiteral("Horário final:"), r.FieldByName(QStringLiteral("HORARIO_FIM")).Value().toTime().toString(QStringLiteral("HH:mm")));
            campo(2, 2, QStringLiteral("Status Pedido:"), TDM_Eventos_Client::TextoFechadoAgendamento(texto("FECHADO").trimmed()));
            campo(3, 2, QStringLiteral("Status Agenda:"), TDM_Eventos_Client::TextoStatusAgendamento(texto("STATUS_AGENDA").trimmed()));
            // A booking without a valid deadline shows an empty value instead of a formatted null
            // date.
            const QDate prazo = r.FieldByName(QStringLiteral("DATA_RESERVA")).AsDate();
            campo(4, 0, QStringLiteral("Prazo :"), prazo.isValid() ? FormatDateTime(QStringLiteral("ddddd"), TDateTime(prazo)) : QString());
            // Taken before the link is appended, so it equals the index the link is about to get:
            // the first panel gets 0 and the name Label4_0. The lambda captures it by value, since
            // the variable ends with each pass.
            const int linha = Links.size();
            auto* link = new TLink(QStringLiteral("( link : Abrir Pedido )"), painel, [this, linha] { RunHandler([this, linha] { LinkClick(linha); }); });
            link->setObjectName(QStringLiteral("Label4_%1").arg(linha));
            g->addWidget(link, 4, 2, 1, 2, Qt::AlignRight);
            Links << link;
            ids_ << r.FieldByName(QStringLiteral("ID_AGENDA")).AsInteger();
            coluna->addWidget(painel);
        }
        if (posicao > 0) r.SetRecNo(posicao);
    }
    // Takes up the spare height, so a few panels stay at the top instead of being stretched.
    coluna->addStretch();
    lista_->setWidget(conteudo_);
}

void TfConsultaAgendaDetalhe::bbFecharClick() { reject(); }

// Turns the panel index into a booking id and places the dataset on that row, because Label4Click
// works on the current record. Does nothing if the index is out of range or the booking is no
// longer in the dataset.
void TfConsultaAgendaDetalhe::LinkClick(int linha)
{
    if (linha < 0 || linha >= ids_.size()) return;
    TClientDataSet& r = *EventosClient().cdsConsulta_Agendamento_Resumo;
    if (!r.Active() || !r.Locate(QStringLiteral("ID_AGENDA"), ids_.at(linha))) return;
    Label4Click();
}

// Opens the order of the current booking, then refreshes the list. Status X stops with a message;
// FECHADO equal to N asks first, and a refusal leaves everything unchanged.
void TfConsultaAgendaDetalhe::Label4Click()
{
    TClientDataSet& r = *EventosClient().cdsConsulta_Agendamento_Resumo;
    if (!r.Active() || r.IsEmpty()) return;
    if (r.FieldByName(QStringLiteral("STATUS_AGENDA")).AsString().trimmed() == QLatin1String("X")) {
        Dialogs().ShowMessage(QStringLiteral("Atenção...\nO Prazo de Reserva esta vencido."));
        return;
    }
    if (r.FieldByName(QStringLiteral("FECHADO")).AsString().trimmed() == QLatin1String("N")
        && !AskYesNo(QStringLiteral("Atenção...\nO Pedido não foi criado, deseja prosseguir e inserir o Pedido?")))
        return;
    const int emp = empresaDet();
    const int id = r.FieldByName(QStringLiteral("ID_AGENDA")).AsInteger();
    const QDate dataEvento = r.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    if (fPrincipal) {
        TfPrincipal& p = *fPrincipal;
        DMClient->LocalizaCliente_Lookup(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {emp}), SqlFragment(QStringLiteral(" Order By Nome ")));
        QApplication::processEvents();
        DMClient->LocalizaVendedor(SqlFragment(QStringLiteral(" and V.ID_EMPRESA = ? Order By V.Nome "), {emp}));
        QApplication::processEvents();
        p.bChamaPedidoDireto = false;
        p.iID_Agenda_idem_ID_Pedido = id;
        // The result is negated: when the lookup by booking id and company returns false, the page
        // is told to include a new order.
        p.bIncluirPedidoContrato = !EventosClient().SelecionaBuffet_Inf_ID(id, emp);
        p.iID_VendedorAgenda = r.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
        p.iID_ClienteAgenda = r.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
        p.iID_TipoEventoAgenda = r.FieldByName(QStringLiteral("ID_TIPO_EVENTO")).AsInteger();
        p.iID_SalaoAgenda = r.FieldByName(QStringLiteral("ID_LOCAL_SALAO")).AsInteger();
        p.sHorario_inicioAgenda = r.FieldByName(QStringLiteral("HORARIO_INICIO")).AsString();
        p.sHorario_fimAgenda = r.FieldByName(QStringLiteral("HORARIO_FIM")).AsString();
        p.dtDataAgendamento = QDateTime(dataEvento, QTime(0, 0));
    }
    // Set before the page is opened, because the same global is compared with dData afterwards to
    // detect a changed event date.
    if (DMClient) DMClient->dtDataEvento_Global = dataEvento;
    // The period is one day, start and end being the event date, and the filter narrows it to this
    // booking and company.
    EventosClient().Consulta_Buffet_Inf_Periodo(QStringLiteral("BIP.DATA_EVENTO"), dataEvento, dataEvento,
                                                SqlFragment(QStringLiteral(" and BIP.ID = ? and BIP.ID_EMPRESA = ? "), {id, emp}), true);
    bPos_Abrir_Pedido = true;
    if (fPrincipal) {
        // The page takes its image from the registered action; 61 is used when the action is not
        // found.
        const TAcaoInfo* acao = BuscaAcao(QStringLiteral("ac_eve_pedido"));
        fPrincipal->NovaPagina(QStringLiteral("TfCadBuffet_Inf_Pedido"), acao ? acao->imagem : 61, QStringLiteral("ac_eve_pedido"));
    }
    // Follows the event to its new day. With dData on 10 May and the global on 12 May, the window
    // moves to 12 May and tells the user; an invalid global date leaves the day as it was.
    if (DMClient && DMClient->dtDataEvento_Global.isValid() && DMClient->dtDataEvento_Global != dData) {
        dData = DMClient->dtDataEvento_Global;
        setWindowTitle(QStringLiteral("Visualiza detalho para o Dia : "));
        pDia->setText(diaComSemana(dData));
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...\nDevido a data o evento ter mudado no \"Pedido\", os dados da consulta serão agora do dia : ( ")
                              + FormatDateTime(QStringLiteral("ddddd"), TDateTime(dData)) + QStringLiteral(" )"));
    }
    // Runs even when the date did not change, so the panels show the bookings as they are now
    // stored. The query must come first, as montaPaineis only reads the dataset.
    selecionaDoDia(dData);
    montaPaineis();
}
