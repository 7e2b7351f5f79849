// The payables' printed pages. TfRelLancamentosAPagarPagamentos: the payments of one
// payable (RLReport: title "Relatório de Pagamentos dos Lançamentos a Pagar", the
// payable's header lines filled by the opener, one line per payment, the count and the
// sums) and, through the program's payment receipt, the receipt of one payment.
// TfRelLancamentosAPagar: the listed payables of a period (RLReport, landscape), with
// the document number or, for the "Nº Nota" choice, the note number in the last column.
#pragma once

#include "formparts/RelatoriosCadastros.h"
#include "formparts/uFormBaseRelatorio.h"

class TClientDataSet;
class QWidget;

class TfRelLancamentosAPagarPagamentos : public TfFormBaseRelatorio, public IPagamentosAPagar {
    Q_OBJECT
public:
    explicit TfRelLancamentosAPagarPagamentos(QObject* owner = nullptr);
    // The header lines above the payments.
    void SetCabecalho(const QStringList& linhas);

    // Previews the payments of the payable current in `lancamento` (`pagamentos` holds them).
    static void Mostra(QWidget* parent, TClientDataSet& lancamento, TClientDataSet& pagamentos);
    // Previews the receipt of the payment current in `pagamentos` (two copies, the first
    // "1ª Via - Fornecedor:"). The supplier's name is the payable's NOMEFANTASIA unless given.
    static void Recibo(QWidget* parent, TClientDataSet& lancamento, TClientDataSet& pagamentos,
                       const QString& nomeFornecedor = QString());
    void ImprimeRecibo(QWidget* parent, TClientDataSet& lancamento, TClientDataSet& pagamentos,
                       const QString& nomeFornecedor = QString()) override
    {
        Recibo(parent, lancamento, pagamentos, nomeFornecedor);
    }
};

class TfRelLancamentosAPagar : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    TfRelLancamentosAPagar(QObject* owner, bool porNota);
    void SetPeriodo(const QString& texto);
    static void Mostra(QWidget* parent, TClientDataSet& lista, bool porNota, const QString& periodo);
};
