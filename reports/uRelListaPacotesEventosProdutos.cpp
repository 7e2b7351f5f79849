#include "reports/uRelListaPacotesEventosProdutos.h"
#include "reports/uRelEventosListas.h"

#include "data/SqlFragment.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"

#include <QDate>

QString TfRelListaPacotesEventosProdutos::Aviso(const QDate& hoje)
{
    return QStringLiteral("Valores válidos para contratos fechados em (") + hoje.toString(QStringLiteral("MM/yyyy"))
           + QStringLiteral("). Sujeito a alteração sem aviso prévio.");
}

void TfRelListaPacotesEventosProdutos::SetMemo(const QString& memo, const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    RLReport().control(memo).lines = t.split(QLatin1Char('\n'));
}

TfRelListaPacotesEventosProdutos::TfRelListaPacotesEventosProdutos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelListaPacotesEventosProdutos"));
    dsRel.SetDataSet(DM_Eventos_Client ? DM_Eventos_Client->cdsBuffet_Pac_Rel_Resumo : nullptr);
    Report& r = RLReport();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Pacotes para Buffet"));
    t.height = 44;
    t.addLabel(QStringLiteral("rlAviso"), {0, 26, LarguraUtil(r), 14}, Aviso(Clock::Today())).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    AddGrupoPacotes(r, 56, 38);
    // Below the prices of each package, its items.
    ReportBand& g = r.addBand(QStringLiteral("RLBandItens"), BandKind::GroupFooter, 34, QStringLiteral("RLGroupPacote"));
    g.addLabel(QStringLiteral("rlItensTitulo"), {0, 4, 120, 13}, QStringLiteral("Itens do Pacote :")).setBold();
    ReportControl& itens = g.addMemo(QStringLiteral("RLMemoItens"), {20, 18, 600, 13});
    itens.autoStretch = true;
    // The items of the package whose group is printing.
    g.beforePrint = [this, &itens](bool&) {
        itens.lines.clear();
        TDM_Eventos_Client* ev = DM_Eventos_Client;
        if (!ev) return;
        const int empresa = RLReport().field(QStringLiteral("ID_EMPRESA")).toInt();
        const int pacote = RLReport().field(QStringLiteral("ID")).toInt();
        TClientDataSet& ds = *ev->cdsBuffet_inf_pacotes_itens;
        if (!ev->Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(
                SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {empresa, pacote}), QStringLiteral(" Order By ID ")))
            return;
        for (ds.First(); !ds.Eof(); ds.Next()) itens.lines << QStringLiteral("- ") + ds.FieldByName(QStringLiteral("DESCRICAO_ITEM")).AsString();
    };

    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 70);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlPromocaoTitulo"), {0, 4, 200, 13}, QStringLiteral("Promoções :")).setBold();
    s.addMemo(QStringLiteral("RLMemoPromocao"), {0, 18, LarguraUtil(r), 13}).autoStretch = true;
    s.addLabel(QStringLiteral("rlFormaPagtoTitulo"), {0, 36, 200, 13}, QStringLiteral("Formas de Pagamento :")).setBold();
    s.addMemo(QStringLiteral("RLMemoFormaPagto"), {0, 50, LarguraUtil(r), 13}).autoStretch = true;
}
