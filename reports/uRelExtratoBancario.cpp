#include "reports/uRelExtratoBancario.h"
#include "reports/uDMRelClient.h"
#include "platform/DateTime.h"
#include "platform/Formats.h"

namespace rel_extrato {

const QString kMascara = QStringLiteral("#,##0.00");

std::vector<TColunaRel> colunasExtrato(bool planoConta)
{
    std::vector<TColunaRel> c = {{QStringLiteral("Data"), QStringLiteral("DATA"), 60},
                                 {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 90},
                                 {QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 55},
                                 {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), planoConta ? 190.0 : 260.0}};
    if (planoConta) c.push_back({QStringLiteral("Plano de Contas"), QStringLiteral("PlanoConta_Descricao"), 120});
    c.push_back({QStringLiteral("Crédito"), QStringLiteral("xValor_Credito"), 70, kMascara, Qt::AlignRight});
    c.push_back({QStringLiteral("Débito"), QStringLiteral("xValor_Debito"), 70, kMascara, Qt::AlignRight});
    c.push_back({QStringLiteral("Saldo Dia"), QStringLiteral("xSaldo"), 70, kMascara, Qt::AlignRight});
    return c;
}

void periodo(Report& r)
{
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlPeriodo") + r.name.mid(8), {0, 22, 500, 14}, QString());
}

void somas(Report& r, const QString& nome)
{
    ReportBand& s = r.addBand(nome, BandKind::Summary, 40);
    s.borders.top = true;
    s.addDBResult(nome + QStringLiteral("Creditos"), {300, 4, 250, 14}, QStringLiteral("xValor_Credito"), ResultKind::Sum, kMascara)
        .caption = QStringLiteral("Total Crédito(s) : ");
    s.addDBResult(nome + QStringLiteral("Debitos"), {300, 20, 250, 14}, QStringLiteral("xValor_Debito"), ResultKind::Sum, kMascara)
        .caption = QStringLiteral("Total Débito(s) : ");
}

// The closing of the day and period layouts: the figures and the two memo lists.
void fechamento(Report& r, const QString& s)
{
    ReportBand& b = r.addBand(QStringLiteral("RLBandResumo") + s, BandKind::Summary, 200);
    const std::pair<const char*, const char*> figuras[] = {
        {"rlSaldoAnterior", "Saldo Anterior ( A ) :"},       {"rlChequeACompensar", "Cheques à Compensar ( B ) :"},
        {"rlValorAConciliar", "Valor à Conciliar ( C ) :"},  {"rlSaldoABC", "Saldo Conta Corrente (A+B+C) :"},
        {"rlSaldoUltimoDia", "Saldo do Último Dia ( X ) :"}, {"rlPendente", "Pendências ( D = B + C ) :"},
        {"rlSaldoXD", "Saldo Conta Corrente (X+D) :"}};
    qreal y = 4;
    for (const auto& [nome, titulo] : figuras) {
        b.addLabel(QString::fromLatin1(nome) + s + QStringLiteral("Titulo"), {0, y, 220, 14}, QString::fromUtf8(titulo)).setBold();
        b.addLabel(QString::fromLatin1(nome) + s, {230, y, 120, 14}, QString()).setAlignment(Qt::AlignRight | Qt::AlignTop);
        y += 16;
    }
    y += 6;
    b.addLabel(QStringLiteral("rlChequesTitulo") + s, {0, y, 500, 14}, QStringLiteral("Cheques em Aberto")).setBold();
    const char* cheques[] = {"RLMemoChqNumero", "RLMemoChqValor", "RLMemoChqEmissao", "RLMemoChqVencimento", "RLMemoChqNominal"};
    qreal x = 0;
    for (const char* m : cheques) {
        b.addMemo(QString::fromLatin1(m) + s, {x, y + 16, 120, 14}).autoStretch = true;
        x += 125;
    }
    y += 40;
    b.addLabel(QStringLiteral("rlAConciliarTitulo") + s, {0, y, 500, 14}, QStringLiteral("Lançamentos à Conciliar")).setBold();
    const char* aconciliar[] = {"RLMemoConcDocumento", "RLMemoConcValor", "RLMemoConcData", "RLMemoConcDescricao"};
    x = 0;
    for (const char* m : aconciliar) {
        b.addMemo(QString::fromLatin1(m) + s, {x, y + 16, m == aconciliar[3] ? 300.0 : 120.0, 14}).autoStretch = true;
        x += 125;
    }
}

QString reais(Money m) { return FormatCurr(kMascara, m); }

}  // namespace rel_extrato

QStringList TfRelExtratoBancario::NomesLayouts()
{
    return {QStringLiteral("RLReport"), QStringLiteral("RLReportPeriodo"), QStringLiteral("RLReportPlanoConta"),
            QStringLiteral("RLReportAgrupadoDescricao"), QStringLiteral("RLReportAgrupadoPlanoConta")};
}

TfRelExtratoBancario::TfRelExtratoBancario(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelExtratoBancario"));
    TClientDataSet* extrato = DataSetRelatorio(QStringLiteral("cdsRelExtratoBancario"));
    dsRel.SetDataSet(extrato);
    dsAgrupado.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelExtratoAgrupado")));

    Report& dia = RLReport();
    AddTitulo(dia, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
              QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por dia"));
    rel_extrato::periodo(dia);
    ReportGroup& g = dia.addGroup(QStringLiteral("RLGroupDia"), QStringLiteral("DATA"));
    dia.addBand(QStringLiteral("RLBandDia"), BandKind::GroupHeader, 18, g.name)
        .addDBText(QStringLiteral("RLDBDia"), {0, 2, 300, 14}, QStringLiteral("DATA"))
        .caption = QStringLiteral("Dia : ");
    AddColunas(dia, QString(), rel_extrato::colunasExtrato(false));
    rel_extrato::fechamento(dia, QString());

    const QString nomes[] = {QStringLiteral("RLReportPeriodo"), QStringLiteral("RLReportPlanoConta"),
                             QStringLiteral("RLReportAgrupadoDescricao"), QStringLiteral("RLReportAgrupadoPlanoConta")};
    const QString titulos[] = {QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por periodo"),
                               QStringLiteral("Extrato Bancário - Plano de Contas"),
                               QStringLiteral("Extrato Bancário - Agrupado por Descrição"),
                               QStringLiteral("Extrato Bancário - Agrupado por Plano de Conta")};
    for (int i = 0; i < 4; ++i) {
        Report& r = AddLayout(nomes[i], QStringLiteral("rlSistema") + QString::number(i + 1));
        r.setDataSource(i < 2 ? static_cast<ReportDataSource*>(&dsRel) : &dsAgrupado);
        AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo") + QString::number(i + 1), titulos[i]);
        rel_extrato::periodo(r);
        if (i == 0) {
            AddColunas(r, QStringLiteral("Periodo"), rel_extrato::colunasExtrato(false));
            rel_extrato::fechamento(r, QStringLiteral("Periodo"));
        } else if (i == 1) {
            AddColunas(r, QStringLiteral("PlanoConta"), rel_extrato::colunasExtrato(true));
            rel_extrato::somas(r, QStringLiteral("RLBandSomaPlanoConta"));
        } else {
            const QString campo = i == 2 ? QStringLiteral("DESCRICAO") : QStringLiteral("PlanoConta_Descricao");
            AddColunas(r, nomes[i].mid(8),
                       {{QStringLiteral("Data"), QStringLiteral("DATA"), 70},
                        {i == 2 ? QStringLiteral("Descrição") : QStringLiteral("Plano de Contas"), campo, 330},
                        {QStringLiteral("Qtd."), QStringLiteral("QUANTIDADE"), 40, QString(), Qt::AlignRight},
                        {QStringLiteral("Crédito"), QStringLiteral("xValor_Credito"), 90, rel_extrato::kMascara, Qt::AlignRight},
                        {QStringLiteral("Débito"), QStringLiteral("xValor_Debito"), 90, rel_extrato::kMascara, Qt::AlignRight}});
            rel_extrato::somas(r, QStringLiteral("RLBandSoma") + nomes[i].mid(8));
        }
    }
}

void TfRelExtratoBancario::SetPeriodo(const QDate& inicio, const QDate& fim)
{
    const QString texto = QStringLiteral("Período de : ") + DateToStr(TDateTime::fromDate(inicio)) + QStringLiteral(" à ")
                          + DateToStr(TDateTime::fromDate(fim));
    for (auto& r : reports_)
        for (ReportControl* c : r->allControls())
            if (c->name.startsWith(QLatin1String("rlPeriodo"))) c->caption = texto;
}

void TfRelExtratoBancario::SetLinhas(const QString& memo, const QStringList& linhas)
{
    for (auto& r : reports_) {
        if (ReportControl* c = r->findControl(memo)) c->lines = linhas;
        if (ReportControl* c = r->findControl(memo + QStringLiteral("Periodo"))) c->lines = linhas;
    }
}

Money TfRelExtratoBancario::SaldoABC() const
{
    return Money::fromDouble(vSaldoAnteior) + Money::fromDouble(vChequeACompensar) + Money::fromDouble(vValorAConciliar);
}

void TfRelExtratoBancario::CalculaTotais(Money saldoUltimoDia)
{
    const Money b = Money::fromDouble(vChequeACompensar), c = Money::fromDouble(vValorAConciliar);
    xd_ = saldoUltimoDia + b + c;
    const std::pair<const char*, Money> figuras[] = {
        {"rlSaldoAnterior", Money::fromDouble(vSaldoAnteior)}, {"rlChequeACompensar", b}, {"rlValorAConciliar", c},
        {"rlSaldoABC", SaldoABC()}, {"rlSaldoUltimoDia", saldoUltimoDia}, {"rlPendente", b + c}, {"rlSaldoXD", xd_}};
    for (auto& r : reports_)
        for (const auto& [nome, valor] : figuras)
            for (const QString& s : {QString(), QStringLiteral("Periodo")})
                if (ReportControl* ctl = r->findControl(QString::fromLatin1(nome) + s)) ctl->caption = rel_extrato::reais(valor);
}
