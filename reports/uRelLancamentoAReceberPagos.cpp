/*
 * Builds the landscape listing of receivable payments, one group per payment day. The public
 * constructor hands a title and a column list to the protected one, which lays out everything, so
 * a subclass gets the same report with other columns. Bands are made in the order title, detail,
 * day header, day footer, summary, and later steps look up or measure controls that earlier ones
 * created. No query is run here; the rows come from the data module's set through dsRel.
 */
#include "reports/uRelLancamentoAReceberPagos.h"

#include "data/uDMClient.h"

using namespace rel_receber;

TfRelLancamentoAReceberPagos::TfRelLancamentoAReceberPagos(QObject* owner)
    : TfRelLancamentoAReceberPagos(owner,
                                   QStringLiteral("Relatório de  Contas à Receber - Pagos \"Agrupado por Dia\""),
                                   {{QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 64},
                                    {QStringLiteral("Saldo"), QStringLiteral("xSaldoAPagar"), 72, true},
                                    {QStringLiteral("Total Receber"), QStringLiteral("xTotalAPagar"), 76, true},
                                    {QStringLiteral("Total Recebido"), QStringLiteral("xTotal_Pago"), 78, true},
                                    {QStringLiteral("Tipo Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 96},
                                    {QStringLiteral("Data Pagto."), QStringLiteral("V_DT_PAGAMENTO"), 66},
                                    {QStringLiteral("Valor Pago"), QStringLiteral("xValor_Pago"), 74, true},
                                    {QStringLiteral("Cidade"), QStringLiteral("NOMEACENTUADO"), 110}})
{
}

TfRelLancamentoAReceberPagos::TfRelLancamentoAReceberPagos(QObject* owner, const QString& titulo, const std::vector<TColuna>& colunas)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAReceberPagos"));
    // Without the data module the layout is still built in full, only with no data set bound to
    // it.
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Receber_PG);
    Report& r = RLReport();
    Paisagem(*this, r, QStringLiteral("rlSistema"));
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), titulo,
           {QStringLiteral("RLPeriodoDetalhadoCobrancaPagos"), QStringLiteral("rlClienteVendedorCobrancaPagos"),
            QStringLiteral("rlFiltroCobrancaPagos")});
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // Works on a copy because the client code column has to come last: its caption is looked up by
    // the column count, and the name is placed right after it.
    std::vector<TColuna> cols = colunas;
    cols.push_back({QStringLiteral("Código / Nome do Cliente (Razão Social )"), QStringLiteral("ID_CLIENTE"), 48});
    // x ends as the left edge of the name. The default columns add up to 636, and the 48 of the
    // client code makes 684.
    qreal x = 0;
    for (const TColuna& c : cols) x += c.width;
    ReportBand& h = Grupo(r, QStringLiteral("RLGroupDia"), QStringLiteral("V_DT_PAGAMENTO"), QStringLiteral("RLBandDia"),
                          {{QStringLiteral("Data Pagto."), QStringLiteral("V_DT_PAGAMENTO"), 0, 200}}, det, QString(), cols);
    const qreal largura = LarguraUtil(r);
    // The name gets what is left between the columns and the 110 kept at the right edge for the
    // payment type, so a wider column list narrows the name.
    const qreal wNome = largura - x - 110;
    // The last title stands over the client's code and the name beside it.
    r.control(QStringLiteral("rlCap%1").arg(cols.size())).rect.setWidth(48 + wNome - 3);
    // Both texts take the same rectangle, so one of them at most may print on a row; NomeOuRazao
    // gets the pair and the field that decides.
    ReportControl& nome = det.addDBText(QStringLiteral("RLDBNome"), {x, 1, wNome - 3, 13}, QStringLiteral("NOME"));
    ReportControl& razao = det.addDBText(QStringLiteral("RLDBClienteRazao"), {x, 1, wNome - 3, 13}, QStringLiteral("CLIENTERAZAO"));
    NomeOuRazao(r, det, nome, razao, QStringLiteral("CLIENTERAZAO"));
    h.addLabel(QStringLiteral("rlCapTipoPagamento"), {largura - 110, 22, 110, 13}, QStringLiteral("Tipo Pagamento")).setBold();
    det.addDBText(QStringLiteral("RLDBTipoPagamento"), {largura - 110, 1, 110, 13}, QStringLiteral("V_TIPODEPAGAMENTO"));

    ReportBand& f = r.addBand(QStringLiteral("RLBandTotalDia"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupDia"));
    f.borders.top = true;
    Somas(f, {{QStringLiteral("rlTotalPagoDia"), QStringLiteral("Total Pago Dia : "), QStringLiteral("xValor_Pago"), 0, 3, 300}});
    // Relies on the day's total being the last control put on this band.
    f.controls.back()->alignment = Qt::AlignLeft | Qt::AlignTop;

    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 96);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlTotalizadorGeral"), {0, 4, 200, 14}, QStringLiteral("Totalizador Geral :")).setBold();
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 20, 260, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros : ");
    q.setBold();
    Somas(s, {{QStringLiteral("rlTotalJuros"), QStringLiteral("Total Juros : "), QStringLiteral("xValor_Juros"), 0, 36, 260},
              {QStringLiteral("rlTotalRecebido"), QStringLiteral("Total Geral Recebido : "), QStringLiteral("xValor_Pago"), 280, 20, 300},
              {QStringLiteral("rlTotalMora"), QStringLiteral("Total Mora : "), QStringLiteral("xValor_Mora"), 280, 36, 300},
              {QStringLiteral("rlTotalDesconto"), QStringLiteral("Total Desconto : "), QStringLiteral("xValor_Desconto"), 0, 52, 260}});
    // Runs before the payment type label and memo are added, so those two keep their own
    // alignment.
    for (auto& c : s.controls) c->alignment = Qt::AlignLeft | Qt::AlignTop;
    s.addLabel(QStringLiteral("rlResumoTipos"), {600, 4, 300, 14}, QStringLiteral("Resumo do Tipos de Pagamentos :")).setBold();
    // Starts empty and one line high; autoStretch lets it grow with the lines it is given.
    ReportControl& m = s.addMemo(QStringLiteral("RLMemoTipoPagamento"), {600, 20, 400, 14});
    m.autoStretch = true;
}
