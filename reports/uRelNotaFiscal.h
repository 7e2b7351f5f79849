// The printed invoice in three layouts over dsRel (the rows of
// TDMRelClient.cdsRelNotaFiscalItem, one per item): RLReport "Espelho da Nota" (the
// note's mirror), RLReportConferencia "Dados para Conferência" and RLListagemSimples
// "Listagem Simples". The caller fills the memo rlFaturas (one line per payable) and
// previews one layout modally.
#pragma once

#include <QStringList>

#include "reports/uFormBaseRelatorio.h"

class TfRelNotaFiscal : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelNotaFiscal(QObject* owner = nullptr);

    Report& RLReportConferencia() { return Layout(QStringLiteral("RLReportConferencia")); }
    Report& RLListagemSimples() { return Layout(QStringLiteral("RLListagemSimples")); }
    // The lines of rlFaturas (in every layout that shows it).
    void SetFaturas(const QStringList& linhas);
    QStringList Faturas() const { return faturas_; }

private:
    QStringList faturas_;
};
