// The prints of one service order, over the report data module's order items (cdsRelOSItem):
//   - RLReport "Impressão Comercial modelo 1": header, services, totals, the payment memo
//     RLMemoPagamentos and the invoice memo RLMemoFatura;
//   - RelImpAdminXX "Impressão Comercial modelo 2": the same in a second arrangement
//     (memos RLMemoPagamentos2, RLMemoFatura2);
//   - RLReportAdmin "Impressão Administrativa": the services with their rates and the
//     memos RLMemoPagamentosAdm, RLMemoFaturaAdm;
//   - RLReportRecibo "Impressão de Recibo": the order's net total received from the client.
// Each layout has a company band whose labels the opener writes (EscreveEmpresa):
// rlRazaoSocial, rlNomeFantasia, rlEndereco, rlSiteEmail followed by "", "2", "X" or "R".
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelOrdemServico : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelOrdemServico(QObject* owner = nullptr);

    Report& RelImpAdminXX() { return Layout(QStringLiteral("RelImpAdminXX")); }
    Report& RLReportAdmin() { return Layout(QStringLiteral("RLReportAdmin")); }
    Report& RLReportRecibo() { return Layout(QStringLiteral("RLReportRecibo")); }

    void EscreveEmpresa(const QString& razaoSocial, const QString& nomeFantasia, const QString& endereco,
                        const QString& contato);
    // The two memos of the commercial layouts (the administrative one gets its copies).
    void EscreveMemos(const QStringList& pagamentos, const QStringList& fatura);

private:
    enum class Tipo { Comercial1, Comercial2, Administrativo, Recibo };
    void monta(Report& r, const QString& s, Tipo tipo);
    static void carregaLogo(Report& r, const QString& s);
};
