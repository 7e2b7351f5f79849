#include "reports/uRelCheque_Externo_Lista.h"

#include "data/uDMClient.h"

TfRelCheque_Externo_Lista::TfRelCheque_Externo_Lista(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCheque_Externo_Lista"));
    const QString m = QStringLiteral("#,##0.00");
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_Cheque_Externo : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Cheques de Clientes"));
    AddColunas(r, QString(), {{QStringLiteral("Cliente"), QStringLiteral("CLIENTE_NOME"), 170},
                              {QStringLiteral("Banco"), QStringLiteral("BANCO_NOME"), 110},
                              {QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 60},
                              {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 65},
                              {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 65},
                              {QStringLiteral("Valor"), QStringLiteral("xValor"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Valor Pago"), QStringLiteral("xTotal_Pago"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Valor a Pagar"), QStringLiteral("xSaldoPagar"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40, QString(), Qt::AlignRight},
                              {QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 170}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 220, 14}, QStringLiteral("ID"), ResultKind::Count).caption =
        QStringLiteral("Quantidade de Cheques : ");
    s.addDBResult(QStringLiteral("rlTotalValor"), {230, 4, 200, 14}, QStringLiteral("xValor"), ResultKind::Sum, m).caption =
        QStringLiteral("Total Valor : ");
    s.addDBResult(QStringLiteral("rlTotalPago"), {440, 4, 200, 14}, QStringLiteral("xTotal_Pago"), ResultKind::Sum, m).caption =
        QStringLiteral("Total Pago : ");
    s.addDBResult(QStringLiteral("rlTotalAPagar"), {650, 4, 220, 14}, QStringLiteral("xSaldoPagar"), ResultKind::Sum, m).caption =
        QStringLiteral("Total a Pagar : ");
    s.addDBResult(QStringLiteral("rlPrazoMedio"), {0, 22, 220, 14}, QStringLiteral("PRAZO"), ResultKind::Average,
                  QStringLiteral("0.0"))
        .caption = QStringLiteral("Prazo Médio (dias) : ");
    s.addDBResult(QStringLiteral("rlPrazoMaior"), {230, 22, 200, 14}, QStringLiteral("PRAZO"), ResultKind::Maximum,
                  QStringLiteral("0"))
        .caption = QStringLiteral("Maior Prazo : ");

    // The sums by days to the due date, filled by a caller that prints one order's cheques.
    ReportBand& pz = r.addBand(QStringLiteral("RLBandPrazos"), BandKind::Summary, 36);
    const std::pair<const char*, const char*> faixas[] = {{"rl30", "Até 30 :"},        {"rl30_60", "31 a 60 :"},
                                                         {"rl60_90", "61 a 90 :"},     {"rl90_120", "91 a 120 :"},
                                                         {"rl120_150", "121 a 150 :"}, {"rl150_180", "151 a 180 :"},
                                                         {"rl181210", "181 a 210 :"},  {"rl211", "211 ou mais :"}};
    for (int i = 0; i < 8; ++i) {
        const qreal x = (i % 4) * 200, y = (i / 4) * 18;
        pz.addLabel(QStringLiteral("rlTituloPrazo%1").arg(i), {x, y, 80, 14}, QString::fromUtf8(faixas[i].second));
        pz.addLabel(QString::fromLatin1(faixas[i].first), {x + 82, y, 110, 14}, QString());
    }

    // ---- the record sheet
    Report& f = AddLayout(QStringLiteral("RLReportFicha"), QStringLiteral("rlSistema1"));
    dsFicha.SetDataSet(DMClient ? DMClient->cdsCheque_Externo : nullptr);
    dsDevolvido.SetDataSet(DMClient ? DMClient->cdsCheque_Externo_Devolvido : nullptr);
    dsPagamentos.SetDataSet(DMClient ? DMClient->cdsCheque_Externo_Dev_Pagto : nullptr);
    f.setDataSource(&dsFicha);
    AddTitulo(f, QStringLiteral("RLBandTituloFicha"), QStringLiteral("rlTituloFicha"), QStringLiteral("Ficha do Cheque de Cliente"));
    AddFicha(f, QStringLiteral("RLBandFicha"),
             {{QStringLiteral("ID : "), QStringLiteral("ID"), 0, 0, 120},
              {QStringLiteral("Nº Cheque : "), QStringLiteral("NUM_CHEQUE"), 0, 130, 150},
              {QStringLiteral("Emissão : "), QStringLiteral("EMISSAO"), 0, 290, 150},
              {QStringLiteral("Vencimento : "), QStringLiteral("VENCIMENTO"), 0, 450, 170},
              {QStringLiteral("Valor : "), QStringLiteral("xValor"), 0, 620, 150},
              {QStringLiteral("Banco : "), QStringLiteral("lookupBanco"), 1, 0, 280},
              {QStringLiteral("Agência : "), QStringLiteral("AGENCIA"), 1, 290, 150},
              {QStringLiteral("Conta : "), QStringLiteral("NUM_CONTA"), 1, 450, 170},
              {QStringLiteral("Tipo : "), QStringLiteral("xPF_PJ"), 1, 620, 150},
              {QStringLiteral("Correntista : "), QStringLiteral("CORRENTISTA"), 2, 0, 440},
              {QStringLiteral("CPF : "), QStringLiteral("CPF"), 2, 450, 170},
              {QStringLiteral("CNPJ : "), QStringLiteral("CNPJ"), 2, 620, 150},
              {QStringLiteral("Cliente : "), QStringLiteral("lookupCliente"), 3, 0, 440},
              {QStringLiteral("Vendedor : "), QStringLiteral("lookupVendedor"), 3, 450, 320},
              {QStringLiteral("Nominal à : "), QStringLiteral("NOMINAL_A"), 4, 0, 440},
              {QStringLiteral("Avalista/Terceiro : "), QStringLiteral("AVALISTA_TERCEIRO"), 4, 450, 320},
              {QStringLiteral("Nº Nota : "), QStringLiteral("NUM_NOTA"), 5, 0, 200},
              {QStringLiteral("Repassado : "), QStringLiteral("xCH_Repassado"), 5, 210, 130},
              {QStringLiteral("Devolvido : "), QStringLiteral("xCH_Devolvido"), 5, 350, 130},
              {QStringLiteral("Depositado : "), QStringLiteral("xDepositado"), 5, 490, 130},
              {QStringLiteral("Antecipado : "), QStringLiteral("xAntecipado"), 5, 630, 140}});
    ReportBand& obs = f.addBand(QStringLiteral("RLBandObs"), BandKind::Detail, 60);
    obs.addLabel(QStringLiteral("rlObs"), {0, 0, 120, 14}, QStringLiteral("Observações :"));
    obs.addDBMemo(QStringLiteral("rlMemoObs"), {0, 16, 770, 40}, QStringLiteral("OBS"));
    // The status lines and the returned-cheque block: a header band under the record.
    ReportBand& h = f.addBand(QStringLiteral("RLBandHeader"), BandKind::Summary, 70);
    h.addLabel(QStringLiteral("rlStatusRepasse"), {0, 0, 770, 14}, QString());
    h.addLabel(QStringLiteral("rlRepassadoPara"), {0, 16, 770, 14}, QString());
    h.addMemo(QStringLiteral("rlMemoRepasseMotivo"), {0, 32, 770, 14});
    h.addLabel(QStringLiteral("rlStatusDevolvido"), {0, 50, 770, 14}, QString());
    ReportBand& dev = f.addBand(QStringLiteral("RLSubDevolvido"), BandKind::SubDetail, 0);
    dev.dataSource = &dsDevolvido;
    ReportBand& dd = dev.addBand(QStringLiteral("RLBandDevolvido"), BandKind::Detail, 18);
    dd.addDBText(QStringLiteral("rlTotalPagoDev"), {0, 2, 180, 14}, QStringLiteral("TOTAL_PAGO"), m).caption =
        QStringLiteral("Total Pago : ");
    dd.addDBText(QStringLiteral("rlTotalJurosDev"), {190, 2, 180, 14}, QStringLiteral("TOTAL_JUROS"), m).caption =
        QStringLiteral("Total Juros : ");
    dd.addDBText(QStringLiteral("rlTotalMultaDev"), {380, 2, 180, 14}, QStringLiteral("TOTAL_MULTA"), m).caption =
        QStringLiteral("Total Multa : ");
    dd.addDBText(QStringLiteral("rlSaldoDev"), {570, 2, 200, 14}, QStringLiteral("xSaldo"), m).caption =
        QStringLiteral("Saldo a Pagar : ");
    ReportBand& pg = f.addBand(QStringLiteral("RLSubPagamentos"), BandKind::SubDetail, 0);
    pg.dataSource = &dsPagamentos;
    ReportBand& ph = pg.addBand(QStringLiteral("RLBandPagtoColunas"), BandKind::ColumnHeader, 16);
    const std::pair<const char*, qreal> colunas[] = {{"Parcela", 0}, {"Dt.Pagamento", 70}, {"Valor Pago", 170},
                                                     {"Valor Desc.", 270}, {"Valor Juros", 370}, {"Valor Multa", 470},
                                                     {"Tipo de Pagamento", 570}};
    int i = 0;
    for (const auto& [c, x] : colunas)
        ph.addLabel(QStringLiteral("rlPgCol%1").arg(i++), {x, 0, 100, 14}, QString::fromUtf8(c));
    ReportBand& pd = pg.addBand(QStringLiteral("RLBandPagtoDetalhe"), BandKind::Detail, 15);
    pd.addDBText(QStringLiteral("rlPgParcela"), {0, 0, 60, 14}, QStringLiteral("PARCELA_PG"));
    pd.addDBText(QStringLiteral("rlPgData"), {70, 0, 90, 14}, QStringLiteral("DT_PAGAMENTO"));
    pd.addDBText(QStringLiteral("rlPgValor"), {170, 0, 90, 14}, QStringLiteral("VALOR"), m);
    pd.addDBText(QStringLiteral("rlPgDesc"), {270, 0, 90, 14}, QStringLiteral("VALOR_DESCONTO"), m);
    pd.addDBText(QStringLiteral("rlPgJuros"), {370, 0, 90, 14}, QStringLiteral("VALOR_JUROS"), m);
    pd.addDBText(QStringLiteral("rlPgMulta"), {470, 0, 90, 14}, QStringLiteral("VALOR_MULTA"), m);
    pd.addDBText(QStringLiteral("rlPgTipo"), {570, 0, 200, 14}, QStringLiteral("lookupTipoPagamento"));
    MostraDevolvido(false);
}

void TfRelCheque_Externo_Lista::MostraDevolvido(bool mostrar)
{
    Report& f = RLReportFicha();
    f.band(QStringLiteral("RLSubDevolvido")).visible = mostrar;
    f.band(QStringLiteral("RLSubPagamentos")).visible = mostrar;
    f.band(QStringLiteral("RLBandHeader")).height = mostrar ? 90 : 70;
}
