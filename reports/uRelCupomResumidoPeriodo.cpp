#include "reports/uRelCupomResumidoPeriodo.h"

namespace rel_cupom_resumido {

void corpo(TfFormBaseRelatorio& f, Report& r, const QString& sufixo, const QString& titulo)
{
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo") + sufixo, QStringLiteral("rlTitulo") + sufixo, titulo);
    t.height = 44;
    t.addLabel(QStringLiteral("RLPeriodo") + sufixo, {0, 26, 600, 14}, QString());
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo") + sufixo, BandKind::Summary, 30);
    s.addMemo(QStringLiteral("RLMemo") + sufixo, {20, 4, 260, 14}).autoStretch = true;
    s.addMemo(QStringLiteral("RLMemoValor") + sufixo, {290, 4, 120, 14}).autoStretch = true;
}

}  // namespace rel_cupom_resumido

TfRelCupomResumidoPeriodo::TfRelCupomResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumidoPeriodo"));
    rel_cupom_resumido::corpo(*this, RLReport(), QString(), QStringLiteral("Relatório Resumido de Vendas no Período"));
    Report& trocas = AddLayout(QStringLiteral("RLRelTrocas"), QStringLiteral("rlSistema1"));
    rel_cupom_resumido::corpo(*this, trocas, QStringLiteral("Trocas"), QStringLiteral("Relatório Resumido de Trocas no Período"));
}
