#include "reports/uRelConsignadoVendedor.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "reports/uDMRelClient.h"

namespace rel_consignado_vendedor {

const char* const kTotais[] = {"rlTotal", "rlTotalPecas", "rlTotalPecasCusto", "rlTotalSaldo", "rlTotalPecasSaldo",
                               "rlTotalPecasSaldoCusto"};
const char* const kMemos[] = {"RLMemoTipo", "RLMemoQtd", "RLMemoDev", "RLMemoAcerto", "RLMemoSaldo", "RLMemoSubtotal",
                              "RLMemoSubTotalCusto", "RLMemoVendedor"};

// The summary block: the six captions and the eight memos.
void blocoResumo(Report& r, const QString& banda, const QStringList& rotulosTotais)
{
    ReportBand& s = r.addBand(banda, BandKind::Summary, 150);
    s.borders.top = true;
    for (int i = 0; i < 6; ++i) {
        const qreal x = 10 + (i % 3) * 250, y = 4 + (i / 3) * 16;
        s.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(kTotais[i]), {x, y, 120, 14}, rotulosTotais[i]);
        s.addLabel(QString::fromLatin1(kTotais[i]), {x + 122, y, 110, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
    }
    s.addLabel(QStringLiteral("rlResumoOperacao"), {10, 40, 300, 14}, QStringLiteral("Resumo por Operação e Vendedor:"));
    const char* titulos[] = {"Operação", "Quantidade", "Devolvido", "Acerto", "Saldo", "Sub-Total", "Sub-Total Custo", "Vendedor"};
    for (int i = 0; i < 8; ++i) {
        const qreal x = 10 + i * 90;
        s.addLabel(QStringLiteral("rlTitMemo%1").arg(i), {x, 56, 88, 14}, QString::fromUtf8(titulos[i]));
        s.addMemo(QString::fromLatin1(kMemos[i]), {x, 72, 88, 14}).autoStretch = true;
    }
}

}  // namespace rel_consignado_vendedor

using namespace rel_consignado_vendedor;

void PreencheResumoConsignado(Report& r, const QStringList& totais, TClientDataSet& resumo)
{
    for (int i = 0; i < 6 && i < totais.size(); ++i) r.control(QString::fromLatin1(kTotais[i])).caption = totais[i];
    QStringList linhas[8];
    if (resumo.Active()) {
        auto valor = [&resumo](const char* c) {
            TField* f = resumo.FindField(QString::fromLatin1(c));
            return f && !f->IsNull() ? f->AsMoney() : Money();
        };
        for (resumo.First(); !resumo.Eof(); resumo.Next()) {
            const QString status = TDMRelClient::TextoStatusConsignado(resumo.FieldByName(QStringLiteral("STATUS")).AsString());
            if (!status.isEmpty()) linhas[0] << status;
            linhas[1] << FormatCurr(QStringLiteral("0.0"), valor("QUANTIDADE"));
            linhas[2] << FormatCurr(QStringLiteral("0.0"), valor("QUANT_DEVOLVIDA"));
            linhas[3] << FormatCurr(QStringLiteral("0.0"), valor("QTD_ACERTADO"));
            linhas[4] << FormatCurr(QStringLiteral("0.0"), valor("SALDO"));
            linhas[5] << FormatCurr(QStringLiteral("#,##0.00"), valor("SUBTOTAL"));
            linhas[6] << FormatCurr(QStringLiteral("#,##0.00"), valor("SUBTOTALCUSTO"));
            linhas[7] << resumo.FieldByName(QStringLiteral("VENDEDOR")).AsString().trimmed();
        }
    }
    for (int i = 0; i < 8; ++i) r.control(QString::fromLatin1(kMemos[i])).lines = linhas[i];
}

TfRelConsignadoVendedor::TfRelConsignadoVendedor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedor"));
    dsItens.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRel")));
    dsRel.SetDataSet(dsItens.DataSet());
    // One consignment for the salesperson (RLReport) and for the office (RLReportAdministrativa).
    umConsignado(RLReport(), QString(), QStringLiteral("Pré Venda / Consignado Vendedor -- ( Não é um Documento Fiscal )"), false);
    Report& adm = AddLayout(QStringLiteral("RLReportAdministrativa"), QStringLiteral("rlSistema2"));
    adm.setLandscape();
    adm.setDataSource(&dsRel);
    umConsignado(adm, QStringLiteral("Adm"), QStringLiteral("Pré Venda / Consignado Vendedor -- (Relatório Administrativo )"), true);
    Report& r = AddLayout(QStringLiteral("RLReportDetalhado"), QStringLiteral("rlSistema1"), true);
    r.setLandscape();
    r.setDataSource(&dsItens);
    AddTitulo(r, QStringLiteral("RLBandTituloDetalhado"), QStringLiteral("rlTituloDetalhado"),
              QStringLiteral("Relatório de Consignado Vendedor - Detalhado"));
    AddColunas(r, QStringLiteral("Det"),
               {{QStringLiteral("Saída"), QStringLiteral("DATA_SAIDA"), 62},
                {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 44},
                {QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOECF"), 200},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Devolvida"), QStringLiteral("QUANT_DEVOLVIDA"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Acerto"), QStringLiteral("QTD_ACERTADO"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Saldo"), QStringLiteral("xSaldoQtd"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Preço"), QStringLiteral("PRECO"), 70, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Status"), QStringLiteral("xStatus"), 80}});
    blocoResumo(r, QStringLiteral("RLBandSumarioDetalhado"),
                {QStringLiteral("Total :"), QStringLiteral("Total Peças:"), QStringLiteral("Total Peças Custo:"),
                 QStringLiteral("Total Saldo:"), QStringLiteral("Total Peças Saldo:"), QStringLiteral("Total Peças Saldo Custo:")});
}

void TfRelConsignadoVendedor::umConsignado(Report& r, const QString& s, const QString& titulo, bool administrativo)
{
    const QString m = QStringLiteral("#,##0.00"), q = QStringLiteral("0.0");
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo") + s, QStringLiteral("rlTitulo") + s, titulo);
    t.height = 58;
    const struct { const char* cap; const char* campo; qreal x, w; } cab[] = {
        {"Número :", "ID", 0, 60}, {"Data :", "DATA_SAIDA", 120, 70}, {"Hora :", "HORA_SAIDA", 250, 60},
        {"Vendedor :", "VENDEDOR", 0, 300}, {"Fechado :", "xFechado", 380, 40}};
    int i = 0;
    for (const auto& c : cab) {
        const qreal y = i < 3 ? 22 : 40;
        const QString cap = QString::fromUtf8(c.cap);
        t.addLabel(QStringLiteral("rlCap%1%2").arg(s).arg(i), {c.x, y, 60, 14}, cap);
        t.addDBText(QStringLiteral("RLDBCab%1%2").arg(s, QString::fromLatin1(c.campo)), {c.x + 62, y, c.w, 14},
                    QString::fromLatin1(c.campo));
        ++i;
    }
    std::vector<TColunaRel> colunas{
        {QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), administrativo ? 200.0 : 230.0},
        {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 55, q, Qt::AlignRight},
        {QStringLiteral("Pr.Unitário"), QStringLiteral("PRECO"), 65, m, Qt::AlignRight},
        {QStringLiteral("Devolvida"), QStringLiteral("QUANT_DEVOLVIDA"), 55, q, Qt::AlignRight},
        {QStringLiteral("Acerto"), QStringLiteral("QTD_ACERTADO"), 50, q, Qt::AlignRight},
        {QStringLiteral("Saldo"), QStringLiteral("xSaldoQtd"), 50, q, Qt::AlignRight},
        {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 70, m, Qt::AlignRight},
        {QStringLiteral("Status"), QStringLiteral("xStatus"), 70}};
    if (administrativo) {
        colunas.insert(colunas.begin() + 4, {QStringLiteral("Pr.Custo"), QStringLiteral("PRECOCUSTO"), 60, m, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Sub-Total Custo"), QStringLiteral("xSubTotalCusto"), 75, m, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Custo Saldo"), QStringLiteral("xSubTotalCustoSaldo"), 70, m, Qt::AlignRight});
    }
    AddColunas(r, s, colunas);
    ReportBand& b = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, administrativo ? 60 : 70);
    b.borders.top = true;
    b.addDBResult(QStringLiteral("rlTotalPecas") + s, {0, 4, 180, 14}, QStringLiteral("QUANTIDADE"), ResultKind::Sum, q).caption =
        QStringLiteral("Total Peças : ");
    b.addDBResult(QStringLiteral("rlTotalPecasSaldo") + s, {190, 4, 180, 14}, QStringLiteral("xSaldoQtd"), ResultKind::Sum, q)
        .caption = QStringLiteral("Total Peças Saldo : ");
    b.addDBResult(QStringLiteral("rlTotalSaldo") + s, {380, 4, 200, 14}, QStringLiteral("xSubTotal"), ResultKind::Sum, m).caption =
        QStringLiteral("Total Saldo : ");
    if (administrativo) {
        b.addDBResult(QStringLiteral("rlTotalCusto") + s, {0, 22, 200, 14}, QStringLiteral("xSubTotalCusto"), ResultKind::Sum, m)
            .caption = QStringLiteral("Total Custo :");
        b.addDBResult(QStringLiteral("rlTotalCustoSaldo") + s, {210, 22, 220, 14}, QStringLiteral("xSubTotalCustoSaldo"),
                      ResultKind::Sum, m)
            .caption = QStringLiteral("Total Custo Saldo :");
    } else {
        b.addLabel(QStringLiteral("rlAssinatura") + s, {0, 44, 400, 14},
                   QStringLiteral("Assinatura Vendedor :__________________________"));
    }
}

void TfRelConsignadoVendedor::PreencheTotais(const QStringList& totais, TClientDataSet& resumo)
{
    PreencheResumoConsignado(Layout(QStringLiteral("RLReportDetalhado")), totais, resumo);
}

TfRelConsignadoVendedorItemAgrupado::TfRelConsignadoVendedorItemAgrupado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedorItemAgrupado"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRelAgrupado")));
    Report& r = RLReport();
    r.setLandscape();
    r.setDataSource(&dsRel);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Consignado Vendedor - Agrupado"));
    AddColunas(r, QStringLiteral("Agr"),
               {{QStringLiteral("Status"), QStringLiteral("xStatus"), 70},
                {QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 230},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Devolvida"), QStringLiteral("QUANT_DEVOLVIDA"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Acerto Quant."), QStringLiteral("QTD_ACERTADO"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Saldo Quant."), QStringLiteral("SALDO"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Sub-Total Venda"), QStringLiteral("SUBTOTAL"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Sub-Total Custo"), QStringLiteral("SUBTOTALCUSTO"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Vendedor:"), QStringLiteral("VENDEDOR"), 120}});
    blocoResumo(r, QStringLiteral("RLBandSumario"),
                {QStringLiteral("Total :"), QStringLiteral("Total peças :"), QStringLiteral("T.peças custo :"),
                 QStringLiteral("Total saldo :"), QStringLiteral("Total peças saldo :"), QStringLiteral("T. peças saldo custo  :")});
    r.band(QStringLiteral("RLBandSumario")).addLabel(QStringLiteral("rlTotalGeral"), {560, 40, 100, 14}, QStringLiteral("Total Geral :"));
}

void TfRelConsignadoVendedorItemAgrupado::PreencheTotais(const QStringList& totais, TClientDataSet& resumo)
{
    PreencheResumoConsignado(RLReport(), totais, resumo);
}

TfRelProdutosListagemDesc_Com_Consig::TfRelProdutosListagemDesc_Com_Consig(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosListagemDesc_Com_Consig"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRelAgrupado")));
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QString());
    t.height = 44;
    t.addLabel(QStringLiteral("rlTextoConsig"), {0, 26, 500, 14}, QString()).visible = false;
    AddColunas(r, QStringLiteral("Desc"),
               {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 100},
                {QStringLiteral("Descrição Longa"), QStringLiteral("DESCRICAOLONGA"), 300},
                {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 110},
                {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumarioDesc"), BandKind::Summary, 20);
    s.addDBResult(QStringLiteral("rlQtdItens"), {0, 3, 300, 14}, QStringLiteral("CODBAR"), ResultKind::Count).caption =
        QStringLiteral("Quantidade de Itens Selecionados : ");
}
