// "Relatório de Lançamentos a Receber": the receivables of the accounts-receivable list
// (dsRel: cdsConsulta_A_Receber) with the period and filters as subtitle (rlSubTitulo),
// one line per receivable and the count and sums of the original value, balance, total
// owed and total received at the end. A4 landscape.
#pragma once

#include <QDate>

#include "formparts/RelatoriosFinanceiros.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentosAReceber : public TfFormBaseRelatorio, public ILancamentosAReceber {
    Q_OBJECT
public:
    explicit TfRelLancamentosAReceber(QObject* owner = nullptr);
    void SetSubTitulo(const QDate& inicio, const QDate& fim, const QString& filtroDocumento, const QString& filtroSaldo) override;
};
