// The prints of the received cheques over TDMClient2's cheque listing
// (cdsConsulta_Cheque_Externo): the simple listing RLReport, the detailed listing
// RLReportDetalhada with the counts and totals of the deposited, anticipated, returned,
// passed-on and settled cheques, the listings grouped by salesperson, by holder and by
// salesperson and city (the collection), and the passed-on cheques; every listing ends with
// its totals, the term statistics and the average term. RLReportFicha is the record sheet of
// the current row of TDMClient.cdsCheque_Externo: the cheque, its remarks, the pass-on and
// return status lines the opener fills (rlStatusRepasse, rlRepassadoPara,
// rlMemoRepasseMotivo, rlStatusDevolvido), the return totals and its payments
// (cdsCheque_Externo_Dev_Pagto) in the header band RLBandHeader.
#pragma once

#include "formparts/RelatoriosFinanceiros.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelCheque_Externo_Lista : public TfFormBaseRelatorio, public IChequesRecebidosLista {
    Q_OBJECT
public:
    explicit TfRelCheque_Externo_Lista(QObject* owner = nullptr);

    TRLDataSource dsFicha{QStringLiteral("dsFicha")};
    TRLDataSource dsDevolvido{QStringLiteral("dsDevolvido")};
    TRLDataSource dsPagamentos{QStringLiteral("dsPagamentos")};

    // What the detailed listing counts line by line; a cheque may count in several pairs.
    struct TotaisDetalhada {
        Money totalDepositado, totalAntecipado, totalDevolvido, totalDevQuitado, totalRepassado;
        // What is still owed on the returned cheques not settled.
        Money saldoDevolvido;
        int qtdDepositado = 0, qtdAntecipado = 0, qtdDevolvido = 0, qtdDevQuitado = 0, qtdRepassado = 0;
        void Conta(const QString& depositado, const QString& antecipado, const QString& devolvido, const QString& repassado,
                   const QString& quitado, const Money& valor, const Money& saldo);
    };
    TotaisDetalhada totais;

    Report& RLReportDetalhada() { return Layout(QStringLiteral("RLReportDetalhada")); }
    Report& RLReportFicha() { return Layout(QStringLiteral("RLReportFicha")); }
    void MostraDevolvido(bool mostrar) override;
};
