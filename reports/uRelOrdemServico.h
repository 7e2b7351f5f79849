// The four printed forms of one service order over cdsRelOSItem of the report data module
// (one row per item): RLReport ("Impressão Comercial modelo 1"), RelImpAdminXX ("Impressão
// Comercial modelo 2", with the item rates), RLReportAdmin ("Impressão Administrativa",
// landscape, with cost, markup, margin, profit and commission) and RLReportRecibo ("Impressão
// de Recibo"). The opener fills the company labels (rlRazaoSocial, rlNomeFantasia, rlEndereco,
// rlSiteEmail and their "X" and "Y" twins) and the payment memos (rlMemoFatura,
// RLMemoPagamentos). The commercial layouts and the receipt show the picture
// imagens/logotipo.jpg of the program's folder when there is one.
#pragma once

class Money;
#include "formparts/RelatoriosVendas.h"
#include "formparts/uFormBaseRelatorio.h"

class QWidget;

class TfRelOrdemServico : public TfFormBaseRelatorio, public IRelOrdemServico {
    Q_OBJECT
public:
    explicit TfRelOrdemServico(QObject* owner = nullptr);

    Report& RelImpAdminXX() { return Layout(QStringLiteral("RelImpAdminXX")); }
    Report& RLReportAdmin() { return Layout(QStringLiteral("RLReportAdmin")); }
    Report& RLReportRecibo() { return Layout(QStringLiteral("RLReportRecibo")); }

    // The figures of the administrative summary from the order's net total, the items' total
    // cost and the commission rate: profit "#,##0.00", margin "0.00 %" (0 without a cost) and
    // commission "0.00".
    static QString TextoLucro(const Money& liquido, const Money& custo);
    static QString TextoMargem(const Money& liquido, const Money& custo);
    static QString TextoComissao(const Money& liquido, const Money& taxaComissao);

    // The logo file the layouts load (imagens/logotipo.jpg beside the program; tests may point
    // elsewhere).
    static QString& ArquivoLogotipo();

    // The company's name, trade name, address and site / e-mail into the three sets of header labels.
    void PreencheEmpresa() override;

    // The print action of a service order: its items, the choice of the printed form, the preview.
    // "Nenhum registro foi localizado para o relatório." when the order has no items.
    static void Imprime(QWidget* owner, int idOrdemServico);
};
