// The cash book's reports. TfRelCaixa: one cash day (RLReport: the day's figures from
// cdsCaixa, the memos RLVendas, RLContasRec, RLContasPag filled by the caller, and the
// drawer amounts per payment type rlCartaoPDV, rlValorCartaoPDV, rlValorVendido,
// rlValorDif), and its conciliation (RLReportConciliacao: rlTotalGeralCaixa,
// rlTotalGeralBanco, rlTotalGeral). TfRelCaixa_Movimento: a day's movements
// (RLReportIndividualCaixa over cdsCaixa_Movimento, the caller sets rlMensagem).
// TfRelCaixaResumoPeriodo: the listed days of a period (RLReport, landscape, over cdsCaixa).
#pragma once

#include <QDate>

#include "reports/uFormBaseRelatorio.h"

class TfRelCaixa : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCaixa(QObject* owner = nullptr);
    Report& RLReportConciliacao() { return Layout(QStringLiteral("RLReportConciliacao")); }
    // The lines of a memo (RLVendas, RLContasRec, RLContasPag, rlCartaoPDV, ...).
    void SetLinhas(const QString& memo, const QStringList& linhas);
    void SetCaption(const QString& label, const QString& texto);
    TRLDataSource dsConciliacao{QStringLiteral("dsConciliacao")};
};

class TfRelCaixa_Movimento : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCaixa_Movimento(QObject* owner = nullptr);
    Report& RLReportIndividualCaixa() { return RLReport(); }
    void SetMensagem(const QString& texto);
};

class TfRelCaixaResumoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCaixaResumoPeriodo(QObject* owner = nullptr);
    void SetPeriodo(const QDate& inicio, const QDate& fim);
};
