#include "reports/uRelCaixa.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DateTime.h"
#include "platform/Formats.h"

namespace rel_caixa {

QFont negrito(const Report& r)
{
    QFont f = r.font;
    f.setBold(true);
    return f;
}

}  // namespace rel_caixa

TfRelCaixa::TfRelCaixa(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixa"));
    Report& r = RLReport();
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsCaixa : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Caixa Diário"));
    AddFicha(r, QStringLiteral("RLBandDetalhe"),
             {{QStringLiteral("Data Caixa"), QStringLiteral("DATA"), 0, 0, 110},
              {QStringLiteral("Hs Abertura"), QStringLiteral("HORA_ABERTURA"), 0, 110, 100},
              {QStringLiteral("Hs Fechamento"), QStringLiteral("HORA_FECHAMENTO"), 0, 210, 100},
              {QStringLiteral("Situação"), QStringLiteral("xFechado"), 0, 310, 110},
              {QStringLiteral("Usuário"), QStringLiteral("lookupUsuario"), 0, 420, 200},
              {QStringLiteral("Saldo Inicial ( A )"), QStringLiteral("SALDO_INICIAL"), 1, 0, 130},
              {QStringLiteral("Crédito Movimento ( A )"), QStringLiteral("CREDITO_MOVIMENTO"), 1, 130, 140},
              {QStringLiteral("Débitos  Movimento ( B )"), QStringLiteral("DEBITO_MOVIMENTO"), 1, 270, 140},
              {QStringLiteral("Faturamento Dinheiro"), QStringLiteral("FATURAMENTO_DINHEIRO"), 1, 410, 140},
              {QStringLiteral("Moeda"), QStringLiteral("MOEDA"), 2, 0, 130},
              {QStringLiteral("Dinheiro"), QStringLiteral("DINHEIRO"), 2, 130, 140},
              {QStringLiteral("Cheque à Vista"), QStringLiteral("CHEQUE_AVISTA"), 2, 270, 140},
              {QStringLiteral("Somatório da Gaveta ( B )"), QStringLiteral("xSoma_Gaveta"), 2, 410, 140},
              {QStringLiteral("Diferença do Caixa ( A - B = )"), QStringLiteral("DIFERENCA"), 3, 0, 200},
              {QStringLiteral("Saldo Final"), QStringLiteral("SALDO_FINAL"), 3, 200, 140},
              {QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"), 4, 0, 620}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandListas"), BandKind::Summary, 150);
    const QFont b = rel_caixa::negrito(r);
    s.addLabel(QStringLiteral("rlVendasTitulo"), {0, 4, 230, 14}, QStringLiteral("Vendas")).font = b;
    s.addLabel(QStringLiteral("rlContasRecTitulo"), {240, 4, 230, 14}, QStringLiteral("Contas a Receber")).font = b;
    s.addLabel(QStringLiteral("rlContasPagTitulo"), {480, 4, 230, 14}, QStringLiteral("Contas a Pagar")).font = b;
    for (const auto& [nome, x] : {std::pair{"RLVendas", 0}, {"RLContasRec", 240}, {"RLContasPag", 480}})
        s.addMemo(QString::fromLatin1(nome), {qreal(x), 20, 230, 40}).autoStretch = true;
    s.addLabel(QStringLiteral("rlInfoPDVTitulo"), {0, 70, 400, 14}, QStringLiteral("Valores Informados no PDV")).font = b;
    const std::pair<const char*, const char*> colunas[] = {{"rlCartaoPDV", "Tipo de Pagamento"},
                                                           {"rlValorCartaoPDV", "Valor Informado (PDV)"},
                                                           {"rlValorVendido", "Valor Vendas (PDV)"},
                                                           {"rlValorDif", "Diferença"}};
    qreal x = 0;
    for (const auto& [nome, titulo] : colunas) {
        s.addLabel(QString::fromLatin1(nome) + QStringLiteral("Titulo"), {x, 88, 170, 14}, QString::fromUtf8(titulo)).font = b;
        s.addMemo(QString::fromLatin1(nome), {x, 104, 170, 40}).autoStretch = true;
        x += 175;
    }

    Report& c = AddLayout(QStringLiteral("RLReportConciliacao"), QStringLiteral("rlSistema1"));
    dsConciliacao.SetDataSet(DMClient2 ? DMClient2->cdsCaixa : nullptr);
    c.setDataSource(&dsConciliacao);
    AddTitulo(c, QStringLiteral("RLBandTituloConciliacao"), QStringLiteral("rlTituloConciliacao"),
              QStringLiteral("Conciliação Caixa + Banco"));
    ReportBand& d = c.addBand(QStringLiteral("RLBandDetalheConciliacao"), BandKind::Detail, 24);
    d.addDBText(QStringLiteral("RLDBDataConciliacao"), {0, 4, 300, 14}, QStringLiteral("DATA")).caption =
        QStringLiteral("Caixa do dia : ");
    d.addDBText(QStringLiteral("RLDBUsuarioConciliacao"), {300, 4, 300, 14}, QStringLiteral("lookupUsuario")).caption =
        QStringLiteral("Usuário : ");
    ReportBand& t = c.addBand(QStringLiteral("RLBandTotaisConciliacao"), BandKind::Summary, 70);
    const std::pair<const char*, const char*> totais[] = {{"rlTotalGeralBanco", "Total Geral Saldo Bancário :"},
                                                          {"rlTotalGeralCaixa", "Total Geral Saldo de Caixa :"},
                                                          {"rlTotalGeral", "Total Geral"}};
    qreal y = 4;
    for (const auto& [nome, titulo] : totais) {
        t.addLabel(QString::fromLatin1(nome) + QStringLiteral("Titulo"), {0, y, 250, 14}, QString::fromUtf8(titulo)).font = b;
        t.addLabel(QString::fromLatin1(nome), {260, y, 200, 14}, QString()).setAlignment(Qt::AlignRight | Qt::AlignTop);
        y += 20;
    }
}

void TfRelCaixa::SetLinhas(const QString& memo, const QStringList& linhas)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(memo)) c->lines = linhas;
}

void TfRelCaixa::SetCaption(const QString& label, const QString& texto)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(label)) c->caption = texto;
}

TfRelCaixa_Movimento::TfRelCaixa_Movimento(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixa_Movimento"));
    Report& r = RLReport();
    r.name = QStringLiteral("RLReportIndividualCaixa");
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsCaixa_Movimento : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Movimentação do Caixa"));
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlMensagem"), {0, 22, 500, 14}, QString());
    AddColunas(r, QString(), {{QStringLiteral("Data/Hora"), QStringLiteral("DATA_HORA"), 110},
                              {QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 90},
                              {QStringLiteral("Plano de Contas"), QStringLiteral("lookupPlanoContas"), 150},
                              {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 200},
                              {QStringLiteral("Valor"), QStringLiteral("xVALOR"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                              {QStringLiteral("Operação"), QStringLiteral("xTexto"), 70}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    s.addDBResult(QStringLiteral("rlSomaCreditos"), {300, 4, 250, 14}, QStringLiteral("xValor_Credito"), ResultKind::Sum,
                  QStringLiteral("#,##0.00"))
        .caption = QStringLiteral("Total Crédito(s) : ");
    s.addDBResult(QStringLiteral("rlSomaDebitos"), {300, 20, 250, 14}, QStringLiteral("xValor_Debito"), ResultKind::Sum,
                  QStringLiteral("#,##0.00"))
        .caption = QStringLiteral("Total Débito(s) : ");
}

void TfRelCaixa_Movimento::SetMensagem(const QString& texto) { RLReport().control(QStringLiteral("rlMensagem")).caption = texto; }

TfRelCaixaResumoPeriodo::TfRelCaixaResumoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixaResumoPeriodo"));
    Report& r = RLReport();
    r.setLandscape();
    r.marginLeft = 5;
    r.marginRight = 5;
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsCaixa : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relação de Caixa"));
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlPeriodo"), {0, 22, 500, 14}, QString());
    const QString m = QStringLiteral("#,##0.00");
    AddColunas(r, QString(), {{QStringLiteral("Data Caixa"), QStringLiteral("DATA"), 70},
                              {QStringLiteral("Hs Abertura"), QStringLiteral("HORA_ABERTURA"), 65},
                              {QStringLiteral("Hs Fechamento"), QStringLiteral("HORA_FECHAMENTO"), 75},
                              {QStringLiteral("Usuário"), QStringLiteral("lookupUsuario"), 120},
                              {QStringLiteral("Saldo Inicial"), QStringLiteral("xSaldoInicial"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Soma Gaveta"), QStringLiteral("xSoma_Gaveta"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Crédito Mov."), QStringLiteral("xCredito_Movimento"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Débito Mov."), QStringLiteral("xDebito_Movimento"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Fat. Dinheiro"), QStringLiteral("xFaturamento_Dinheiro"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Diferença (+ - )"), QStringLiteral("xDiferenca"), 80, m, Qt::AlignRight},
                              {QStringLiteral("Saldo Final"), QStringLiteral("xSaldoFinal"), 75, m, Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlTotalGeral"), {0, 4, 200, 14}, QStringLiteral("Total Geral :")).setBold();
    const std::pair<const char*, qreal> somas[] = {{"xSoma_Gaveta", 405},      {"xCredito_Movimento", 480},
                                                   {"xDebito_Movimento", 555}, {"xFaturamento_Dinheiro", 630},
                                                   {"xDiferenca", 705}};
    for (const auto& [campo, x] : somas)
        s.addDBResult(QStringLiteral("rlSoma_") + QString::fromLatin1(campo), {x, 4, 71, 14}, QString::fromLatin1(campo),
                      ResultKind::Sum, m)
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void TfRelCaixaResumoPeriodo::SetPeriodo(const QDate& inicio, const QDate& fim)
{
    RLReport().control(QStringLiteral("rlPeriodo")).caption = QStringLiteral("Período de : ") + DateToStr(TDateTime::fromDate(inicio))
                                                              + QStringLiteral(" à ") + DateToStr(TDateTime::fromDate(fim));
}
