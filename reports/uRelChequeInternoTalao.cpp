/*
 * Builds the printed movement of a cheque book as two layouts that differ only in the remarks. The
 * constructor binds one data source to the issued cheques and runs the same steps once per layout:
 * Cabecalho makes the title and the account header, Colunas places the captions in that header and
 * the fields in the detail band, and Totais closes with the sums. The suffix s keeps the control
 * names of the two layouts apart.
 */
#include "reports/uRelChequeInternoTalao.h"

#include "reports/RelReceberLayouts.h"
#include "data/reports/uDMRelClient.h"

using namespace rel_receber;

namespace rel_cheque_talao {

// The title with the account's data and the captions above the cheques.
ReportBand& Cabecalho(TfFormBaseRelatorio& f, Report& r, const QString& s, const QString& titulo)
{
    f.AddTitulo(r, QStringLiteral("RLBandTitulo") + s, QStringLiteral("rlTitulo") + s, titulo);
    // The account's data read from the book's first cheque, in a header of the book.
    r.addGroup(QStringLiteral("RLGroupTalao") + s, QStringLiteral("CHTALAO_ID"));
    ReportBand& t = r.addBand(QStringLiteral("RLBandConta") + s, BandKind::GroupHeader, 74, QStringLiteral("RLGroupTalao") + s);
    // Each entry is a caption, a field and its place. An empty caption marks a value that
    // continues the one on its left, such as BANCO_CODIGO after the bank's name or the second
    // phone after the first.
    const struct {
        const char* caption;
        const char* campo;
        qreal x, y, w;
    } campos[] = {{"Banco : ", "BANCO_NOME", 0, 4, 330},         {"", "BANCO_CODIGO", 335, 4, 60},
                  {"Agência :", "BCONTA_AGENCIA", 400, 4, 150},  {"Conta :", "BCONTA_NUMCONTA", 560, 4, 160},
                  {"Correntista :", "BCONTA_CORRENTISTA", 0, 20, 400}, {"Gerente :", "BCONTA_GERENTE", 400, 20, 320},
                  {"Telefones :", "BCONTA_FONE1", 0, 36, 220},    {"", "BCONTA_FONE2", 225, 36, 150}};
    for (const auto& c : campos) {
        ReportControl& v = t.addDBText(QStringLiteral("RLDB") + s + QString::fromLatin1(c.campo), {c.x, c.y, c.w, 14},
                                       QString::fromLatin1(c.campo));
        v.caption = QString::fromUtf8(c.caption);
        // A caption that does not end in a blank gets one, so "Agência :" becomes "Agência : ".
        // The test on the first character keeps empty captions empty; without it BANCO_CODIGO
        // would get a stray blank.
        if (*c.caption && !v.caption.endsWith(QLatin1Char(' '))) v.caption += QLatin1Char(' ');
    }
    t.height = 74;
    t.borders.bottom = true;
    t.repeatOnNewPage = true;
    return t;
}

void Totais(Report& r, const QString& s)
{
    ReportBand& b = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, 40);
    b.borders.top = true;
    Somas(b, {{QStringLiteral("rlTotalEmitido") + s, QStringLiteral("Total Emitido : "), QStringLiteral("xValor"), 0, 4, 240},
              {QStringLiteral("rlTotalAberto") + s, QStringLiteral("Total Aberto : "), QStringLiteral("xTotalAberto"), 250, 4, 220},
              {QStringLiteral("rlTotalCompensado") + s, QStringLiteral("Total Compensado : "), QStringLiteral("xTotalCompensado"), 480, 4,
               240},
              {QStringLiteral("rlTotalSustado") + s, QStringLiteral("Total Sustado :"), QStringLiteral("xTotalSustado"), 250, 20, 220},
              {QStringLiteral("rlTotalCancelado") + s, QStringLiteral("Total Cancelado :"), QStringLiteral("xTotalCancelado"), 480, 20,
               240}});
    // Replaces the alignment the sums came with. It walks whatever the band holds, so it must stay
    // after the Somas call.
    for (auto& c : b.controls) c->alignment = Qt::AlignLeft | Qt::AlignTop;
}

const std::vector<TColuna> kColunas{{QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 70},
                                    {QStringLiteral("Valor"), QStringLiteral("xValor"), 90, true},
                                    {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 75},
                                    {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 75},
                                    {QStringLiteral("Dt.Status"), QStringLiteral("DATA_STATUS"), 75},
                                    {QStringLiteral("Status"), QStringLiteral("xStatus"), 100},
                                    {QStringLiteral("Nominal"), QStringLiteral("NOMINAL_A"), 230}};

}  // namespace rel_cheque_talao

namespace rct = rel_cheque_talao;

TfRelChequeInternoTalao::TfRelChequeInternoTalao(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelChequeInternoTalao"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelChequesEmitidos")));
    // The first pass uses the form's own RLReport with an empty suffix, the second adds
    // RLReportDetalhado, which gives for instance RLBandConta and RLBandContaDetalhado.
    for (const bool detalhado : {false, true}) {
        const QString s = detalhado ? QStringLiteral("Detalhado") : QString();
        Report& r = detalhado ? AddLayout(QStringLiteral("RLReportDetalhado"), QStringLiteral("rlSistema2")) : RLReport();
        r.setDataSource(&dsRel);
        ReportBand& cab = rct::Cabecalho(*this, r, s,
                                         detalhado ? QStringLiteral("Movimento de talonario de cheques - Detalhado.")
                                                   : QStringLiteral("Movimento de talonario de cheques."));
        // The taller band makes room for the remarks, which start at 16, below the line of fields,
        // and end at 30 of the 32.
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe") + s, BandKind::Detail, detalhado ? 32 : 15);
        // The account rows end at 50 (36 + 14), so the captions start at 56 in the same header
        // band, which leaves them 18 of its 74.
        Colunas(cab, 56, det, s, rct::kColunas);
        if (detalhado) {
            ReportControl& obs = det.addDBMemo(QStringLiteral("RLDBMemoObs"), {20, 16, 700, 14}, QStringLiteral("OBS"));
            obs.autoStretch = true;
        }
        rct::Totais(r, s);
    }
}
