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

#include "formparts/RelatoriosFinanceiros.h"
#include "formparts/uFormBaseRelatorio.h"

class TClientDataSet;

class TfRelCaixa : public TfFormBaseRelatorio, public ICaixaDia {
    Q_OBJECT
public:
    explicit TfRelCaixa(QObject* owner = nullptr);
    Report& RLReportConciliacao() { return Layout(QStringLiteral("RLReportConciliacao")); }
    void SetLinhas(const QString& memo, const QStringList& linhas) override;
    void SetCaption(const QString& label, const QString& texto) override;
    void SetSaldosBancarios(TClientDataSet* saldos) override;
    TRLDataSource dsConciliacao{QStringLiteral("dsConciliacao")};
    TRLDataSource dsBancos{QStringLiteral("dsBancos")};
};

class TfRelCaixa_Movimento : public TfFormBaseRelatorio, public ICaixaMovimento {
    Q_OBJECT
public:
    explicit TfRelCaixa_Movimento(QObject* owner = nullptr);
    Report& RLReportPorTipo() { return Layout(QStringLiteral("RLReportPorTipo")); }
    Report& RLReportIndividualCaixa() { return Layout(QStringLiteral("RLReportIndividualCaixa")); }
    void SetMensagem(const QString& texto) override;
};

class TfRelCaixaResumoPeriodo : public TfFormBaseRelatorio, public ICaixaResumoPeriodo {
    Q_OBJECT
public:
    explicit TfRelCaixaResumoPeriodo(QObject* owner = nullptr);
    void SetPeriodo(const QDate& inicio, const QDate& fim) override;
    // The point-of-sale section of the summary (rlCartaoPDV, rlValorCartaoPDV, rlValorVendido,
    // rlValorDif with their captions), hidden until there are amounts to show.
    void MostraValoresPDV(bool mostra);
};
