// The cash book's reports. TfRelCaixa: one cash day (RLReport "Caixa": the day's block with
// the lines to check the drawer against, from cdsCaixa; the signature line; the memos RLVendas,
// RLContasRec, RLContasPag filled by the caller, and the drawer amounts per payment type
// rlCartaoPDV, rlValorCartaoPDV, rlValorVendido, rlValorDif), and its conciliation
// (RLReportConciliacao: the day's block, the bank accounts' balances of the day,
// rlTotalGeralCaixa, rlTotalGeralBanco, rlTotalGeral). TfRelCaixa_Movimento: the movements of cdsCaixa_Movimento
// day by day (RLReport), credits and debits apart with the service orders' payments per type
// (RLReportPorTipo: the memos RLMemo, RLMemoValor) and a day's (RLReportIndividualCaixa), each
// with the sums of credits and debits and their "Resultado : "; the caller sets rlMensagem.
// TfRelCaixaResumoPeriodo: the listed days of a period (RLReport, landscape, over cdsCaixa),
// with the drawer amounts per payment type of the point of sale when there are any.
#pragma once

#include <QDate>

#include "formparts/uFormBaseRelatorio.h"

class TClientDataSet;

class TfRelCaixa : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCaixa(QObject* owner = nullptr);
    Report& RLReportConciliacao() { return Layout(QStringLiteral("RLReportConciliacao")); }
    // The lines of a memo (RLVendas, RLContasRec, RLContasPag, rlCartaoPDV, ...).
    void SetLinhas(const QString& memo, const QStringList& linhas);
    void SetCaption(const QString& label, const QString& texto);
    // The day's balances of the bank accounts the conciliation lists (NOME, AGENCIA, NUM_CONTA,
    // CORRENTISTA, DATA, xSaldo).
    void SetSaldosBancarios(TClientDataSet* saldos);
    TRLDataSource dsConciliacao{QStringLiteral("dsConciliacao")};
    TRLDataSource dsBancos{QStringLiteral("dsBancos")};
};

class TfRelCaixa_Movimento : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCaixa_Movimento(QObject* owner = nullptr);
    Report& RLReportPorTipo() { return Layout(QStringLiteral("RLReportPorTipo")); }
    Report& RLReportIndividualCaixa() { return Layout(QStringLiteral("RLReportIndividualCaixa")); }
    // rlMensagem of the day-by-day listing and of the day's one.
    void SetMensagem(const QString& texto);
};

class TfRelCaixaResumoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCaixaResumoPeriodo(QObject* owner = nullptr);
    void SetPeriodo(const QDate& inicio, const QDate& fim);  // rlMensagem
    // The point-of-sale section of the summary (rlCartaoPDV, rlValorCartaoPDV, rlValorVendido,
    // rlValorDif with their captions), hidden until there are amounts to show.
    void MostraValoresPDV(bool mostra);
};
