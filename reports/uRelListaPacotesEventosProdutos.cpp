#include "reports/uRelListaPacotesEventosProdutos.h"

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

    r.addGroup(QStringLiteral("RLGroupPacote"), QStringLiteral("NOME_PACOTE"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandPacote"), BandKind::GroupHeader, 76, QStringLiteral("RLGroupPacote"));
    g.borders.top = true;
    g.addDBText(QStringLiteral("RLDBNomePacote"), {0, 4, 500, 14}, QStringLiteral("NOME_PACOTE")).setBold();
    g.addLabel(QStringLiteral("rlCortesia"), {0, 20, 60, 13}, QStringLiteral("Cortesia :"));
    g.addDBText(QStringLiteral("RLDBCortesia"), {62, 20, 250, 13}, QStringLiteral("DESCRICAO_CORTESIA"));
    g.addLabel(QStringLiteral("rlDuracao"), {320, 20, 60, 13}, QStringLiteral("Duração :"));
    g.addDBText(QStringLiteral("RLDBDuracao"), {382, 20, 250, 13}, QStringLiteral("DESCRICAO_DURACAO"));
    g.addLabel(QStringLiteral("rlItensTitulo"), {0, 38, 120, 13}, QStringLiteral("Itens do Pacote :")).setBold();
    ReportControl& itens = g.addMemo(QStringLiteral("RLMemoItens"), {20, 52, 600, 13});
    itens.autoStretch = true;
    g.addLabel(QStringLiteral("rlColPagantes"), {20, 62, 80, 13}, QStringLiteral("Pagantes")).setBold();
    g.addLabel(QStringLiteral("rlColPeriodo"), {110, 62, 300, 13}, QStringLiteral("Período")).setBold();
    g.addLabel(QStringLiteral("rlColValor"), {420, 62, 100, 13}, QStringLiteral("Valor")).setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The items of the package whose header is printing.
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

    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    d.addDBText(QStringLiteral("RLDBPagantes"), {20, 1, 80, 13}, QStringLiteral("PAGANTES"));
    d.addDBText(QStringLiteral("RLDBPeriodo"), {110, 1, 300, 13}, QStringLiteral("DESCRICAO_PERIODO"));
    d.addDBText(QStringLiteral("RLDBValor"), {420, 1, 100, 13}, QStringLiteral("xValor"), QStringLiteral("R$ #,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);

    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 70);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlPromocaoTitulo"), {0, 4, 200, 13}, QStringLiteral("Promoções :")).setBold();
    s.addMemo(QStringLiteral("RLMemoPromocao"), {0, 18, LarguraUtil(r), 13}).autoStretch = true;
    s.addLabel(QStringLiteral("rlFormaPagtoTitulo"), {0, 36, 200, 13}, QStringLiteral("Formas de Pagamento :")).setBold();
    s.addMemo(QStringLiteral("RLMemoFormaPagto"), {0, 50, LarguraUtil(r), 13}).autoStretch = true;
}
