/*
 * Builds a summary of sent messages with one group per return, each row giving a sending day and
 * its count. The public constructor passes names, dataset and title to the protected one, which
 * lets a derived class reuse the layout for another table. The group footer and the report summary
 * each show two figures made by the same small lambda.
 */
#include "reports/uRelSmsClientesResumo.h"

#include "reports/RelReceberLayouts.h"

TfRelSmsClientesResumo::TfRelSmsClientesResumo(QObject* owner)
    : TfRelSmsClientesResumo(owner, QStringLiteral("fRelSmsClientesResumo"), QStringLiteral("cdsRelSmsClientesResumo"),
                             QStringLiteral("Resumo de Sms enviados para Clientes"))
{
}

// Any dataset passed here must supply RETORNO, DATAENVIO and COUNT.
TfRelSmsClientesResumo::TfRelSmsClientesResumo(QObject* owner, const QString& nome, const QString& cds, const QString& titulo)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(nome);
    dsRel.SetDataSet(DataSetRelatorio(cds));
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    rel_receber::Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), titulo,
                        {QString(), QString(), QStringLiteral("rlTextoDetalhado")});
    // The rows come ordered by return: one group per return.
    r.addGroup(QStringLiteral("RLGroupRetorno"), QStringLiteral("RETORNO"));
    ReportBand& h = r.addBand(QStringLiteral("RLBandRetorno"), BandKind::GroupHeader, 38, QStringLiteral("RLGroupRetorno"));
    // Return and column headings share this band, so both reappear when a group runs onto another
    // page.
    h.repeatOnNewPage = true;
    h.borders.bottom = true;
    ReportControl& ret = h.addDBText(QStringLiteral("RLDBRetornoGrupo"), {0, 3, 500, 14}, QStringLiteral("RETORNO"));
    ret.caption = QStringLiteral("Retorno: ");
    ret.setBold();
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    rel_receber::Colunas(h, 22, d, QString(),
                         {{QStringLiteral("Data Envio"), QStringLiteral("DATAENVIO"), 100},
                          {QStringLiteral("Quantidade"), QStringLiteral("COUNT"), 100, true}});
    // Overrides the mask after Colunas has created the control, because this column holds a count
    // and is shown without decimals.
    r.control(QStringLiteral("RLDBCOUNT")).mask = QStringLiteral("0");
    ReportBand& g = r.addBand(QStringLiteral("RLBandRodapeRetorno"), BandKind::GroupFooter, 36, QStringLiteral("RLGroupRetorno"));
    g.borders.top = true;
    // Sum gets the whole-number mask and adds a field; Count gets no mask and is called with an
    // empty field, since it counts rows.
    auto resultado = [](ReportBand& b, const QString& nome, qreal y, const QString& caption, ResultKind k, const QString& campo) {
        ReportControl& c = b.addDBResult(nome, {0, y, 400, 14}, campo, k, k == ResultKind::Sum ? QStringLiteral("0") : QString());
        c.caption = caption;
        c.setBold();
    };
    // The two figures differ: for rows with counts of 5, 3 and 4, Sum gives 12 messages and Count
    // gives 3 rows.
    resultado(g, QStringLiteral("rlTotalRetorno"), 3, QStringLiteral("Total do retorno: "), ResultKind::Sum, QStringLiteral("COUNT"));
    resultado(g, QStringLiteral("rlQuantidadeRetorno"), 18, QStringLiteral("Quantidade de Registros selecionados : "), ResultKind::Count,
              QString());
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 38);
    s.borders.top = true;
    resultado(s, QStringLiteral("rlTotalGeral"), 4, QStringLiteral("Total Geral: "), ResultKind::Sum, QStringLiteral("COUNT"));
    resultado(s, QStringLiteral("rlQuantidadeTotal"), 19, QStringLiteral("Quantidade Total de Registros selecionados : "),
              ResultKind::Count, QString());
}
