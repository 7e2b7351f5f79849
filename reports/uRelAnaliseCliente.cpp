/*
 * Prints a client analysis in a landscape and a portrait layout: payment types per client from the
 * dataset, followed by receivable and cheque figures worked out separately. Monta builds both
 * layouts from one description, telling their controls apart by a name suffix. While printing,
 * each client header triggers CalcularDados, which has TAnaliseCliente compute the figures and
 * writes them by name into the footer labels of both layouts. The last client and company handled
 * are remembered so that the queries are not repeated, and forgotten when a report starts.
 */
#include "reports/uRelAnaliseCliente.h"

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/Money.h"
#include "data/reports/uDMRelClient.h"

namespace rel_analise_cliente {


// Joins amount and count in one caption, the count padded to three digits: a quantity of 3 ends
// the text with " | 003".
QString SomaQuantidade(const Money& soma, double quantidade)
{
    return FormatCurr(QStringLiteral("R$ #,##0.00"), soma) + QStringLiteral(" | ") + FormatFloat(QStringLiteral("000"), quantidade);
}

// Whole days padded to two digits, so 7 days reads "07" and no days reads "00".
QString Media(double dias) { return FormatFloat(QStringLiteral("00"), dias); }

// A field the dataset lacks prints as zero instead of failing, so a misspelt name shows up only as
// a wrong figure.
QString Valor(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return FormatCurr(QStringLiteral("#,##0.00"), f ? f->AsMoney() : Money());
}

// Like Valor, but a field that is not found gives an empty text.
QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

// The labels both layouts carry (the portrait one's end in "2") and the memos, in pairs.
const char* const kRotulos[] = {"lblContaReceberVencido", "lblContaReceberVencer",   "lblContaReceberMediaPrazo",
                                "lblContaReceberMediaAtrazo", "lblChequeVencido",   "lblChequeVencer",
                                "lblChequeMediaPrazo",        "lblChequeVencerRepassado", "lblChequeVencerAntecipado",
                                "lblChequeDevolvido",         "lblChequeDevolvidoQuitado", "lblChequeDevolvidoSaldo"};

}  // namespace rel_analise_cliente

namespace rac = rel_analise_cliente;

// The position of a client with nothing to show: nine sums and three averages formatted as zeros,
// and no monthly lines. This differs from a default-constructed object, whose texts are blank.
TAnaliseCliente TAnaliseCliente::Nenhuma()
{
    TAnaliseCliente a;
    for (QString* soma : {&a.contaReceberVencido, &a.contaReceberVencer, &a.chequeVencido, &a.chequeVencer, &a.chequeVencerRepassado,
                          &a.chequeVencerAntecipado, &a.chequeDevolvido, &a.chequeDevolvidoQuitado, &a.chequeDevolvidoSaldo})
        *soma = rac::SomaQuantidade(Money(), 0);
    for (QString* media : {&a.contaReceberMediaPrazo, &a.contaReceberMediaAtrazo, &a.chequeMediaPrazo}) *media = rac::Media(0);
    return a;
}

// Works out all the figures as of hoje, which splits overdue from still to come. With 10 March as
// hoje, an instalment due on the 9th is overdue and one due on the 10th is still to come. If a
// data module is absent the result is returned with its texts blank.
TAnaliseCliente TAnaliseCliente::Calcula(int idCliente, int idEmpresa, const QDate& hoje)
{
    TAnaliseCliente a;
    TDMClient2* d2 = DMClient2;
    if (!DMClient || !d2) return a;
    // Each fragment opens with " and " and carries its own values, so fragments can be joined in
    // any order while placeholders and values stay matched.
    const SqlFragment empresaCliente(QStringLiteral(" and ID_EMPRESA = ? and ID_CLIENTE = ? "), {idEmpresa, idCliente});
    // What is still owed on a receivable, its other charges and collection fees included.
    const QString saldo = TDMClient2::SqlSaldoReceber();
    const SqlFragment emAberto(QStringLiteral(" and ") + saldo + QStringLiteral(" > 0 "));
    // A balance below zero counts as settled too, so together with emAberto every receivable with
    // a known balance falls on exactly one side.
    const SqlFragment quitado(QStringLiteral(" and ") + saldo + QStringLiteral(" <= 0 "));
    const SqlFragment vencido(QStringLiteral(" and DT_VENCIMENTO < ? "), {hoje});
    const SqlFragment aVencer(QStringLiteral(" and DT_VENCIMENTO >= ? "), {hoje});

    // No date limit is applied, so the monthly lines cover overdue and future months alike. If the
    // selection returns false, the memo stays empty.
    if (d2->SelecionarLancamento_A_ReceberResumoMes(empresaCliente + emAberto)) {
        TClientDataSet& m = *d2->cdsConta_a_Receber_ResumoMes;
        for (m.First(); !m.Eof(); m.Next())
            a.memoReceber << QStringLiteral(" Mês: ") + rac::Texto(m, "MES") + QStringLiteral(" Ano: ") + rac::Texto(m, "ANO")
                                 + QStringLiteral(" A Pagar: ") + rac::Valor(m, "SOMAVALORPAGAR") + QStringLiteral(" Pago: ")
                                 + rac::Valor(m, "SOMAVALORPAGO") + QStringLiteral(" Saldo: ") + rac::Valor(m, "SALDO");
    }
    // Output variables shared by the calls below. Each call overwrites them, so a figure must be
    // formatted before the next call is made.
    Money soma;
    double prazo = 0, atraso = 0, qtd = 0;
    // What is still owed, as the monthly lines show it: a partly paid instalment counts its balance.
    const QString receber = QStringLiteral("LANCAMENTO_A_RECEBER"), rotulo = QStringLiteral("Soma Valores - Contas a Receber.");
    // Only the quantity is used from this call. The amount comes from SomaSaldoLancamentos, which
    // must receive the same filter, or sum and count would describe different instalments.
    d2->PegaSomaLancamento_A_Receber(vencido + empresaCliente + emAberto, soma, prazo, atraso, qtd);
    a.contaReceberVencido = rac::SomaQuantidade(RelClient().SomaSaldoLancamentos(receber, vencido + empresaCliente + emAberto, rotulo), qtd);
    d2->PegaSomaLancamento_A_Receber(aVencer + empresaCliente + emAberto, soma, prazo, atraso, qtd);
    a.contaReceberVencer = rac::SomaQuantidade(RelClient().SomaSaldoLancamentos(receber, aVencer + empresaCliente + emAberto, rotulo), qtd);
    // prazo still holds the average of the open instalments to come; the next call replaces it.
    a.contaReceberMediaPrazo = rac::Media(prazo);
    d2->PegaSomaLancamento_A_Receber(aVencer + empresaCliente + quitado, soma, prazo, atraso, qtd);
    a.contaReceberMediaAtrazo = rac::Media(atraso);

    const SqlFragment chEmpresaCliente(QStringLiteral(" and ID_EMPRESA = ? and ID_CLIENTE = ? "), {idEmpresa, idCliente});
    // Cheques keep their due date in VENCIMENTO and receivables in DT_VENCIMENTO, hence a second
    // pair of date fragments with the same boundary at hoje.
    const SqlFragment chVencido(QStringLiteral(" and VENCIMENTO < ? "), {hoje});
    const SqlFragment chAVencer(QStringLiteral(" and VENCIMENTO >= ? "), {hoje});
    // Unlike the receivables memo, this one starts at hoje: cheques already past their date are
    // not listed by month.
    if (d2->SelecionarCheque_Externo_ResumoMes(chEmpresaCliente + chAVencer)) {
        TClientDataSet& m = *d2->cdsCheque_Externo_ResumoMes;
        for (m.First(); !m.Eof(); m.Next())
            a.memoCheques << QStringLiteral(" Mês: ") + rac::Texto(m, "MES") + QStringLiteral(" Ano: ") + rac::Texto(m, "ANO")
                                 + QStringLiteral(" Soma Cheque: ") + rac::Valor(m, "SOMAVALOR") + QStringLiteral(" Devolvido: ")
                                 + rac::Valor(m, "SOMACHDEVOLVIDO");
    }
    // Cheques still in hand: neither deposited, anticipated nor passed on.
    const SqlFragment emMaos(QStringLiteral(" and coalesce(CH_DEPOSITADO, 'N') <> 'S' and coalesce(CH_ANTECIPADO, 'N') <> 'S' "
                                            " and coalesce(CH_REPASSADO, 'N') <> 'S' "));
    const SqlFragment doCliente(QStringLiteral(" and ID_CLIENTE = ? "), {idCliente});
    double qtdCh = 0;
    // emMaos treats a null flag as 'N', so a cheque on which none of the three flags was ever set
    // still counts as in hand.
    DMClient->PegaSomaChequeExterno(doCliente + chVencido + emMaos, soma, prazo, qtdCh);
    a.chequeVencido = rac::SomaQuantidade(soma, qtdCh);
    DMClient->PegaSomaChequeExterno(doCliente + chAVencer + emMaos, soma, prazo, qtdCh);
    a.chequeVencer = rac::SomaQuantidade(soma, qtdCh);
    // Belongs to the cheques in hand still to come, so it is taken before the next call overwrites
    // prazo.
    a.chequeMediaPrazo = rac::Media(prazo);
    // A plain comparison is enough here, since a null flag never equals 'S'. A cheque marked both
    // passed on and anticipated is counted in this sum and in the next.
    DMClient->PegaSomaChequeExterno(doCliente + chAVencer + SqlFragment(QStringLiteral(" and CH_REPASSADO = 'S' ")), soma, prazo, qtdCh);
    a.chequeVencerRepassado = rac::SomaQuantidade(soma, qtdCh);
    DMClient->PegaSomaChequeExterno(doCliente + chAVencer + SqlFragment(QStringLiteral(" and CH_ANTECIPADO = 'S' ")), soma, prazo, qtdCh);
    a.chequeVencerAntecipado = rac::SomaQuantidade(soma, qtdCh);
    // Limited to cheques past their date, whereas the settled and open returns below have no date
    // limit. The three figures therefore need not add up.
    DMClient->PegaSomaChequeExterno(doCliente + chVencido + SqlFragment(QStringLiteral(" and CH_DEVOLVIDO = 'S' ")), soma, prazo, qtdCh);
    a.chequeDevolvido = rac::SomaQuantidade(soma, qtdCh);

    Money pago, multa, juros, desconto;
    // The columns are qualified because this query reads the cheque as ch and its return record as
    // chdev; the fragments depend on those two aliases.
    const SqlFragment devolvido(QStringLiteral(" and ch.ID_CLIENTE = ? and ch.CH_DEVOLVIDO = 'S' "), {idCliente});
    // The call also delivers amounts paid, fines, interest and discounts, which are not used for
    // this figure.
    DMClient->PegaSomaChequeExternoDevolvido(devolvido + SqlFragment(QStringLiteral(" and chdev.QUITADO = 'S' ")), soma, prazo, pago,
                                             multa, juros, desconto, qtdCh);
    a.chequeDevolvidoQuitado = rac::SomaQuantidade(soma, qtdCh);
    // The open returns at what the client still owes on them.
    Money devido;
    // A null QUITADO counts as open, so every return falls either here or in the settled sum. The
    // extra last argument receives the amount due, and that is printed in place of soma.
    DMClient->PegaSomaChequeExternoDevolvido(devolvido + SqlFragment(QStringLiteral(" and coalesce(chdev.QUITADO, 'N') <> 'S' ")), soma,
                                             prazo, pago, multa, juros, desconto, qtdCh, &devido);
    a.chequeDevolvidoSaldo = rac::SomaQuantidade(devido, qtdCh);
    return a;
}

namespace rel_analise_cliente {

// One layout of the analysis; `s` ends the names of the portrait layout's labels.
void Monta(TfFormBaseRelatorio& f, Report& r, const QString& s, bool retrato)
{
    // Depends on the page orientation, so the caller has to set it before building the layout.
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo") + s, QStringLiteral("rlTitulo") + s,
                                QStringLiteral("Relatório de  Analise de Clientes"));
    t.height = 42;
    t.addLabel(QStringLiteral("rlTexto") + s, {0, 24, w, 14}, QString()).alignment = Qt::AlignHCenter | Qt::AlignTop;
    // A block per client: its number in its company (two clients may share a name).
    ReportGroup& gc = r.addGroup(QStringLiteral("RLGroupCliente") + s, QStringLiteral("NOMECLI"));
    // Joins company and client number with a slash, so that company 1 with client 25 ("1/25")
    // cannot be mistaken for company 12 with client 5 ("12/5"). The group changes when the key
    // does, so a client's rows must be adjacent in the dataset. Without rows the key is an invalid
    // QVariant.
    gc.key = [&f] {
        TClientDataSet* ds = f.dsRel.DataSet();
        if (!ds || !ds->Active() || ds->IsEmpty()) return QVariant();
        return QVariant(ds->FieldByName(QStringLiteral("ID_EMPRESA")).AsString() + QLatin1Char('/')
                        + ds->FieldByName(QStringLiteral("ID")).AsString());
    };
    // Header and footer are attached to the group by this name, so it must equal the one passed to
    // addGroup.
    const QString grupo = QStringLiteral("RLGroupCliente") + s;

    // The constructor looks this band up by name to hook the calculation to it, so a rename has to
    // be made in both places.
    ReportBand& h = r.addBand(QStringLiteral("RLBandCliente") + s, BandKind::GroupHeader, 128, grupo);
    h.borders.top = true;
    h.addLabel(QStringLiteral("rlInfoCliente") + s, {0, 3, 300, 14}, QStringLiteral("Informações do Cliente")).setBold();
    struct Par { const char* caption; const char* field; qreal x, y, wc, wv; const char* mask; };
    // Start of the right-hand column. Widths on the left are taken from it: in portrait the client
    // name runs from 70 to 360, leaving 10 units before the second column at 370.
    const qreal c2 = retrato ? 370 : 560;
    const Par pares[] = {
        {"Cliente:", "NOMECLI", 0, 20, 70, c2 - 80, ""},
        {"Razão:", "RAZAO", c2, 20, 60, w - c2 - 64, ""},
        {"Endereço:", "ENDERECO", 0, 34, 70, c2 - 80, ""},
        {"Cidade:", "NOMEMUNIC", c2, 34, 60, 180, ""},
        {"CEP:", "CEP", 0, 48, 70, 90, ""},
        {"CPF:", "CPF", 170, 48, 40, 110, ""},
        {"CNPJ:", "CNPJ", c2, 48, 60, 130, ""},
        {"Telefone:", "FONE1", 0, 62, 70, 110, ""},
        {"Celular:", "CELULAR1", 170, 62, 50, 110, ""},
        {"Renda/Faturamento: ", "RENDA_FATURAMENTO", 0, 76, 110, 90, "#,##0.00"},
        {"Limite de Credito:", "LIMITE_CREDITO", c2, 76, 100, 90, "#,##0.00"},
    };
    // The value follows its caption directly at x + wc, and the field name plus suffix gives both
    // controls their names.
    for (const Par& p : pares) {
        const QString campo = QString::fromLatin1(p.field);
        h.addLabel(QStringLiteral("rlCap") + campo + s, {p.x, p.y, p.wc, 13}, QString::fromUtf8(p.caption));
        h.addDBText(QStringLiteral("RLDB") + campo + s, {p.x + p.wc, p.y, p.wv, 13}, campo, QString::fromLatin1(p.mask)).setBold();
    }
    h.addLabel(QStringLiteral("rlVendasFaturadas") + s, {0, 94, 300, 14}, QStringLiteral("Analise de Vendas Faturadas")).setBold();
    h.addLabel(QStringLiteral("rlColTipos") + s, {0, 112, 300, 13}, QStringLiteral("Tipos de Pagamentos")).setBold();
    h.addLabel(QStringLiteral("rlColPecas") + s, {310, 112, 80, 13}, QStringLiteral("Peças")).setBold().alignment =
        Qt::AlignRight | Qt::AlignTop;
    h.addLabel(QStringLiteral("rlColValor") + s, {400, 112, 100, 13}, QStringLiteral("Valor")).setBold().alignment =
        Qt::AlignRight | Qt::AlignTop;

    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe") + s, BandKind::Detail, 15);
    // The three values repeat the x and width of the column headings in the group header and of
    // the totals in the footer and summary, so a column has to be moved in all four bands.
    d.addDBText(QStringLiteral("RLDBDESCRICAO") + s, {0, 1, 300, 13}, QStringLiteral("DESCRICAO"));
    d.addDBText(QStringLiteral("RLDBITENS") + s, {310, 1, 80, 13}, QStringLiteral("xItens"), QStringLiteral("#,##0.00")).alignment =
        Qt::AlignRight | Qt::AlignTop;
    d.addDBText(QStringLiteral("RLDBVALORPAGTO") + s, {400, 1, 100, 13}, QStringLiteral("xSomaPagto"), QStringLiteral("#,##0.00"))
        .alignment = Qt::AlignRight | Qt::AlignTop;

    ReportBand& g = r.addBand(QStringLiteral("RLBandTotalCliente") + s, BandKind::GroupFooter, 230, grupo);
    g.borders.top = true;
    g.addLabel(QStringLiteral("rlTotalTipos") + s, {0, 3, 300, 13}, QStringLiteral("Total Tipos de Pagamentos:")).setBold();
    // In the group footer the sum covers one client's rows; the summary band repeats it for the
    // whole report.
    g.addDBResult(QStringLiteral("rlSomaItens") + s, {310, 3, 80, 13}, QStringLiteral("xItens"), ResultKind::Sum, QStringLiteral("#,##0.00"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    g.addDBResult(QStringLiteral("rlSomaPagto") + s, {400, 3, 100, 13}, QStringLiteral("xSomaPagto"), ResultKind::Sum,
                  QStringLiteral("#,##0.00"))
        .alignment = Qt::AlignRight | Qt::AlignTop;

    // Caption and figure pairs of the two summaries, one column each.
    auto figura = [&g, &s](const char* caption, const char* nome, qreal x, qreal y) {
        g.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(nome) + s, {x, y, 150, 13}, QString::fromUtf8(caption));
        // Created without text: CalcularDados finds the label by this name plus suffix and fills
        // it, so the name must also stand in kRotulos or the figure stays blank.
        g.addLabel(QString::fromLatin1(nome) + s, {x + 152, y, 170, 13}, QString()).setBold();
    };
    const qreal x2 = retrato ? 360 : 540;
    g.addLabel(QStringLiteral("rlResumoVencimentos") + s, {0, 22, 300, 14}, QStringLiteral("Resumo de Vencimentos")).setBold();
    figura("Total Vencido:", "lblContaReceberVencido", 0, 38);
    figura("Total a Vencer:", "lblContaReceberVencer", 0, 52);
    figura("Média de atrazo:", "lblContaReceberMediaAtrazo", 0, 66);
    figura("Média de Prazo à Vencer :", "lblContaReceberMediaPrazo", 0, 80);
    g.addLabel(QStringLiteral("rlAnaliseCheques") + s, {x2, 22, 300, 14}, QStringLiteral("Analise de Cheques Pré")).setBold();
    qreal y = 38;
    // Adds a cheque line unless the portrait layout leaves it out. y advances only for lines
    // really added, so portrait shows five lines without gaps, the last at 94, and landscape
    // eight, the last at 136.
    auto cheque = [&](const char* caption, const char* nome, bool noRetrato) {
        if (retrato && !noRetrato) return;
        figura(caption, nome, x2, y);
        y += 14;
    };
    cheque("Total Vencido:", "lblChequeVencido", true);
    cheque("Total a Vencer:", "lblChequeVencer", true);
    cheque("Total à Vencer Repassado:", "lblChequeVencerRepassado", false);
    cheque("Total à Vencer Antecipado:", "lblChequeVencerAntecipado", false);
    cheque("Total Devolvido :", "lblChequeDevolvido", true);
    cheque("Total Quitado :", "lblChequeDevolvidoQuitado", true);
    cheque("Total Devolvido Saldo :", "lblChequeDevolvidoSaldo", true);
    cheque("Média de Prazo à Vencer :", "lblChequeMediaPrazo", false);

    // Room for nine lines is reserved in both layouts, which puts the monthly part at 164 however
    // many cheque lines were added; a tenth line would run into it.
    const qreal ym = 38 + 9 * 14;
    g.addLabel(QStringLiteral("rlVencimentosMes") + s, {0, ym, 320, 14}, QStringLiteral("Vencimentos Agrupados por mês (Somente Saldo)"))
        .setBold();
    // Stretches with one line per month, and ends 10 units before the cheque memo so the two can
    // grow side by side.
    g.addMemo(QStringLiteral("RLMemoTipoPagamento") + s, {0, ym + 16, x2 - 10, 13}).autoStretch = true;
    g.addLabel(QStringLiteral("rlChequesMes") + s, {x2, ym, 320, 14}, QStringLiteral("Cheques Agrupado Mês - ( Apenas Saldo Vencer )"))
        .setBold();
    // These two names do not follow the suffix rule, so CalcularDados makes the same choice
    // between them when it fills the memo.
    g.addMemo(retrato ? QStringLiteral("RLMemo3") : QStringLiteral("RLMemo1"), {x2, ym + 16, w - x2, 13}).autoStretch = true;

    ReportBand& sm = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, 22);
    sm.borders.top = true;
    sm.addLabel(QStringLiteral("rlTotalGeral") + s, {0, 4, 300, 13}, QStringLiteral("Total Geral:")).setBold();
    sm.addDBResult(QStringLiteral("rlTotalItens") + s, {310, 4, 80, 13}, QStringLiteral("xItens"), ResultKind::Sum, QStringLiteral("#,##0.00"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    sm.addDBResult(QStringLiteral("rlTotalPagto") + s, {400, 4, 100, 13}, QStringLiteral("xSomaPagto"), ResultKind::Sum,
                   QStringLiteral("#,##0.00"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
}

}  // namespace rel_analise_cliente

// The landscape layout is the form's own report and has no suffix, while the portrait one is added
// and uses "2". Monta takes its widths from the page, hence setLandscape before it.
TfRelAnaliseCliente::TfRelAnaliseCliente(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelAnaliseCliente"));
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsCupomAnaliseCliente : nullptr);
    Report& h = RLReport();
    h.setLandscape();
    rac::Monta(*this, h, QString(), false);
    Report& v = AddLayout(QStringLiteral("RLReport1"), QStringLiteral("rlSistema5"));
    v.setDataSource(&dsRel);
    rac::Monta(*this, v, QStringLiteral("2"), true);
    // The client's figures are ready before its block: worked out as its first row prints.
    for (Report* r : {&h, &v}) {
        const QString s = r == &h ? QString() : QStringLiteral("2");
        // The figures stand in the group footer, so filling them as the header is about to print
        // is early enough. The handler ignores its argument and never suppresses the band.
        r->band(QStringLiteral("RLBandCliente") + s).beforePrint = [this](bool&) { CalcularDados(); };
        // Forgets the last client at the start of a report, so a second preview computes again
        // instead of keeping figures from an earlier state of the data.
        r->beforePrint = [this](bool&) { ultimoCliente_ = ultimaEmpresa_ = -1; };
    }
}

// Fills the labels for the client on the current row. With no open dataset, no rows or no data
// module it returns and leaves the labels as they were.
void TfRelAnaliseCliente::CalcularDados()
{
    TClientDataSet* ds = dsRel.DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty() || !DMClient) return;
    const int cliente = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int empresaCliente = ds->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    // A header can be printed more than once for the same client, and this avoids repeating the
    // queries. Both numbers are compared because a client number is unique only within its
    // company.
    if (cliente == ultimoCliente_ && empresaCliente == ultimaEmpresa_) return;
    ultimoCliente_ = cliente;
    ultimaEmpresa_ = empresaCliente;
    // The position in the current company's books: a client of another company has none
    // there (the same number here is another client).
    const TAnaliseCliente a = empresaCliente == DMClient->idEmpresa_DM
                                  ? TAnaliseCliente::Calcula(cliente, DMClient->idEmpresa_DM, Clock::Today())
                                  : TAnaliseCliente::Nenhuma();
    // Paired with kRotulos by position: index 6 is the average term of cheques in both lists. An
    // entry added or moved in one must be added or moved in the other, or figures land under the
    // wrong captions.
    const QString valores[] = {a.contaReceberVencido, a.contaReceberVencer,    a.contaReceberMediaPrazo, a.contaReceberMediaAtrazo,
                               a.chequeVencido,       a.chequeVencer,          a.chequeMediaPrazo,       a.chequeVencerRepassado,
                               a.chequeVencerAntecipado, a.chequeDevolvido,    a.chequeDevolvidoQuitado, a.chequeDevolvidoSaldo};
    // Both layouts are filled whichever is printing, so the remembered client holds for either.
    for (Report* r : {&RLReport(), &RLReport1()}) {
        const QString s = r == &RLReport() ? QString() : QStringLiteral("2");
        // Portrait has no labels for passed-on cheques, anticipated cheques or the cheque average,
        // so a name that is not found is skipped.
        for (size_t i = 0; i < std::size(rac::kRotulos); ++i)
            if (ReportControl* c = r->findControl(QString::fromLatin1(rac::kRotulos[i]) + s)) c->caption = valores[i];
        // Assigned even when there are no monthly lines, which clears those of the previous
        // client.
        r->control(QStringLiteral("RLMemoTipoPagamento") + s).lines = a.memoReceber;
        r->control(r == &RLReport() ? QStringLiteral("RLMemo1") : QStringLiteral("RLMemo3")).lines = a.memoCheques;
    }
}
