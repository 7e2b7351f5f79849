// Salespeople's regions over cdsRelRegiaoVendedor (SelectionaRegiaoVendedor):
// RLReport (landscape) groups by salesperson (RLGroup1) and region (RLGroup2) and
// prints each municipality's sales and receivable totals with the sums per region
// and per salesperson; RlRegiaoSimples lists the regions and their municipalities.
// An opener may extend the title RLLabel4 with the period of the totals.
#pragma once

#include <QSet>

#include "platform/Money.h"
#include "formparts/RelatoriosCadastros.h"
#include "formparts/uFormBaseRelatorio.h"

class QWidget;
class TClientDataSet;

class TfRelVendedor_Regiao : public TfFormBaseRelatorio, public IRegioesVendedor {
    Q_OBJECT
public:
    explicit TfRelVendedor_Regiao(QObject* owner = nullptr);
    TRLDataSource dsRelSimples{QStringLiteral("dsRelSimples")};

    // The print of the region form over the current row of its region dataset
    // (ID, ID_EMPRESA, ID_VENDEDOR): the operator picks one of four variants (one
    // region or every region of the row's salesperson, as a list or with the totals
    // of a period asked for in the period dialog) and the report is previewed.
    static void ImprimeRegioesCadastro(QWidget* owner, TClientDataSet* cdsVendedor_Regiao);
    // The "Relatório Região" button of the salesperson form: one region or every
    // region of the row's salesperson, with the totals over all dates.
    static void ImprimeRegioesVendedor(QWidget* owner, TClientDataSet* cdsVendedor_Regiao);
    // The same two prints on this report.
    void ImprimeRegioesDoCadastro(QWidget* owner, TClientDataSet* cdsVendedor_Regiao) override;
    void ImprimeRegioesDoVendedor(QWidget* owner, TClientDataSet* cdsVendedor_Regiao) override;

private:
    // The salesperson's sums: each municipality once, whatever regions it lies in.
    QSet<int> municipiosDoVendedor_;
    Money somasVendedor_[4];
};
