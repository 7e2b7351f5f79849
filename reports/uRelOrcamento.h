// The prints of one quote, over the report data module's quote items (cdsRelOrcamentoItem):
//   - RLReport "Impressão Comercial": header, items with their rates, totals, the payment
//     memo RLMemoPagamentos and the client's signature; its company band is hidden;
//   - RLReportAdmin "Impressão Administrativa" (landscape): the same with the ICMS rate, the
//     costs, margin and markup per item and the total cost; memo RLMemoPagamentosAdm;
//   - RLRelOrcCli "Impressão Comercial ???": the items at their final unit price, the quote's
//     net total; memo RLMemoPagamentosCli.
// Each layout has a company band whose labels the opener writes: rlRazaoSocial,
// rlNomeFantasia, rlEndereco, rlSiteEmail, followed by "" (commercial), "X" (administrative)
// or "Y" (the third); before it prints, the logo "imagens/logotipo.jpg" of the program's
// folder is loaded into rlLogo with the same ending.
#pragma once

#include "formparts/RelatoriosVendas.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelOrcamento : public TfFormBaseRelatorio, public IRelOrcamento {
    Q_OBJECT
public:
    explicit TfRelOrcamento(QObject* owner = nullptr);

    Report& RLReportAdmin() { return Layout(QStringLiteral("RLReportAdmin")); }
    Report& RLRelOrcCli() { return Layout(QStringLiteral("RLRelOrcCli")); }

    // The company texts into the company band of the three layouts.
    void EscreveEmpresa(const QString& razaoSocial, const QString& nomeFantasia, const QString& endereco,
                        const QString& siteEmail) override;

    void RLReportBeforePrint() { carregaLogo(RLReport(), QString()); }
    void RLReportAdminBeforePrint() { carregaLogo(RLReportAdmin(), QStringLiteral("X")); }
    void RLRelOrcCliBeforePrint() { carregaLogo(RLRelOrcCli(), QStringLiteral("Y")); }

private:
    enum class Tipo { Comercial, Administrativo, Cliente };
    void monta(Report& r, const QString& s, Tipo tipo);
    static void carregaLogo(Report& r, const QString& s);
};
