// The receipt as an A4 report, over cdsRelCupomItem (one row per item, the receipt's header
// data on each): the commercial print (RLReport), the commercial print without the rates
// (RLReportMascarado) and the administrative analysis with costs, margins and profit
// (RLReportAdmin). The print action fills the company labels, the titles and the memos of
// payments and instalments, and previews one layout.
#pragma once

#include "formparts/RelatoriosVendas.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelCupom : public TfFormBaseRelatorio, public IRelCupom {
    Q_OBJECT
public:
    explicit TfRelCupom(QObject* owner = nullptr);

    // Labels and memos the print action fills (found by name in each layout):
    // rlRazaoSocial, rlNomeFantasia, rlEndereco, rlEmailFone (commercial layouts, suffix
    // "M" for the masked one), RLTexto / RLTextoMascarado / RLTextoAdmin (titles),
    // RLMemoPagamentos, RLMemoFatura (and the same with "M" and "Adm").
    void FormCreate() override;
    // The administrative summary: profit, average margin and commission from the totals.
    void RLBand7BeforePrint();
    // Sets a label's or memo's text in a layout.
    void Texto(const QString& layout, const QString& controle, const QString& texto) override;
    void Linhas(const QString& layout, const QString& controle, const QStringList& linhas) override;

private:
    void comercial(Report& r, const QString& s, bool mascarado);
    void administrativo(Report& r);
    void cabecalhoCupom(Report& r, const QString& s, bool mascarado, bool admin, const QString& titulo);
};
