// The statement of a bank account in five layouts: by day (RLReport), by period
// (RLReportPeriodo), with the chart entries (RLReportPlanoConta), grouped by description
// (RLReportAgrupadoDescricao) and grouped by chart entry (RLReportAgrupadoPlanoConta), each
// with its period label. The day and period layouts close with the previous balance ( A ),
// the cheques to clear ( B ), the amount to reconcile ( C ) and their sum, and with the
// balance of the last day printed ( X ) plus what is still pending ( D = B + C ); the open
// cheques and the entries to reconcile are listed as memo columns the caller fills.
#pragma once

#include <QDate>
#include <QStringList>

#include "platform/Money.h"
#include "reports/uFormBaseRelatorio.h"

class TfRelExtratoBancario : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelExtratoBancario(QObject* owner = nullptr);

    double vSaldoAnteior = 0;
    double vChequeACompensar = 0;
    double vValorAConciliar = 0;

    TRLDataSource dsAgrupado{QStringLiteral("dsAgrupado")};

    static QStringList NomesLayouts();
    void SetPeriodo(const QDate& inicio, const QDate& fim);
    void SetLinhas(const QString& memo, const QStringList& linhas);
    // The five figures: the captions from the public doubles and the last day's balance.
    void CalculaTotais(Money saldoUltimoDia);
    Money SaldoABC() const;
    Money SaldoXD() const { return xd_; }

private:
    Money xd_;
};
