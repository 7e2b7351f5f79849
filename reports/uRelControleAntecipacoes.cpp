/*
 * Builds four landscape listings in code and binds each to a client dataset at construction. The
 * constructors share one path: set dsRel, add the title, the columns and the summary band, and
 * leave some labels empty. Sums and counts come from result controls over the dataset's rows,
 * while the term band figures arrive ready-made through the two Preenche methods, which must run
 * before printing or those labels stay blank. Labels are found again by name, so the name lists
 * given to FaixasRel and those inside Preenche have to stay identical.
 */
#include "reports/uRelControleAntecipacoes.h"

#include "data/uDMClient.h"
#include "platform/Formats.h"

// The index ties everything together: entry i is the caption beside the label named by entry i of
// a name list, and beside faixas[i] of Preenche, so reordering one array alone would put sums
// under the wrong term. The extern declaration in the included header gives this const array
// external linkage; without it, it would be private to this unit.
const std::array<const char*, 8> kRotulosFaixasPrazo = {
    "Até 30 dias :", "de 31 à 60 dias :", "de 61 à 90 dias :", "de 91 à 120 dias :",
    "de 121 à 150 dias :", "de 151 à 180 dias :", "de 181 à 210 dias :", "Acima de 211 dias :"};

namespace urelcontroleantecipacoes {

// Two decimals with thousands separators, shared by the money columns, the money sums and the
// monthly rate columns.
const QString kMascaraRel = QStringLiteral("#,##0.00");

// The band-sum labels of a summary, two columns of four.
void FaixasRel(ReportBand& s, const std::array<const char*, 8>& nomes, qreal topo)
{
    // The heading's name is built from the first band name, so "rl30" gives "rlEstatisticarl30"
    // and "rl30ant" gives "rlEstatisticarl30ant". The cheque listing looks its heading up by that
    // composed name.
    s.addLabel(QStringLiteral("rlEstatistica") + QString::fromLatin1(nomes[0]), {0, topo, 300, 14},
               QStringLiteral("Estatística de Prazo de Venda :"));
    // Fills the left column downwards first, then the right one. With topo = 20, i = 5 gives x =
    // 300 and y = 20 + 16 + 15 = 51; the last row starts at 81 and ends at 95, which still fits
    // the 100-high summary bands.
    for (int i = 0; i < 8; ++i) {
        const qreal x = (i / 4) * 300;
        const qreal y = topo + 16 + (i % 4) * 15;
        // The caption gets its own "rlRot" prefix so that the bare name stays free for the value
        // label, which is the one Preenche looks up.
        s.addLabel(QStringLiteral("rlRot") + QString::fromLatin1(nomes[i]), {x, y, 130, 14},
                   QString::fromUtf8(kRotulosFaixasPrazo[i]));
        // Created empty; the report does not compute this figure, the caller supplies it as
        // finished text.
        s.addLabel(QString::fromLatin1(nomes[i]), {x + 135, y, 120, 14}, QString());
    }
}

// The summary of an operations list: "Quantidade de Operações : ", "Total : " with the sums of
// `quantidade` and of the gross and net values, and rlDesagio = 100 - net / gross x 100 as
// "0.00 %", or "0..." when there is no gross value to divide by.
void ResumoOperacoes(Report& r, const QString& quantidade)
{
    // The band is 40 high for a single row of five controls, all at y = 4.
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    // Counts rows, while rlQuantidade adds up the field named by the parameter. Three operations
    // of 5, 2 and 3 cheques print 3 operations and a total of 10.
    s.addDBResult(QStringLiteral("rlOperacoes"), {0, 4, 230, 14}, QString(), ResultKind::Count).caption =
        QStringLiteral("Quantidade de Operações : ");
    s.addDBResult(QStringLiteral("rlQuantidade"), {240, 4, 150, 14}, quantidade, ResultKind::Sum, QStringLiteral("0")).caption =
        QStringLiteral("Total : ");
    ReportControl& bruto =
        s.addDBResult(QStringLiteral("rlBruto"), {400, 4, 150, 14}, QStringLiteral("xValorBruto_Ant"), ResultKind::Sum, kMascaraRel);
    ReportControl& liquido =
        s.addDBResult(QStringLiteral("rlLiquido"), {560, 4, 150, 14}, QStringLiteral("xValorLiquido_Ant"), ResultKind::Sum, kMascaraRel);
    ReportControl& desagio = s.addLabel(QStringLiteral("rlDesagio"), {720, 4, 150, 14}, QString());
    for (ReportControl* c : {&bruto, &liquido, &desagio}) c->alignment = Qt::AlignRight | Qt::AlignTop;
    // The handler runs long after this function has returned, so it captures copies of these
    // pointers and not the local references. The controls must therefore stay alive at the same
    // address for as long as the band can print.
    ReportControl* b = &bruto;
    ReportControl* l = &liquido;
    ReportControl* d = &desagio;
    // The rate is worked out just before the band prints, when the two sums are available; at
    // construction there is nothing to read yet.
    s.beforePrint = [b, l, d](bool&) {
        // Zero is tested before the division below. This also covers rows whose gross values
        // cancel out to exactly zero.
        const double somaBruto = b->resultDouble();
        if (somaBruto == 0) {
            d->caption = QStringLiteral("0...");
            return;
        }
        // The rate comes from the totals and is not the mean of the rows' percentages. Operations
        // of 1000 gross, 900 net and 100 gross, 99 net give 100 - 999 / 1100 x 100 = 9.18, whereas
        // averaging 10 and 1 would give 5.5. A net total above the gross one gives a negative
        // rate.
        d->caption = FormatFloat(QStringLiteral("0.00 %"), 100.0 - l->resultDouble() / somaBruto * 100.0);
    };
}

}  // namespace urelcontroleantecipacoes

namespace ura = urelcontroleantecipacoes;

// Builds two layouts over the same dataset: the main one for deposited cheques and
// RLReportAntecipado for anticipated ones. Control names in the second carry an Ant, ant or
// Antecipado ending, or the 1 of rlSistema1, to tell them from the first.
TfRelCheque_Externo_Deposito_Antecipado::TfRelCheque_Externo_Deposito_Antecipado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCheque_Externo_Deposito_Antecipado"));
    // The data module is looked at once, here. Without it the layout is still built in full, but
    // dsRel has no dataset.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_Cheque_Externo : nullptr);
    // These five columns appear in both layouts, so a change to a caption, field or width here
    // alters both prints.
    const TColunaRel correntista{QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 170};
    const TColunaRel banco{QStringLiteral("Banco"), QStringLiteral("BANCO_NOME"), 100};
    const TColunaRel numero{QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 60};
    const TColunaRel vencimento{QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 65};
    const TColunaRel valor{QStringLiteral("Valor"), QStringLiteral("xValor"), 75, ura::kMascaraRel, Qt::AlignRight};
    // The average term beside the band sums.
    auto media = [](ReportBand& s, const QString& nome) {
        // Placed at x = 620, to the right of the two band columns, whose value labels end at 300 +
        // 135 + 120 = 555. The average is taken by the report itself over the PRAZO field and
        // shown without decimals.
        ReportControl& m = s.addDBResult(nome, {620, 20, 200, 14}, QStringLiteral("PRAZO"), ResultKind::Average, QStringLiteral("0"));
        m.caption = QStringLiteral("Média do prazo : ");
        m.setBold();
    };
    Report& r = RLReport();
    r.setLandscape();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relação de Cheques Depositados"));
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlMensagemDetalhada"), {0, 18, 600, 14}, QString());
    AddColunas(r, QString(),
               {correntista, banco, numero, {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 65}, vencimento, valor,
                {QStringLiteral("Data Depósito"), QStringLiteral("DATA_DEPOSITO"), 75},
                {QStringLiteral("Conta Depósito"), QStringLiteral("DEP_NUM_CONTA"), 90},
                {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40, QString(), Qt::AlignRight}});
    // Must be 100 high to hold the totals line at the top and the four band rows below it.
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 100);
    s.borders.top = true;
    s.addDBResult(QStringLiteral("rlTotal"), {0, 2, 260, 14}, QStringLiteral("xValor"), ResultKind::Sum, ura::kMascaraRel).caption =
        QStringLiteral("Total Valor : ");
    s.addDBResult(QStringLiteral("rlQuantidade"), {300, 2, 300, 14}, QString(), ResultKind::Count).caption =
        QStringLiteral("Quantidade de registros selecionados : ");
    ura::FaixasRel(s, {"rl30", "rl30_60", "rl60_90", "rl90_120", "rl120_150", "rl150_180", "rl181210", "rl211"}, 20);
    // Replaces the heading FaixasRel has just written, so this has to come after that call. It
    // depends on "rl30" being the first name in the list. The anticipated layout keeps the default
    // heading.
    r.control(QStringLiteral("rlEstatisticarl30")).caption = QStringLiteral("Estatística de Prazo :");
    media(s, QStringLiteral("rlMediaPrazo"));

    // The anticipated cheques; the footer also prints the page count.
    Report& a = AddLayout(QStringLiteral("RLReportAntecipado"), QStringLiteral("rlSistema1"), true);
    a.setLandscape();
    // The added layout is given the shared source explicitly, so the dataset bound above feeds it
    // too.
    a.setDataSource(&dsRel);
    AddTitulo(a, QStringLiteral("RLBandTituloAnt"), QStringLiteral("rlTituloAnt"), QStringLiteral("Relação de Cheques Antecipados"));
    a.band(QStringLiteral("RLBandTituloAnt")).addLabel(QStringLiteral("rlMensagemDetalhadaAntecipado"), {0, 18, 600, 14}, QString());
    AddColunas(a, QStringLiteral("Ant"),
               {correntista, banco, numero, vencimento, valor, {QStringLiteral("Dt.Antecipado"), QStringLiteral("DATA_ANTECIPADO"), 70},
                {QStringLiteral("Conta Antecipação"), QStringLiteral("ANT_NUM_CONTA"), 90},
                {QStringLiteral("Taxa a.m."), QStringLiteral("ANT_TAXA_JUROS"), 50, ura::kMascaraRel, Qt::AlignRight},
                {QStringLiteral("Vl. Juros"), QStringLiteral("xAnt_Valor_Juros"), 65, ura::kMascaraRel, Qt::AlignRight},
                {QStringLiteral("Vl. Liquido"), QStringLiteral("xValorLiquidoAntecipacao"), 70, ura::kMascaraRel, Qt::AlignRight},
                {QStringLiteral("Prazo"), QStringLiteral("xPrazo_Ant"), 45, QString(), Qt::AlignRight}});
    // Only the total carries a caption; the interest and net sums follow on the same line without
    // one.
    ReportBand& sa = a.addBand(QStringLiteral("RLBandSumarioAnt"), BandKind::Summary, 100);
    sa.borders.top = true;
    sa.addDBResult(QStringLiteral("rlTotalAnt"), {0, 2, 260, 14}, QStringLiteral("xValor"), ResultKind::Sum, ura::kMascaraRel).caption =
        QStringLiteral("Total      : ");
    sa.addDBResult(QStringLiteral("rlJurosAnt"), {270, 2, 150, 14}, QStringLiteral("xAnt_Valor_Juros"), ResultKind::Sum,
                   ura::kMascaraRel);
    sa.addDBResult(QStringLiteral("rlLiquidoAnt"), {430, 2, 150, 14}, QStringLiteral("xValorLiquidoAntecipacao"), ResultKind::Sum,
                   ura::kMascaraRel);
    // The spelling differs from the main layout beyond the suffix: "rl181210" there,
    // "rl180_210ant" here. Preenche repeats both spellings, so a name cannot be derived by just
    // adding "ant".
    ura::FaixasRel(sa, {"rl30ant", "rl30_60ant", "rl60_90ant", "rl90_120ant", "rl120_150ant", "rl150_180ant", "rl180_210ant",
                        "rl211ant"}, 20);
    media(sa, QStringLiteral("rlMediaPrazoAnt"));
}

// Fills one layout per call, the one chosen by antecipado; the other keeps what it had. The texts
// are printed as received, with no formatting or totalling here. For example, faixas[1] with
// antecipado true goes to "rl30_60ant", beside "de 31 à 60 dias :".
void TfRelCheque_Externo_Deposito_Antecipado::Preenche(bool antecipado, const QString& mensagem,
                                                       const std::array<QString, 8>& faixas)
{
    static const std::array<const char*, 8> dep = {"rl30", "rl30_60", "rl60_90", "rl90_120", "rl120_150", "rl150_180",
                                                   "rl181210", "rl211"};
    static const std::array<const char*, 8> ant = {"rl30ant", "rl30_60ant", "rl60_90ant", "rl90_120ant", "rl120_150ant",
                                                   "rl150_180ant", "rl180_210ant", "rl211ant"};
    // The same flag picks the layout, the message label and the name list. They must go together,
    // because each layout holds only its own names.
    Report& r = antecipado ? RLReportAntecipado() : RLReport();
    r.control(antecipado ? QStringLiteral("rlMensagemDetalhadaAntecipado") : QStringLiteral("rlMensagemDetalhada")).caption = mensagem;
    for (int i = 0; i < 8; ++i) r.control(QString::fromLatin1(antecipado ? ant[i] : dep[i])).caption = faixas[i];
}

// One row per operation, with the summary supplied by ResumoOperacoes. The class adds no method of
// its own for filling in the period line.
TfRelControleCheques::TfRelControleCheques(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelControleCheques"));
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsControle_Cheque_Externo : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
              QStringLiteral("Listagem de Operações sobre os Cheques de Clientes."));
    // Left empty for whoever opens the report to fill in by name.
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlPeriodo"), {0, 18, 700, 14}, QString());
    AddColunas(r, QString(), {{QStringLiteral("Data Operação"), QStringLiteral("DATAOPERACAO"), 75},
                              {QStringLiteral("Tipo Operação"), QStringLiteral("TIPOOPERACAO"), 80},
                              {QStringLiteral("Banco"), QStringLiteral("NOMEBANCO"), 130},
                              {QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 60},
                              {QStringLiteral("Conta"), QStringLiteral("NUM_CONTA"), 80},
                              {QStringLiteral("Qtd. Cheques"), QStringLiteral("xQuantidadeCheque"), 60, QString(), Qt::AlignRight},
                              {QStringLiteral("Valor Bruto"), QStringLiteral("xValorBruto_Ant"), 85, ura::kMascaraRel, Qt::AlignRight},
                              {QStringLiteral("Valor Liquido"), QStringLiteral("xValorLiquido_Ant"), 85, ura::kMascaraRel,
                               Qt::AlignRight},
                              {QStringLiteral("% Deságio"), QStringLiteral("xDesagio"), 60, QStringLiteral("0.00"), Qt::AlignRight}});
    // The field named here must match the quantity column above, so that the printed total adds up
    // what the rows show.
    ura::ResumoOperacoes(r, QStringLiteral("xQuantidadeCheque"));
}

// Same structure as the cheque operations list, including control names such as rlPeriodo and
// rlDesagio, but over the bank title dataset and with titles as the quantity.
TfRelControleTitulosBancarios::TfRelControleTitulosBancarios(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelControleTitulosBancarios"));
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsControle_Titulo_Bancario : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
              QStringLiteral("Listagem de Operações sobre os Antecipações de Recebiveis (Titulos Bancários)."));
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlPeriodo"), {0, 18, 700, 14}, QString());
    AddColunas(r, QString(), {{QStringLiteral("Data Operação"), QStringLiteral("DATAOPERACAO"), 75},
                              {QStringLiteral("Tipo Operação"), QStringLiteral("TIPOOPERACAO"), 100},
                              {QStringLiteral("Banco"), QStringLiteral("NOMEBANCO"), 130},
                              {QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 60},
                              {QStringLiteral("Conta"), QStringLiteral("NUM_CONTA"), 80},
                              {QStringLiteral("Qtd.Titulos"), QStringLiteral("xQuantidadeTitulos"), 60, QString(), Qt::AlignRight},
                              {QStringLiteral("Valor Bruto"), QStringLiteral("xValorBruto_Ant"), 85, ura::kMascaraRel, Qt::AlignRight},
                              {QStringLiteral("Valor Liquido"), QStringLiteral("xValorLiquido_Ant"), 85, ura::kMascaraRel,
                               Qt::AlignRight},
                              {QStringLiteral("% Deságio"), QStringLiteral("xDesagio"), 60, QStringLiteral("0.00"), Qt::AlignRight}});
    // Titles are summed instead of cheques; the gross, net and rate parts need the same
    // xValorBruto_Ant and xValorLiquido_Ant fields as in the cheque list.
    ura::ResumoOperacoes(r, QStringLiteral("xQuantidadeTitulos"));
}

// A single layout, so the band names need no suffix. The columns show two terms, PRAZO and
// PRAZO_ANTECIPACAO, side by side.
TfRelTitulos_Bancario_Antecipado::TfRelTitulos_Bancario_Antecipado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelTitulos_Bancario_Antecipado"));
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_Titulo_Bancario : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relação de Titulos Antecipados"));
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlMensagemDetalhada"), {0, 18, 600, 14}, QString());
    AddColunas(r, QString(), {{QStringLiteral("Nome do Cliente"), QStringLiteral("NOME"), 150},
                              {QStringLiteral("Nosso Numero"), QStringLiteral("NOSSO_NUMERO"), 60},
                              {QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 70},
                              {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 65},
                              {QStringLiteral("Valor"), QStringLiteral("xValor_Titulo"), 70, ura::kMascaraRel, Qt::AlignRight},
                              {QStringLiteral("Dt.Antecipado"), QStringLiteral("DATA_ANTECIPADO"), 65},
                              {QStringLiteral("Conta Antecipação"), QStringLiteral("NUM_CONTA"), 70},
                              {QStringLiteral("Taxa a.m."), QStringLiteral("TAXA_JUROS"), 45, ura::kMascaraRel, Qt::AlignRight},
                              {QStringLiteral("Vl. Juros"), QStringLiteral("xValor_Juros"), 60, ura::kMascaraRel, Qt::AlignRight},
                              {QStringLiteral("Vl. Liquido"), QStringLiteral("xValorLiquidoAntecipacao"), 70, ura::kMascaraRel,
                               Qt::AlignRight},
                              {QStringLiteral("Prazo Venda"), QStringLiteral("PRAZO"), 40, QString(), Qt::AlignRight},
                              {QStringLiteral("Prazo Antec."), QStringLiteral("PRAZO_ANTECIPACAO"), 40, QString(), Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 120);
    s.borders.top = true;
    s.addDBResult(QStringLiteral("rlTotal"), {0, 2, 240, 14}, QStringLiteral("xValor_Titulo"), ResultKind::Sum, ura::kMascaraRel).caption =
        QStringLiteral("Total      : ");
    s.addDBResult(QStringLiteral("rlJuros"), {250, 2, 160, 14}, QStringLiteral("xValor_Juros"), ResultKind::Sum, ura::kMascaraRel);
    s.addDBResult(QStringLiteral("rlLiquido"), {420, 2, 160, 14}, QStringLiteral("xValorLiquidoAntecipacao"), ResultKind::Sum,
                  ura::kMascaraRel);
    s.addDBResult(QStringLiteral("rlQuantidade"), {590, 2, 300, 14}, QStringLiteral("ID"), ResultKind::Count).caption =
        QStringLiteral("Quantidade de registros selecionados : ");
    ura::FaixasRel(s, {"rl30", "rl30_60", "rl60_90", "rl90_120", "rl120_150", "rl150_180", "rl181210", "rl211"}, 20);
    // A plain label, unlike the cheque listing's averaging control: here the average is computed
    // by the caller and written by Preenche.
    s.addLabel(QStringLiteral("rlMediaPrazo"), {620, 36, 250, 14}, QString());
}

// Call it after construction and before printing. It overwrites the message, the eight band
// figures and the average, so a repeated call leaves nothing from the previous one.
void TfRelTitulos_Bancario_Antecipado::Preenche(const QString& mensagem, const std::array<QString, 8>& faixas,
                                                const QString& mediaPrazo)
{
    // Has to list the same names, in the same order, as the FaixasRel call in the constructor.
    static const std::array<const char*, 8> n = {"rl30", "rl30_60", "rl60_90", "rl90_120", "rl120_150", "rl150_180",
                                                 "rl181210", "rl211"};
    Report& r = RLReport();
    r.control(QStringLiteral("rlMensagemDetalhada")).caption = mensagem;
    for (int i = 0; i < 8; ++i) r.control(QString::fromLatin1(n[i])).caption = faixas[i];
    // The prefix is written along with the value because setting the caption replaces the whole
    // text; an empty mediaPrazo leaves just the prefix.
    r.control(QStringLiteral("rlMediaPrazo")).caption = QStringLiteral("Média do prazo : ") + mediaPrazo;
}
