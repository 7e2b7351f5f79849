/*
 * Builds the portrait collection sheet, grouped by salesperson and then by city, and adapts it to
 * its reader. The constructor lays out the bands and gives explicit names to the controls that
 * change later; Descreve then fills the description lines and turns the neutral sheet into the
 * company's or the salesperson's. Descreve therefore has to run before the preview or print. The
 * rows come from the data module's receivables set, when the module exists.
 */
#include "reports/uRelLancamentoAReceberParaVendendor.h"

#include "data/uDMClient.h"
#include "reports/ParamRelComum.h"
#include "reports/RelReceberLayouts.h"

using namespace rel_receber;

TfRelLancamentoAReceberParaVendendor::TfRelLancamentoAReceberParaVendendor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAReceberParaVendendor"));
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Receber);
    Report& r = RLReport();
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTexto"), QStringLiteral("Relatório de  Contas à Receber"),
           {QStringLiteral("RLPeriodoDetalhadoCobrancaVendedor"), QStringLiteral("rlClienteVendedorCobrancaVendedor"),
            QStringLiteral("rlFiltroCobrancaVendedor")},
           {QStringLiteral("rlFiltroCobrancaVendedorRegiao")});
    // Made before the groups because both Grupo calls take the detail band as an argument.
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // Two salespeople named alike, two cities of one name in two states: each its own group.
    Grupo(r, QStringLiteral("RLGroupVendedor"), QStringLiteral("ID_VENDEDOR"), QStringLiteral("RLBandVendedor"),
          {{QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 0, 300}, {QString(), QStringLiteral("ID_VENDEDOR"), 310, 50},
           {QStringLiteral("Fone:"), QStringLiteral("VENDEDORFONE1"), 370, 160}, {QStringLiteral("Cel.:"), QStringLiteral("VENDEDORCELULAR1"), 540, 170}},
          det, QString(), {});
    // The column list goes to the inner group only; the salesperson group above passes an empty
    // one, so the captions stand under each city. The document and remarks columns carry explicit
    // control names, which the code below and Descreve use to find them.
    Grupo(r, QStringLiteral("RLGroupCidade"), QStringLiteral("NOMEACENTUADO"), QStringLiteral("RLBandCidade"),
          {{QStringLiteral("Cidade :"), QStringLiteral("NOMEACENTUADO"), 0, 400}}, det, QString(),
          {{QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 62},
           {QStringLiteral("Saldo"), QStringLiteral("xSaldoAPagar"), 62, true},
           {QStringLiteral("Total Receber"), QStringLiteral("xTotalAPagar"), 70, true},
           {QStringLiteral("Total Recebido"), QStringLiteral("xTotal_Pago"), 72, true},
           {QStringLiteral("Tipo de Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 92, false, QStringLiteral("rlDocumento"),
            QStringLiteral("RLDBDocumento")},
           {QStringLiteral("Dt.Últ.Pagto."), QStringLiteral("DT_ULT_PAGTO"), 64},
           {QStringLiteral("Obs."), QString(), 76, false, QStringLiteral("rlObs"), QStringLiteral("RLDBObs")},
           {QStringLiteral("Código / Nome do Cliente ( Razão Social )"), QStringLiteral("ID_CLIENTE"), 48}});
    {
        // The key function outlives this constructor, so it captures a pointer to the form's
        // report and no local.
        Report* rel = &r;
        // Replaces the plain city key with city and state, so "Bom Jesus/PI" and "Bom Jesus/RS"
        // are two groups although their headers show the same name.
        r.group(QStringLiteral("RLGroupCidade")).key = [rel] {
            return QVariant(rel->field(QStringLiteral("NOMEACENTUADO")).toString() + QLatin1Char('/')
                            + rel->field(QStringLiteral("UF")).toString());
        };
    }
    // The last title stands over the client's code and the name beside it.
    r.control(QStringLiteral("rlCap8")).rect.setWidth(48 + 172);
    // The observation column is a blank to write on.
    r.control(QStringLiteral("RLDBObs")).kind = ControlKind::Label;
    // 546 is the sum of the eight column widths (62 + 62 + 70 + 72 + 92 + 64 + 76 + 48). It has to
    // be worked out again when a width changes, along with the 172 that runs the name to 718.
    ReportControl& nome = det.addDBText(QStringLiteral("RLDBNome"), {546, 1, 172, 13}, QStringLiteral("NOME"));
    ReportControl& razao = det.addDBText(QStringLiteral("RLDBRazao"), {546, 1, 172, 13}, QStringLiteral("RAZAO"));
    NomeOuRazao(r, det, nome, razao, QStringLiteral("RAZAO"));
    // Makes one group footer: the group's name after the caption, then its balance and total. The
    // suffix keeps the control names of the two footers apart, as in rlSaldoCidade and
    // rlSaldoVendedor.
    auto rodape = [&r](const QString& grupo, const QString& banda, const QString& caption, const QString& campo, const QString& sufixo) {
        ReportBand& f = r.addBand(banda, BandKind::GroupFooter, 20, grupo);
        f.borders.top = true;
        f.addDBText(QStringLiteral("RLDB") + banda, {0, 3, 260, 14}, campo).caption = caption + QLatin1Char(' ');
        Somas(f, {{QStringLiteral("rlSaldo") + sufixo, QStringLiteral("Saldo: "), QStringLiteral("xSaldoAPagar"), 270, 3, 200},
                  {QStringLiteral("rlTotal") + sufixo, QStringLiteral("Total: "), QStringLiteral("xTotalAPagar"), 480, 3, 220}});
    };
    // The city footer comes first, since the inner group closes before the salesperson's.
    rodape(QStringLiteral("RLGroupCidade"), QStringLiteral("RLBandTotalCidade"), QStringLiteral("Totalizador Cidade :"),
           QStringLiteral("NOMEACENTUADO"), QStringLiteral("Cidade"));
    rodape(QStringLiteral("RLGroupVendedor"), QStringLiteral("RLBandTotalVendedor"), QStringLiteral("Totalizador Vendedor :"),
           QStringLiteral("NOMEVENDEDOR"), QStringLiteral("Vendedor"));
    ReportBand& s = ResumoReceber(r, QStringLiteral("RLBandSumario"), QString(), false);
    s.addLabel(QStringLiteral("rlTotalizadorGeral"), {500, 4, 200, 14}, QStringLiteral("Totalizador Geral :")).setBold();
}

// Sets the four description lines for both kinds of sheet, then branches on the title. The company
// branch changes nothing else and counts on the columns being as the constructor left them, so use
// one form for one kind of sheet.
void TfRelLancamentoAReceberParaVendendor::Descreve(bool paraVendedor, const QString& periodo, const QString& filtro,
                                                    const QString& regiao, const QString& clienteVendedor)
{
    Report& r = RLReport();
    r.control(QStringLiteral("RLPeriodoDetalhadoCobrancaVendedor")).caption = periodo;
    r.control(QStringLiteral("rlFiltroCobrancaVendedor")).caption = filtro;
    // The region is put in quotes and brackets: Sul prints as Região = ("Sul").
    r.control(QStringLiteral("rlFiltroCobrancaVendedorRegiao")).caption = QStringLiteral("Região = (\"") + regiao + QStringLiteral("\")");
    r.control(QStringLiteral("rlClienteVendedorCobrancaVendedor")).caption = clienteVendedor;
    if (!paraVendedor) {
        r.control(QStringLiteral("rlTexto")).caption = QStringLiteral("Relatório de  Contas à Receber - Conbrança Empresa");
        return;
    }
    r.control(QStringLiteral("rlTexto")).caption = QStringLiteral("Relatório de  Contas à Receber - Conbrança do Vendedor(a).");
    r.control(QStringLiteral("rlObs")).caption = QStringLiteral("Observações     ");
    // Caption and data field have to change together, or the column would show note numbers under
    // the document type title.
    r.control(QStringLiteral("rlDocumento")).caption = QStringLiteral("Nº Cupom");
    r.control(QStringLiteral("RLDBDocumento")).dataField = QStringLiteral("NUM_NOTA");
}
