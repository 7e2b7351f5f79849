// The internal statement of one bank account over cdsExtratoBancario, in five layouts:
// by day (RLReport) and by period (RLReport1) with the reconciliation figures, with the chart
// entries (RLReportPlanoConta), grouped by description (RLReportExtratoAgrupado) and grouped
// by chart entry (RLReportAgrupadoPlanoConta). The by-day and by-period layouts close each
// day (or the period) with the day's balance ( B ), the own cheques still to clear ( C ),
// "Saldo Conta Corrente (A+B+C) :" ( X ), the value still to reconcile ( D ) and
// "Saldo Conta Corrente (X+D) :", and list the cheques to clear and the lines to reconcile.
//
// Imprime is the whole opening from the bank-account form: the variant dialog, the queries,
// the labels, memos and public values, the preview.
#pragma once

#include <QDate>
#include <QStringList>

#include "formparts/uFormBaseRelatorio.h"

class QWidget;

class TfRelExtratoBancario : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelExtratoBancario(QObject* owner = nullptr);

    // Set by the opener before the preview: the previous balance ( A ), the own cheques still
    // to clear ( C: negative when the setting subtracts them, else 0, left out of the balance)
    // and the value to reconcile ( D ).
    double vSaldoAnteior = 0;
    double vChequeACompensar = 0;
    double vValorAConciliar = 0;

    TRLDataSource dsChequeACompensar{QStringLiteral("dsChequeACompensar")};

    // The five variants of the dialog, and their layouts at the same index.
    static QStringList Variantes();
    static QStringList NomesLayouts();
    // Lines of a memo of the by-day and by-period layouts (`memo` names the by-day one; the
    // by-period one carries the suffix 2).
    void SetLinhas(const QString& memo, const QStringList& linhas);
    // A label of both (the same rule for the suffix).
    void SetCaption(const QString& rotulo, const QString& texto);

    // "Saldo Conta Corrente (A+B+C) :" and "Saldo Conta Corrente (X+D) :" from the day's balance.
    Money SaldoABC(const Money& saldoDia) const;
    Money SaldoXD(const Money& saldoDia) const;

    // The statement of account `idConta` (of company `idEmpresaConta`) from `inicio` to `fim`,
    // as the bank-account form prints it; false when the dialog was cancelled or nothing came.
    static bool Imprime(QWidget* owner, int idConta, int idEmpresaConta, const QDate& inicio, const QDate& fim);

private:
    Money saldoUltimaLinha_;
};
