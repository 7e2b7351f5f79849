/*
 * Holds the building blocks shared by the cheque reports and the form with the listings of
 * customers' cheques. The helpers in rel_cheques make the closing band, the filter and period
 * texts, and the amounts per term bracket, which they find by control name. The form's constructor
 * builds six landscape listings over dsRel and a record sheet over three data sources of its own.
 * The detailed listing also keeps running totals in totais: cleared when the print starts, added
 * to with each detail line and written out by the summary band. Suffixes tie the controls of a
 * layout to the code that fills them later.
 */
#include "reports/uRelCheque_Externo_Lista.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "reports/ParamRelComum.h"
#include "reports/RelChequesLayouts.h"

namespace rel_cheques {

using namespace rel_receber;

// Makes the closing band: the record count, the sum of xValor, the sums in outras on the caller's
// own coordinates, the term statistics from 24 down and, if media is set, the average term. The
// suffix goes only on the controls created here, so names in outras must already carry it. Callers
// rely on the resulting names, for instance rlTotalValor, to find a control again.
ReportBand& Resumo(Report& r, const QString& banda, const QString& sufixo, const QString& captionValor,
                   const std::vector<TSoma>& outras, bool media, qreal altura)
{
    ReportBand& s = r.addBand(banda, BandKind::Summary, altura);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade") + sufixo, {0, 4, 300, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros selecionados : ");
    q.setBold();
    // The value total takes 310 to 550 of the first row, so further sums on that row start at 560
    // or later, as the simple listing's do.
    std::vector<TSoma> somas{{QStringLiteral("rlTotalValor") + sufixo, captionValor, QStringLiteral("xValor"), 310, 4, 240}};
    somas.insert(somas.end(), outras.begin(), outras.end());
    Somas(s, somas);
    AdicionaEstatisticaPrazo(s, 0, 24, sufixo);
    // In layouts with a suffix the seventh bracket goes by rl180_210, so with "det" a name ending
    // in rl181210det is changed to end in rl180_210det. RotulosPrazo makes the same substitution;
    // if the two differ, EscrevePrazos looks for a control that is not there. Layouts without a
    // suffix keep rl181210.
    if (!sufixo.isEmpty())
        for (auto& c : s.controls)
            if (c->name.endsWith(QStringLiteral("rl181210") + sufixo)) c->name.replace(QStringLiteral("rl181210"), QStringLiteral("rl180_210"));
    // Averages PRAZO over the records and shows it without decimals. It shares the row at 24 with
    // the start of the term statistics.
    if (media) {
        ReportControl& m = s.addDBResult(QStringLiteral("rlMediaPrazo") + sufixo, {510, 24, 170, 14}, QStringLiteral("PRAZO"),
                                         ResultKind::Average, QStringLiteral("0"));
        m.caption = QStringLiteral("Média do prazo : ");
        m.setBold();
    }
    return s;
}

// Describes the filters in one line that opens with "( " and is closed by the parenthesis at the
// end of the date text. tipoData is the position in datas: 1 gives " -- por Data Emissão)", and a
// value outside 0 to 6, such as -1 or 7, falls back to the due date.
QString FiltroCheques(const QString& status, const QString& municipio, const QString& regiao, int tipoData)
{
    static const char* const datas[] = {" -- por Data Vencimento)", " -- por Data Emissão)",  " -- por Data Cadastramento)",
                                        " -- por Data Repassado)",  " -- por Data Devolvido)", " -- por Data Depositado)",
                                        " -- por Data Antecipado)"};
    return DescricaoFiltros(QStringLiteral("( "),
                            {{QStringLiteral("Filtro por Status = "), status},
                             {QStringLiteral(" -- Filtro por Municipio = "), municipio},
                             {QStringLiteral(" -- por Região = "), regiao}},
                            QStringLiteral(" ") + QString::fromUtf8(tipoData >= 0 && tipoData < 7 ? datas[tipoData] : datas[0]));
}

// Days and months are padded to two digits. An invalid QDate formats as an empty text, so with
// neither date set the line still reads "Período : à ".
QString PeriodoCheques(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("Período :") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

// Gives the control names of the term brackets in bracket order. Position 6 is replaced when there
// is a suffix, to match the renaming done in Resumo; the replacement goes by position, so a change
// in the order of TEstatisticaPrazo::Rotulos has to be carried over here.
QStringList RotulosPrazo(const QString& sufixo)
{
    QStringList l = TEstatisticaPrazo::Rotulos(sufixo);
    if (!sufixo.isEmpty()) l[6] = QStringLiteral("rl180_210") + sufixo;
    return l;
}

// Writes the sum of bracket i into the control with name i, so the names and prazos.soma must keep
// the same order. The suffix must be the one that was given to Resumo for this layout, which is
// not always the one on its bands: the detailed listing uses "det" for the summary and "Detalhada"
// elsewhere.
void EscrevePrazos(const TEstatisticaPrazo& prazos, Report& r, const QString& sufixo)
{
    const QStringList nomes = RotulosPrazo(sufixo);
    for (int i = 0; i < TEstatisticaPrazo::kFaixas; ++i) r.control(nomes[i]).caption = FormataPrazoValor(prazos.soma[size_t(i)]);
}

// Joins an amount and a count in one caption. The count is padded to three digits, so 7 shows as
// 007, while 1234 keeps its four.
QString TotalQuantidade(const Money& total, int quantidade)
{
    return QStringLiteral("R$ ") + FormatCurr(QStringLiteral("#,##0.00"), total) + QStringLiteral(" | ")
           + FormatFloat(QStringLiteral("000"), quantidade);
}

}  // namespace rel_cheques

namespace rch = rel_cheques;
using namespace rel_receber;

// Adds one cheque to the totals. The conditions are independent, so a cheque can count under
// several headings: one of 100 that was deposited and returned, is not settled and has a balance
// of 40 adds 100 to the deposited, 100 to the returned and 40 to the outstanding balance.
void TfRelCheque_Externo_Lista::TotaisDetalhada::Conta(const QString& depositado, const QString& antecipado, const QString& devolvido,
                                                       const QString& repassado, const QString& quitado, const Money& valor,
                                                       const Money& saldo)
{
    const QString sim = QStringLiteral("Sim");
    // The settled mark is compared as the letter S, trimmed so that a padded field still matches,
    // whereas the other four arrive as the word "Sim" and must match it exactly.
    const bool quitadoSim = quitado.trimmed() == QLatin1String("S");
    if (depositado == sim) { ++qtdDepositado; totalDepositado += valor; }
    if (antecipado == sim) { ++qtdAntecipado; totalAntecipado += valor; }
    if (devolvido == sim) { ++qtdDevolvido; totalDevolvido += valor; }
    if (repassado == sim) { ++qtdRepassado; totalRepassado += valor; }
    if (quitadoSim) { ++qtdDevQuitado; totalDevQuitado += valor; }
    // A returned cheque partly paid owes its balance, not its face value.
    if (devolvido == sim && !quitadoSim) saldoDevolvido += saldo;
}

// Builds the layouts once, when the form is created; printing later only fills them. Each listing
// follows the same path: listagem for the title and detail band, comColunas or Grupo for the
// columns, Resumo for the closing band. The texts that depend on the chosen filter are left to
// named controls.
TfRelCheque_Externo_Lista::TfRelCheque_Externo_Lista(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCheque_Externo_Lista"));
    const QString m = QStringLiteral("#,##0.00");
    // Read once, so DMClient2 must already exist; if it is null the listings are laid out all the
    // same, but dsRel has no dataset.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_Cheque_Externo : nullptr);
    // Columns common to the denser listings, kept here so that their widths agree. Where a layout
    // has fewer columns it spells out wider ones of its own.
    const TColuna cliente{QStringLiteral("Cliente"), QStringLiteral("CLIENTE_NOME"), 150};
    const TColuna correntista{QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 140};
    const TColuna banco{QStringLiteral("Banco"), QStringLiteral("BANCO_NOME"), 90};
    const TColuna numero{QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 56};
    const TColuna emissao{QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 62};
    const TColuna vencimento{QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 62};
    const TColuna valor{QStringLiteral("Valor"), QStringLiteral("xValor"), 74, true};
    const TColuna prazo{QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 36};
    // A layout over the listing: landscape, its title with the filter and period lines, the
    // captions above the lines.
    auto listagem = [this](Report& r, const QString& sistema, const QString& sufixo, const QString& titulo, const QString& filtro,
                           const QString& periodo) -> ReportBand& {
        r.setDataSource(&dsRel);
        Paisagem(*this, r, sistema);
        // The title band's name is built from the suffix and is relied on further down: the
        // salesperson and city layout fetches RLBandTituloVendedorCidade to add its legend. The
        // period control is listed before the filter one, the reverse of this helper's parameters.
        Titulo(*this, r, QStringLiteral("RLBandTitulo") + sufixo, QStringLiteral("rlTitulo") + sufixo, titulo, {periodo, QString(), filtro});
        // The detail band is created and returned before the captions exist, because comColunas
        // and Grupo both need it to place the fields.
        return r.addBand(QStringLiteral("RLBandDetalhe") + sufixo, BandKind::Detail, 15);
    };
    // For the listings without groups, whose captions stand in a column header of their own; the
    // grouped ones get theirs through Grupo instead.
    auto comColunas = [](Report& r, const QString& sufixo, ReportBand& det, const std::vector<TColuna>& cols) {
        ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas") + sufixo, BandKind::ColumnHeader, 18);
        cab.borders.bottom = true;
        Colunas(cab, 3, det, sufixo, cols);
    };

    // ---- simple listing
    {
        Report& r = RLReport();
        ReportBand& det = listagem(r, QStringLiteral("rlSistema"), QString(), QStringLiteral("Listagem simples de Cheques de Clientes"),
                                   QStringLiteral("rlMensagem"), QStringLiteral("rlPeriodoSimples"));
        comColunas(r, QString(), det,
                {{QStringLiteral("Cliente"), QStringLiteral("CLIENTE_NOME"), 190}, {QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 170},
                 {QStringLiteral("Banco"), QStringLiteral("BANCO_NOME"), 110}, numero, {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 66},
                 {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 66},
                 {QStringLiteral("Valor Original"), QStringLiteral("xValor"), 80, true},
                 {QStringLiteral("Valor Pago"), QStringLiteral("xTotal_Pago"), 80, true},
                 {QStringLiteral("Valor a Pagar"), QStringLiteral("xSaldoPagar"), 80, true}, {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40}});
        // The three sums share one row: 310 to 550 for the value, 560 to 780 for the amount paid
        // and 790 to 1030 for the amount still to pay.
        rch::Resumo(r, QStringLiteral("RLBandSumario"), QString(), QStringLiteral("Total Valor : "),
                    {{QStringLiteral("rlTotalPago"), QStringLiteral("Total Pago : "), QStringLiteral("xTotal_Pago"), 560, 4, 220},
                     {QStringLiteral("rlTotalAPagar"), QStringLiteral("Total a Pagar : "), QStringLiteral("xSaldoPagar"), 790, 4, 240}},
                    true, 110);
    }

    // ---- detailed listing, with the counts and totals of each status
    {
        Report& r = AddLayout(QStringLiteral("RLReportDetalhada"), QStringLiteral("rlSistema1"));
        // The summary's controls end in "det", although the bands of this layout end in
        // "Detalhada". Code that fills the term brackets here must pass "det".
        const QString sf = QStringLiteral("det");
        ReportBand& det = listagem(r, QStringLiteral("rlSistema1"), QStringLiteral("Detalhada"),
                                   QStringLiteral("Listagem detalhada de Cheques de Clientes"), QStringLiteral("rlMensagemDetalhada"),
                                   QStringLiteral("rlPeriodoDetalhe"));
        comColunas(r, QStringLiteral("Detalhada"), det,
                {cliente, correntista, banco, numero, emissao, vencimento, valor,
                 {QStringLiteral("Rep."), QStringLiteral("xRepassado"), 34}, {QStringLiteral("Devol."), QStringLiteral("xDevolvido"), 38},
                 {QStringLiteral("Depto."), QStringLiteral("xDepositado"), 38}, {QStringLiteral("Antec."), QStringLiteral("xAntecipado"), 38},
                 {QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR_NOME"), 130}, prazo});
        ReportBand& s = rch::Resumo(r, QStringLiteral("RLBandSumarioDetalhada"), sf, QStringLiteral("Total Valor : "), {}, true, 110);
        // captions and nomes run in parallel: entry i of one belongs to entry i of the other, so a
        // line added or moved in one must be changed in both, along with the count in the loop.
        const char* const captions[] = {"Total Depositado (Depto.):", "Total Antecipado(Antec.):", "Total Repassado (Rep.):",
                                        "Total Devolvido (Devol.):",  "Total Devolvido Quitado :",  "Total Devolvido Saldo :"};
        const char* const nomes[] = {"rlTotalDepositado", "rlTotalAntecipado", "rlTotalRepassado",
                                     "rlTotalDevolvido",  "rlTotalDevQuitado", "rlTotalDevolvidoSaldo"};
        // Each pair goes on a row of its own, 15 apart; the last, at 4 + 5 * 15 = 79, ends at 93
        // within the band's 110. Starting at 700 keeps them clear of the average term, which ends
        // at 680. The amounts are created empty and get their text when the summary prints.
        for (int i = 0; i < 6; ++i) {
            s.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(nomes[i]), {700, 4.0 + i * 15, 160, 14}, QString::fromUtf8(captions[i]))
                .setBold();
            s.addLabel(QString::fromLatin1(nomes[i]), {862, 4.0 + i * 15, 180, 14}, QString()).setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
        // The totals start afresh with every print of the layout.
        r.beforePrint = [this](bool&) { totais = TotaisDetalhada{}; };
        // Counts the dataset's current record as its line is about to print. With no dataset, or a
        // closed one, nothing is added, so the field lookups below are not reached.
        det.beforePrint = [this](bool&) {
            TClientDataSet* ds = dsRel.DataSet();
            if (!ds || !ds->Active()) return;
            auto texto = [ds](const char* f) { return ds->FieldByName(QString::fromLatin1(f)).AsString(); };
            // The arguments follow the parameter order of Conta, which differs from the order of
            // the rows in the summary. The flags are all strings, so the compiler would not notice
            // two of them exchanged.
            totais.Conta(texto("xDepositado"), texto("xAntecipado"), texto("xDevolvido"), texto("xRepassado"), texto("QUITADO"),
                         ds->FieldByName(QStringLiteral("VALOR")).AsMoney(), ds->FieldByName(QStringLiteral("xSaldoPagar")).AsMoney());
        };
        // The handler keeps this pointer and runs long after the constructor has returned, so the
        // layout must stay at the same address for as long as the handler is set.
        Report* rel = &r;
        // Fills the captions at the last moment, when the detail lines before the summary have
        // been counted. It works on the control names given in nomes above, so renaming one there
        // means renaming it here.
        s.beforePrint = [this, rel](bool&) {
            const TotaisDetalhada& t = totais;
            rel->control(QStringLiteral("rlTotalDepositado")).caption = rch::TotalQuantidade(t.totalDepositado, t.qtdDepositado);
            rel->control(QStringLiteral("rlTotalAntecipado")).caption = rch::TotalQuantidade(t.totalAntecipado, t.qtdAntecipado);
            rel->control(QStringLiteral("rlTotalDevolvido")).caption = rch::TotalQuantidade(t.totalDevolvido, t.qtdDevolvido);
            rel->control(QStringLiteral("rlTotalRepassado")).caption = rch::TotalQuantidade(t.totalRepassado, t.qtdRepassado);
            rel->control(QStringLiteral("rlTotalDevQuitado")).caption = rch::TotalQuantidade(t.totalDevQuitado, t.qtdDevQuitado);
            rel->control(QStringLiteral("rlTotalDevolvidoSaldo")).caption =
                rch::TotalQuantidade(t.saldoDevolvido, t.qtdDevolvido - t.qtdDevQuitado);
        };
    }

    // ---- grouped by salesperson (by code: two salespeople may share a name)
    {
        Report& r = AddLayout(QStringLiteral("RLReportAgrupadoVendedor"), QStringLiteral("rlSistema2"));
        ReportBand& det = listagem(r, QStringLiteral("rlSistema2"), QStringLiteral("Vendedor"),
                                   QStringLiteral("Listagem detalhada de Cheques de Clientes - Agrupado por Vendedor"),
                                   QStringLiteral("rlMensagemVendedor"), QStringLiteral("rlPeriodoAgrupadoVendedor"));
        // Takes the place of comColunas: the one call receives the group's field, the header with
        // the salesperson's code and name, and the columns with the detail band they belong to.
        Grupo(r, QStringLiteral("RLGroupVendedor"), QStringLiteral("ID_VENDEDOR"), QStringLiteral("RLBandVendedor"),
              {{QStringLiteral("Vendedor"), QStringLiteral("ID_VENDEDOR"), 0, 120}, {QString(), QStringLiteral("VENDEDOR_NOME"), 130, 400}}, det,
              QStringLiteral("Vendedor"),
              {cliente, correntista, banco, numero, emissao, vencimento, valor, {QStringLiteral("Repassado"), QStringLiteral("xRepassado"), 56},
               {QStringLiteral("Devolvido"), QStringLiteral("xDevolvido"), 56}, {QStringLiteral("Quitado"), QStringLiteral("xQuitado"), 50},
               {QStringLiteral("Cidade"), QStringLiteral("CLIENTE_CIDADE"), 120}, prazo});
        ReportBand& f = r.addBand(QStringLiteral("RLBandRodapeVendedor"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupVendedor"));
        f.borders.top = true;
        Somas(f, {{QStringLiteral("rlTotalGrupoVendedor"), QStringLiteral("Total Valor : "), QStringLiteral("xValor"), 420, 3, 240}});
        rch::Resumo(r, QStringLiteral("RLBandSumarioVendedor"), QStringLiteral("vend"), QStringLiteral("Total Valor : "), {}, true, 110);
    }

    // ---- grouped by holder
    {
        Report& r = AddLayout(QStringLiteral("RLReportAgrupadoCorrentista"), QStringLiteral("rlSistema3"));
        ReportBand& det = listagem(r, QStringLiteral("rlSistema3"), QStringLiteral("Correntista"),
                                   QStringLiteral("Listagem detalhada de Cheques de Clientes - Agrupado por Correntista"),
                                   QStringLiteral("rlMensagemCorrentista"), QStringLiteral("rlPeriodoAgrupadoCorrentista"));
        // Groups by the holder's name itself, there being no code for it here, so holders written
        // alike share one group and one total. The name stands in the group's header, which is why
        // it is not among the columns.
        Grupo(r, QStringLiteral("RLGroupCorrentista"), QStringLiteral("CORRENTISTA"), QStringLiteral("RLBandCorrentista"),
              {{QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 0, 500}}, det, QStringLiteral("Correntista"),
              {{QStringLiteral("Cliente"), QStringLiteral("CLIENTE_NOME"), 180}, {QStringLiteral("Banco"), QStringLiteral("BANCO_NOME"), 110}, numero,
               emissao, vencimento, valor, {QStringLiteral("Repassado"), QStringLiteral("xRepassado"), 60},
               {QStringLiteral("Devolvido"), QStringLiteral("xDevolvido"), 60}, {QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR_NOME"), 150},
               prazo});
        ReportBand& f = r.addBand(QStringLiteral("RLBandRodapeCorrentista"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupCorrentista"));
        f.borders.top = true;
        Somas(f, {{QStringLiteral("rlTotalGrupoCorrentista"), QStringLiteral("Total Valor : "), QStringLiteral("xValor"), 380, 3, 240}});
        rch::Resumo(r, QStringLiteral("RLBandSumarioCorrentista"), QStringLiteral("corr"), QStringLiteral("Total Valor : "), {}, true, 110);
    }

    // ---- the collection by salesperson and city
    {
        Report& r = AddLayout(QStringLiteral("RLReportAgrupadoVendedorCidade"), QStringLiteral("rlSistema4"));
        ReportBand& det = listagem(r, QStringLiteral("rlSistema4"), QStringLiteral("VendedorCidade"),
                                   QStringLiteral("Listagem detalhada de Cheques de Clientes - Agrupado por Vendedor e Cidade  \"Cobrança\""),
                                   QStringLiteral("rlMensagemVendedorCidade"), QStringLiteral("rlPeriodoAgrupadoVendedorCidade"));
        // listagem has already made this band; it is fetched by name to be extended.
        ReportBand& t = r.band(QStringLiteral("RLBandTituloVendedorCidade"));
        const char* const legenda[] = {"Repas. = Repassado", "Dev. = Devolvido", "Quit. = Quitado"};
        // The legends stand side by side at 0, 200 and 400, at the band's present bottom edge.
        // Their position is read from t.height, so the band may grow only after the loop; the 16
        // added then hold their height of 13.
        for (int i = 0; i < 3; ++i)
            t.addLabel(QStringLiteral("rlLegenda%1").arg(i + 1), {200.0 * i, t.height, 190, 13}, QString::fromLatin1(legenda[i]));
        t.height += 16;
        // The outer group, added before the city so that cities fall within a salesperson. It
        // passes no columns, since the captions and fields come with the inner group; giving them
        // here too would place them twice on the same detail band.
        Grupo(r, QStringLiteral("RLGroupVendedorCidade"), QStringLiteral("ID_VENDEDOR"), QStringLiteral("RLBandVendedorCidade"),
              {{QStringLiteral("Vendedor"), QStringLiteral("ID_VENDEDOR"), 0, 120}, {QString(), QStringLiteral("VENDEDOR_NOME"), 130, 400}}, det,
              QString(), {});
        Grupo(r, QStringLiteral("RLGroupCidade"), QStringLiteral("CLIENTE_CIDADE"), QStringLiteral("RLBandCidade"),
              {{QStringLiteral("Cidade"), QStringLiteral("CLIENTE_CIDADE"), 0, 400}}, det, QStringLiteral("VendedorCidade"),
              {cliente, correntista, banco, numero, emissao, vencimento, valor, {QStringLiteral("Repas."), QStringLiteral("xRepassado"), 40},
               {QStringLiteral("Dev."), QStringLiteral("xDevolvido"), 36}, {QStringLiteral("Quit."), QStringLiteral("xQuitado"), 36},
               {QStringLiteral("Saldo"), QStringLiteral("xSaldoPagar"), 74, true}, prazo});
        // Closes a city within one salesperson: a city served by two of them gets a separate total
        // under each. The balance has no caption and stands to the right of the value, 650 against
        // 400 to 640.
        ReportBand& fc = r.addBand(QStringLiteral("RLBandRodapeCidade"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupCidade"));
        fc.borders.top = true;
        Somas(fc, {{QStringLiteral("rlTotalCidade"), QStringLiteral("Total Valor Cidade : "), QStringLiteral("xValor"), 400, 3, 240},
                   {QStringLiteral("rlSaldoCidade"), QString(), QStringLiteral("xSaldoPagar"), 650, 3, 120}});
        ReportBand& fv = r.addBand(QStringLiteral("RLBandRodapeVendedorCidade"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupVendedorCidade"));
        fv.borders.top = true;
        Somas(fv, {{QStringLiteral("rlTotalVendedorCidade"), QStringLiteral("Total Valor Vendedor : "), QStringLiteral("xValor"), 400, 3, 240},
                   {QStringLiteral("rlSaldoVendedorCidade"), QString(), QStringLiteral("xSaldoPagar"), 650, 3, 120}});
        // The balance's name carries the suffix written out, because Resumo adds it only to its
        // own controls. At 560 it follows the value total, which ends at 550.
        rch::Resumo(r, QStringLiteral("RLBandSumarioVendedorCidade"), QStringLiteral("vendcidade"), QStringLiteral("Total Geral Valor : "),
                    {{QStringLiteral("rlSaldoGeralvendcidade"), QString(), QStringLiteral("xSaldoPagar"), 560, 4, 120}}, true, 110);
    }

    // ---- passed-on cheques
    {
        Report& r = AddLayout(QStringLiteral("RLReportRepassado"), QStringLiteral("rlSistema5"));
        ReportBand& det = listagem(r, QStringLiteral("rlSistema5"), QStringLiteral("Repassado"),
                                   QStringLiteral("Listagem detalhada de Cheques de Clientes Repassados"), QStringLiteral("rlMensagemRepassado"),
                                   QStringLiteral("rlPeriodoRepassado"));
        comColunas(r, QStringLiteral("Repassado"), det,
                {{QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 170}, {QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 60},
                 {QStringLiteral("Dt.Repasse"), QStringLiteral("DATA_REPASSE"), 70}, {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 66},
                 {QStringLiteral("Valor"), QStringLiteral("xValor"), 80, true}, {QStringLiteral("Repassado"), QStringLiteral("xRepassado"), 60},
                 {QStringLiteral("Devolvido"), QStringLiteral("xDevolvido"), 60}, {QStringLiteral("Informações"), QStringLiteral("MOTIVO"), 400},
                 {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40}});
        // The name is RLDB, the listing's suffix and the field, as comColunas made it just above,
        // so this lookup must come after that call and changes with the suffix.
        ReportControl& motivo = r.control(QStringLiteral("RLDBRepassadoMOTIVO"));
        motivo.wordWrap = true;
        rch::Resumo(r, QStringLiteral("RLBandSumarioRepassado"), QStringLiteral("rep"), QStringLiteral("Total Valor : "), {}, true, 110);
    }

    // ---- the record sheet
    Report& f = AddLayout(QStringLiteral("RLReportFicha"), QStringLiteral("rlSistema6"));
    // The sheet reads from DMClient, not from the listings' DMClient2: one source for the cheque,
    // one for its return and one for the payments. Each is left without a dataset if DMClient does
    // not exist yet.
    dsFicha.SetDataSet(DMClient ? DMClient->cdsCheque_Externo : nullptr);
    dsDevolvido.SetDataSet(DMClient ? DMClient->cdsCheque_Externo_Devolvido : nullptr);
    dsPagamentos.SetDataSet(DMClient ? DMClient->cdsCheque_Externo_Dev_Pagto : nullptr);
    f.setDataSource(&dsFicha);
    // A detail band rather than a title, so that the ID shown belongs to the record being printed.
    ReportBand& id = f.addBand(QStringLiteral("RLBandTituloFicha"), BandKind::Detail, 22);
    id.borders.bottom = true;
    ReportControl& titulo = id.addDBText(QStringLiteral("rlTituloFicha"), {0, 2, 500, 18}, QStringLiteral("ID"));
    titulo.caption = QStringLiteral("Informações do Cheque cadastrado ID : ");
    titulo.setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    // Each entry gives the caption, field, row, left edge and width, and for money a format. On
    // row 0, for example, the holder takes 0 to 440 and the customer 450 to 770; a field added to
    // a row must fit between its neighbours.
    AddFicha(f, QStringLiteral("RLBandFicha"),
             {{QStringLiteral("Correntista : "), QStringLiteral("CORRENTISTA"), 0, 0, 440},
              {QStringLiteral("Cliente : "), QStringLiteral("lookupCliente"), 0, 450, 320},
              {QStringLiteral("Nº Cheque : "), QStringLiteral("NUM_CHEQUE"), 1, 0, 180},
              {QStringLiteral("Emissão : "), QStringLiteral("EMISSAO"), 1, 190, 170},
              {QStringLiteral("Vencimento : "), QStringLiteral("VENCIMENTO"), 1, 370, 190},
              {QStringLiteral("Valor : "), QStringLiteral("xValor"), 1, 570, 200, m},
              {QStringLiteral("Banco : "), QStringLiteral("lookupBanco"), 2, 0, 280},
              {QStringLiteral("Agência : "), QStringLiteral("AGENCIA"), 2, 290, 150},
              {QStringLiteral("Conta : "), QStringLiteral("NUM_CONTA"), 2, 450, 170},
              {QStringLiteral("CPF : "), QStringLiteral("CPF"), 3, 0, 280},
              {QStringLiteral("CNPJ : "), QStringLiteral("CNPJ"), 3, 290, 330},
              {QStringLiteral("Nominal à : "), QStringLiteral("NOMINAL_A"), 4, 0, 440},
              {QStringLiteral("Avalista / Terceiro : "), QStringLiteral("AVALISTA_TERCEIRO"), 4, 450, 320}});
    // The status lines the registration form fills, then the remarks.
    // Clear of the sheet's bottom border above it.
    ReportBand& h = f.addBand(QStringLiteral("RLBandHeader"), BandKind::Detail, 84);
    // Width available on this layout's page; the status lines, remarks and payment columns below
    // are sized from it, so they follow a change of page or margins.
    const qreal largura = LarguraUtil(f);
    h.addLabel(QStringLiteral("rlInformacoes"), {0, 4, 200, 14}, QStringLiteral("Informações :")).setBold();
    // The four status rows are 16 apart, from 20 to 68, and the last ends at 82 of the band's 84.
    // They start empty and are reached by name, so both the names and the room for them have to be
    // kept.
    h.addLabel(QStringLiteral("rlStatusRepasse"), {0, 20, largura, 14}, QString());
    h.addLabel(QStringLiteral("rlRepassadoPara"), {0, 36, largura, 14}, QString());
    h.addMemo(QStringLiteral("rlMemoRepasseMotivo"), {0, 52, largura, 14});
    h.addLabel(QStringLiteral("rlStatusDevolvido"), {0, 68, largura, 14}, QString());
    ReportBand& obs = f.addBand(QStringLiteral("RLBandObs"), BandKind::Detail, 50);
    obs.addLabel(QStringLiteral("rlObs"), {0, 0, 120, 14}, QStringLiteral("Observações :")).setBold();
    ReportControl& memoObs = obs.addDBMemo(QStringLiteral("rlMemoObs"), {0, 16, largura, 30}, QStringLiteral("OBS"));
    // Lets remarks longer than the 30 reserved for them grow downwards.
    memoObs.autoStretch = true;
    // The returned cheque's totals and its payments.
    ReportBand& dev = f.addBand(QStringLiteral("RLSubDevolvido"), BandKind::SubDetail, 0);
    // The bands nested in this one take their fields from the return record instead of the cheque.
    // The sub-detail itself has no height, its content being in the nested bands.
    dev.dataSource = &dsDevolvido;
    ReportBand& dc = dev.addBand(QStringLiteral("RLBandDevolvidoTitulo"), BandKind::ColumnHeader, 16);
    dc.addLabel(QStringLiteral("rlInfoDevolvido"), {0, 0, 400, 14}, QStringLiteral("Informações do cheque devolvido :")).setBold();
    ReportBand& dd = dev.addBand(QStringLiteral("RLBandDevolvido"), BandKind::Detail, 18);
    // One entry per value, printed left to right in this order. dinheiro chooses the money format;
    // the two dates are passed without a format.
    const struct {
        const char* nome;
        const char* caption;
        const char* campo;
        bool dinheiro;
    } devolvido[] = {{"rlDtDevolvido", "Dt.Devolvido : ", "DATA_DEVOLUCAO", false}, {"rlTotalPagoDev", "Total Pago : ", "TOTAL_PAGO", true},
                     {"rlTotalJurosDev", "Total Juros : ", "TOTAL_JUROS", true},      {"rlTotalMultaDev", "Total Multa : ", "TOTAL_MULTA", true},
                     {"rlTotalDescDev", "Total Desc. : ", "TOTAL_DESCONTO", true},    {"rlDtQuitacao", "Dt.Quitação : ", "DATA_QUITACAO", false}};
    // Splits the width into six equal parts less a gap of 2: with 720 available, entry 2 starts at
    // 240 and is 118 wide. The 6 is the number of entries and must change along with the table.
    for (int i = 0; i < 6; ++i) {
        ReportControl& t = dd.addDBText(QString::fromLatin1(devolvido[i].nome), {largura / 6 * i, 2, largura / 6 - 2, 14},
                                        QString::fromLatin1(devolvido[i].campo), devolvido[i].dinheiro ? m : QString());
        t.caption = QString::fromUtf8(devolvido[i].caption);
        // Caption and value share a sixth of the page, so the text is reduced when it does not
        // fit.
        t.shrinkToFit = true;
    }
    // Attached to the sheet and not to the band of the return, so it has its own data source and
    // its own visibility.
    ReportBand& pg = f.addBand(QStringLiteral("RLSubPagamentos"), BandKind::SubDetail, 0);
    pg.dataSource = &dsPagamentos;
    ReportBand& ph = pg.addBand(QStringLiteral("RLBandPagtoColunas"), BandKind::ColumnHeader, 16);
    const struct {
        const char* caption;
        const char* campo;
        qreal x;
        bool dinheiro;
    } pagamentos[] = {{"Parcela", "PARCELA_PG", 0, false},       {"Dt.Pagto", "DT_PAGAMENTO", 60, false},
                      {"Valor Pago", "VALOR", 150, true},         {"Vl.Juros", "VALOR_JUROS", 250, true},
                      {"Vl.Multa", "VALOR_MULTA", 350, true},     {"Vl.Desc.", "VALOR_DESCONTO", 450, true},
                      {"Tipo de Pagamento", "lookupTipoPagamento", 550, false}};
    ReportBand& pd = pg.addBand(QStringLiteral("RLBandPagtoDetalhe"), BandKind::Detail, 15);
    int i = 0;
    for (const auto& k : pagamentos) {
        // The last column takes whatever width remains, 170 of 720 for instance. It is recognised
        // by its left edge, so moving it in the table means changing 550 here in both places.
        const qreal w = k.x == 550 ? largura - 550 : 94;
        // Captions are numbered rlPgCol0 to rlPgCol6 in table order, while the values are named
        // after their field, such as rlPgVALOR.
        ph.addLabel(QStringLiteral("rlPgCol%1").arg(i++), {k.x, 0, w, 14}, QString::fromUtf8(k.caption)).setBold();
        pd.addDBText(QStringLiteral("rlPg") + QString::fromLatin1(k.campo), {k.x, 0, w, 14}, QString::fromLatin1(k.campo),
                     k.dinheiro ? m : QString());
    }
    // The sheet starts without the sections on the return; they appear only after a call with
    // true.
    MostraDevolvido(false);
}

// Switches the return record and its payments together, found by the names given in the
// constructor. The setting stays on the layout between prints, so after a returned cheque the
// sections remain visible until they are turned off for the next one.
void TfRelCheque_Externo_Lista::MostraDevolvido(bool mostrar)
{
    Report& f = RLReportFicha();
    f.band(QStringLiteral("RLSubDevolvido")).visible = mostrar;
    f.band(QStringLiteral("RLSubPagamentos")).visible = mostrar;
}
