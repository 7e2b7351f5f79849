#include "reports/uRelNotaFiscal.h"

namespace rel_nota_fiscal {

const std::vector<TCampoFicha>& camposCabecalho()
{
    static const std::vector<TCampoFicha> c = {
        {QStringLiteral("ID"), QStringLiteral("ID"), 0, 0, 90},
        {QStringLiteral("Numero"), QStringLiteral("NUMERO"), 0, 100, 120},
        {QStringLiteral("Série"), QStringLiteral("SERIE"), 0, 230, 70},
        {QStringLiteral("Emissão"), QStringLiteral("DATA_EMISSAO"), 0, 310, 130},
        {QStringLiteral("CFOP"), QStringLiteral("ID_CFOP"), 0, 450, 90},
        {QStringLiteral("Fornecedor"), QStringLiteral("NOMEFANTASIA"), 1, 0, 300},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 1, 310, 180},
        {QStringLiteral("Total Produtos"), QStringLiteral("VALOR_TOTAL_PRODUTOS"), 2, 0, 160},
        {QStringLiteral("Desconto"), QStringLiteral("VALOR_DESCONTO"), 2, 170, 130},
        {QStringLiteral("Acréscimo"), QStringLiteral("VALOR_ACRESCIMO"), 2, 310, 130},
        {QStringLiteral("Total da Nota"), QStringLiteral("VALOR_TOTAL_NOTA"), 2, 450, 160},
    };
    return c;
}

std::vector<TColunaRel> colunasItens(bool impostos)
{
    std::vector<TColunaRel> c = {
        {QStringLiteral("Produto"), QStringLiteral("ID_PRODUTO"), 50},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_PRODUTO"), 200},
        {QStringLiteral("CFOP"), QStringLiteral("CFOP_ITEM"), 45},
        {QStringLiteral("Qtd."), QStringLiteral("QUANTIDADE"), 50, QStringLiteral("#,##0.00"), Qt::AlignRight},
        {QStringLiteral("Unitário"), QStringLiteral("VALOR_UNITARIO"), 60, QStringLiteral("#,##0.00"), Qt::AlignRight},
        {QStringLiteral("Desconto"), QStringLiteral("DESCONTO_ITEM"), 55, QStringLiteral("#,##0.00"), Qt::AlignRight},
        {QStringLiteral("Total"), QStringLiteral("TOTAL_ITEM"), 60, QStringLiteral("#,##0.00"), Qt::AlignRight},
    };
    if (impostos) {
        c.push_back({QStringLiteral("ICMS"), QStringLiteral("ICMS_ITEM"), 50, QStringLiteral("#,##0.00"), Qt::AlignRight});
        c.push_back({QStringLiteral("IPI"), QStringLiteral("IPI_ITEM"), 50, QStringLiteral("#,##0.00"), Qt::AlignRight});
    }
    return c;
}

void faturas(Report& r, const QString& banda)
{
    ReportBand& b = r.addBand(banda, BandKind::Summary, 40);
    b.borders.top = true;
    b.addLabel(QStringLiteral("rlTituloFaturas"), {0, 2, 200, 14}, QStringLiteral("Faturas :")).setBold();
    b.addMemo(QStringLiteral("rlFaturas"), {0, 18, TfFormBaseRelatorio::LarguraUtil(r), 14}).autoStretch = true;
}

}  // namespace rel_nota_fiscal

TfRelNotaFiscal::TfRelNotaFiscal(QObject* owner) : TfFormBaseRelatorio(owner)
{
    namespace rnf = rel_nota_fiscal;
    setObjectName(QStringLiteral("fRelNotaFiscal"));
    const struct { Report* r; const char* titulo; bool impostos; bool ficha; } layouts[] = {
        {&RLReport(), "Espelho da Nota", true, true},
        {&AddLayout(QStringLiteral("RLReportConferencia"), QStringLiteral("rlSistema1")), "Dados para Conferência", true, true},
        {&AddLayout(QStringLiteral("RLListagemSimples"), QStringLiteral("rlSistema2")), "Listagem Simples", false, false},
    };
    int n = 0;
    for (const auto& l : layouts) {
        Report& r = *l.r;
        r.setDataSource(&dsRel);
        const QString sufixo = n ? QString::number(n) : QString();
        ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo") + sufixo, QStringLiteral("rlTitulo") + sufixo,
                                  QString::fromUtf8(l.titulo));
        if (l.ficha) {
            // The note's header once, under the title.
            qreal y = t.height;
            for (const TCampoFicha& c : rnf::camposCabecalho()) {
                ReportControl& v = t.addDBText(QStringLiteral("rl") + c.field + sufixo, {c.x, y + c.linha * 16, c.largura, 14}, c.field);
                v.caption = c.caption + QStringLiteral(" : ");
            }
            t.height = y + 3 * 16 + 4;
        }
        AddColunas(r, sufixo, rnf::colunasItens(l.impostos));
        if (l.ficha) rnf::faturas(r, QStringLiteral("RLBandFaturas") + sufixo);
        ++n;
    }
}

void TfRelNotaFiscal::SetFaturas(const QStringList& linhas)
{
    faturas_ = linhas;
    for (Report* r : {&RLReport(), &RLReportConferencia()})
        if (ReportControl* c = r->findControl(QStringLiteral("rlFaturas"))) c->lines = linhas;
}
