// "Parâmetros para o Relatório Analítico - Créditos/Débitos": what came in and went out in a
// period of payment dates, by payment type, in three sources (receivable payments, payments of
// returned cheques, payments of miscellaneous payables), each grouped row turned into one row of
// the form's own dataset cdsAnaliticoLocal; and the position of today (receivables, customers'
// cheques and payables, overdue and to fall due), whatever the period.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

#include "platform/Money.h"

class QCheckBox;
class QLabel;
class TClientDataSet;

class TfParamRelAnaliticoCreditoDebito_Buffet : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelAnaliticoCreditoDebito_Buffet(QWidget* owner = nullptr);
    ~TfParamRelAnaliticoCreditoDebito_Buffet() override;

    QLabel* lblCreditos = nullptr;  // "SELECIONE OS CRÉDITOS"
    QLabel* lblDebitos = nullptr;   // "SELECIONE OS DÉBITOS"
    QCheckBox* cboxCreditoContasAReceber = nullptr;
    QCheckBox* cboxCreditoPagtoChequeDevolvido = nullptr;
    QCheckBox* cboxDebitoContasDiversas = nullptr;

    // The rows of the report (no provider; lives with the form).
    TClientDataSet* cdsAnaliticoLocal = nullptr;

    // The position of today, filled by GerarConsultaSQL.
    Money dContaReceber_TotalVencido, dContaReceber_TotalVencer;
    Money dContaPagar_TotalVencido, dContaPagar_TotalVencer;
    Money dChequePre_TotalVencido, dChequePre_TotalVencer, dChequePre_TotalVencerRepassado, dChequePre_TotalVencerAntecipado;
    Money dChequePre_TotalDevolvido, dChequePre_TotalDevolvidoQuitado, dChequePre_TotalDevolvidoSaldo;
    int iContaReceber_Qtd = 0, iContaPagar_Qtd = 0, iChequePre_Qtd = 0;

    // Appends one row to cdsAnaliticoLocal (opened when closed).
    void PreencherXML(int iID, const QString& sOperacao, const QString& sGrupo, const QString& sTipoPagamento,
                      const QString& sSinal, const Money& fValorCredito, const Money& fValorDebito, const Money& fValorFuturo);

    QString TextoPeriodo() const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

private:
    void preencheGrupo(int& contador, const QString& operacao, const QString& grupo, const QString& sinal);
    void totaisPosicao();
};
