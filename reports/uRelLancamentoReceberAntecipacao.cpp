/*
 * Prints the anticipation of receivables in two landscape reports, one for the titles of a batch
 * and one summing up the batches of a period. Each constructor builds the layout with blank labels
 * for the figures, which a second call fills before the preview: PreencheLote reads them from the
 * data set, while SetTotais receives them as ready text. The small field readers at the top turn a
 * missing field into an empty value, so a figure that the query lacks leaves a blank or a default
 * amount.
 */
#include "reports/uRelLancamentoReceberAntecipacao.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"

namespace urellancreceberant {

// Mask for the money columns and the interest rate column of both reports; the batch figures in
// the title use one with R$ instead.
const QString kMascaraLra = QStringLiteral("#,##0.00");

// Date with a 24-hour time, such as 05/03/2024 14:30. A missing or null field gives an empty text,
// so the label stays blank.
QString DataLra(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
}

// A missing or null field gives a default Money, which lets the sums in PreencheLote go on without
// checks of their own.
Money ValorLra(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// Trims the text, so padding in the stored value does not reach the label.
QString TextoLra(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

}  // namespace urellancreceberant

namespace ulra = urellancreceberant;

TfRelLancamentoReceberAntecipacao::TfRelLancamentoReceberAntecipacao(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoReceberAntecipacao"));
    // Binds null when there is no data module; PreencheLote tests for that before it reads.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_A_Receber_ANT : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Relação de Lançamentos/Titulos Antecipados"));
    t.height = 110;
    // Caption and value pairs in three columns of four lines.
    struct Par { const char* rotulo; const char* nome; int coluna; int linha; };
    // The second member of each row becomes the name of the value label, and PreencheLote finds
    // the label by it, so the two lists of names have to agree. The third column has a fifth line,
    // for the net value.
    const Par pares[] = {{"Data da marcação :", "rlDataMarcado", 0, 0},
                         {"Data de Envia ao Banco :", "rlDataEnvio", 0, 1},
                         {"Banco :", "rlBanco", 0, 2},
                         {"Agência :", "rlAgencia", 0, 3},
                         {"Conta :", "rlConta", 1, 0},
                         {"Correntista :", "rlCorrentista", 1, 1},
                         {"Taxa de juros da operação :", "rlTaxaJuros", 1, 2},
                         {"Custo unitário p/ envio :", "rlCustoUnitario", 1, 3},
                         {"Total do Lote :", "rlTotalLote", 2, 0},
                         {"Total Juros operação :", "rlTotalJuros", 2, 1},
                         {"Total Custo envio :", "rlCustoEnvio", 2, 2},
                         {"Total Custo da operação :", "rlCustoOperacao", 2, 3},
                         {"Valor Liquido Recebido :", "rlValorLiquido", 2, 4}};
    for (const Par& p : pares) {
        // Each column is 260 wide: 140 for the caption, the value from 142 to 257, and a gap of 3.
        // The third column's values thus run from 662 to 777.
        const qreal x = p.coluna * 260;
        const qreal y = 20 + p.linha * 16;
        // The rlRot prefix keeps the caption's name apart from that of its value. The caption is
        // read as UTF-8 for its accents; the control names are plain ASCII.
        t.addLabel(QStringLiteral("rlRot") + QString::fromLatin1(p.nome), {x, y, 140, 14}, QString::fromUtf8(p.rotulo));
        t.addLabel(QString::fromLatin1(p.nome), {x + 142, y, 115, 14}, QString());
    }
    AddColunas(r, QString(), {{QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 70},
                              {QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 70},
                              {QStringLiteral("Parcela"), QStringLiteral("xParcelaDe"), 50},
                              {QStringLiteral("Valor"), QStringLiteral("xValor_Titulo"), 80, ulra::kMascaraLra, Qt::AlignRight},
                              {QStringLiteral("Nome do Cliente"), QStringLiteral("NOME"), 250},
                              {QStringLiteral("Tipo de Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 120},
                              {QStringLiteral("Dias"), QStringLiteral("xDias"), 40, QString(), Qt::AlignRight},
                              {QStringLiteral("Vl. Juros"), QStringLiteral("xJurosIndividual"), 75, ulra::kMascaraLra,
                               Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    // Counts records with no field given, and the caption is put in front of the result.
    s.addDBResult(QStringLiteral("rlQuantidade"), {0, 5, 320, 14}, QString(), ResultKind::Count).caption =
        QStringLiteral("Quantidade de registros selecionados : ");
}

// Call it once the titles list is open and before the preview. It reads the batch figures from a
// single row, then puts the cursor back.
void TfRelLancamentoReceberAntecipacao::PreencheLote()
{
    TClientDataSet* ds = dsRel.DataSet();
    // With no data set, a closed one or no rows, the value labels keep the blank text from the
    // constructor.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The caller's list is moved to its first row to read the figures, so its position is noted
    // first.
    const int rec = ds->RecNo();
    ds->First();
    Report& r = RLReport();
    auto poe = [&](const char* nome, const QString& texto) { r.control(QString::fromLatin1(nome)).caption = texto; };
    auto dinheiro = [](Money m) { return FormatCurr(QStringLiteral("R$ #,##0.00"), m); };
    const Money juros = ulra::ValorLra(*ds, "TOTAL_TITULOS_JUROS");
    const Money envio = ulra::ValorLra(*ds, "xCustoEnvio");
    const Money total = ulra::ValorLra(*ds, "TOTAL_TITULOS");
    // With titles of 10000, interest of 300 and sending costs of 50, the operation costs 350 and
    // the net received is 9650.
    const Money custo = juros + envio;
    poe("rlDataMarcado", ulra::DataLra(*ds, "DATA_MARCADO_ANTECIPADO"));
    poe("rlDataEnvio", ulra::DataLra(*ds, "DATA_ENVIO"));
    poe("rlBanco", ulra::TextoLra(*ds, "BANCONOME"));
    poe("rlAgencia", ulra::TextoLra(*ds, "AGENCIA"));
    poe("rlConta", ulra::TextoLra(*ds, "NUM_CONTA"));
    poe("rlCorrentista", ulra::TextoLra(*ds, "CORRENTISTA"));
    poe("rlTaxaJuros", FormatCurr(QStringLiteral("0.00"), ulra::ValorLra(*ds, "TAXA_JUROS")) + QStringLiteral(" %"));
    poe("rlCustoUnitario", dinheiro(ulra::ValorLra(*ds, "VALOR_EMISSAO_TITULO")));
    poe("rlTotalLote", dinheiro(total));
    poe("rlTotalJuros", dinheiro(juros));
    poe("rlCustoEnvio", dinheiro(envio));
    poe("rlCustoOperacao", dinheiro(custo));
    poe("rlValorLiquido", dinheiro(total - custo));
    // Record numbers start at 1, so a position outside 1 to RecordCount is not restored and the
    // cursor stays on the first row.
    if (rec > 0 && rec <= ds->RecordCount()) ds->SetRecNo(rec);
}

TfRelLancamentoReceberAntecipacaoCabecalho::TfRelLancamentoReceberAntecipacaoCabecalho(QObject* owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoReceberAntecipacaoCabecalho"));
    // Bound to the list of operations, where a row is a batch, not to the list of titles used by
    // the other report.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_Lanc_Antecipado : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
              QStringLiteral("Relação de Lançamentos/Titulos Antecipados - Resumo"));
    AddColunas(r, QString(), {{QStringLiteral("ID"), QStringLiteral("ID"), 40, QString(), Qt::AlignRight},
                              {QStringLiteral("Dt.Marcado"), QStringLiteral("DATA_MARCADO_ANTECIPADO"), 70},
                              {QStringLiteral("Dt. Envio"), QStringLiteral("DATA_ENVIO"), 70},
                              {QStringLiteral("Total Lote"), QStringLiteral("TOTAL_TITULOS"), 80, ulra::kMascaraLra, Qt::AlignRight},
                              {QStringLiteral("Valor Envio"), QStringLiteral("VALOR_EMISSAO_TITULO"), 65, ulra::kMascaraLra,
                               Qt::AlignRight},
                              {QStringLiteral("Qtd. Envio"), QStringLiteral("QUANTIDADE_TITULOS"), 55, QString(), Qt::AlignRight},
                              {QStringLiteral("Custo de Envio"), QStringLiteral("xCustoEnvioTitulo"), 75, ulra::kMascaraLra,
                               Qt::AlignRight},
                              {QStringLiteral("Taxa de Juros"), QStringLiteral("TAXA_JUROS"), 60, ulra::kMascaraLra, Qt::AlignRight},
                              {QStringLiteral("Total Lote Juros"), QStringLiteral("TOTAL_TITULOS_JUROS"), 80, ulra::kMascaraLra,
                               Qt::AlignRight},
                              {QStringLiteral("Custo Operação"), QStringLiteral("xCustoOperacao"), 80, ulra::kMascaraLra,
                               Qt::AlignRight},
                              {QStringLiteral("Nº da Conta"), QStringLiteral("NUM_CONTA"), 80}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    // Counts the batches. The number of titles sent is a different figure and goes in the label
    // beside it.
    s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 260, 14}, QStringLiteral("ID"), ResultKind::Count).caption =
        QStringLiteral("Quantidade de registros selecionados : ");
    // This label and the two after it stay blank until SetTotais; the report does not add up these
    // totals itself.
    s.addLabel(QStringLiteral("rlTotalQuantidade"), {270, 4, 200, 14}, QString());
    s.addLabel(QStringLiteral("rlTotalLote"), {480, 4, 200, 14}, QString());
    s.addLabel(QStringLiteral("rlTotalLoteJuros"), {690, 4, 200, 14}, QString());
}

// The texts are printed as they come, so the caller formats them. Each call rebuilds the whole
// caption, so calling again replaces the earlier totals.
void TfRelLancamentoReceberAntecipacaoCabecalho::SetTotais(const QString& quantidade, const QString& lote, const QString& juros)
{
    Report& r = RLReport();
    r.control(QStringLiteral("rlTotalQuantidade")).caption = QStringLiteral("Total quantidade enviada :") + quantidade;
    r.control(QStringLiteral("rlTotalLote")).caption = QStringLiteral("Total Lote :") + lote;
    r.control(QStringLiteral("rlTotalLoteJuros")).caption = QStringLiteral("Total Lote Juros :") + juros;
}
