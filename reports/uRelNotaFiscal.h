// The printed invoice over dsRel (TDMRelClient.cdsRelNotaFiscalItem, one row per item of the
// note) in three layouts: RLReport, the note's mirror with its tax block; RLReportConferencia,
// the detailed conference version (landscape); RLListagemSimples, a simple listing. The note
// block heads every page. The opener writes the instalment lines into the invoice memos
// (rlFaturas of the mirror, RLMemo1 of the conference layout) and previews one layout.
#pragma once

#include <QStringList>

#include "formparts/RelatoriosVendas.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelNotaFiscal : public TfFormBaseRelatorio, public IRelNotaFiscal {
    Q_OBJECT
public:
    explicit TfRelNotaFiscal(QObject* owner = nullptr);

    Report& RLReportConferencia() { return Layout(QStringLiteral("RLReportConferencia")); }
    Report& RLListagemSimples() { return Layout(QStringLiteral("RLListagemSimples")); }
    // The lines of both invoice memos.
    void SetFaturas(const QStringList& linhas) override;
    QStringList Faturas() const { return faturas_; }

private:
    QStringList faturas_;
};
