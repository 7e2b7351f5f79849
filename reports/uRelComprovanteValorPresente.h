// The one-page statements the lot back office hands to a buyer, 210 × 155 mm each: the present
// value for settling or amortising a lot (RLReport), a debt renegotiation (RLRenegociacao) and
// a lot refinancing (RLReport1). The form reads nothing of its own: the opening window selects
// the development's photo (SelecionarFoto_Empreendimento of the lots module) before creating
// it, fills the company, client, block, lot and value labels of one layout as text, previews
// it and frees the form. The summary bands of the three layouts share one before-print handler,
// which writes the validity date and the IGP-M reference month.
#pragma once

#include <QDate>

#include "formparts/RelatoriosEventos.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelComprovanteValorPresente : public TfFormBaseRelatorio, public IComprovanteValorPresente {
    Q_OBJECT
public:
    explicit TfRelComprovanteValorPresente(QObject* owner = nullptr);

    Report& RLRenegociacao() { return Layout(QStringLiteral("RLRenegociacao")); }
    Report& RLReport1() { return Layout(QStringLiteral("RLReport1")); }

    // The value label `nome` of whichever layout holds it (throws ReportError when none does).
    ReportControl& Rotulo(const QString& nome) override;
    // Fills the four company labels of a layout from the current company (cdsEmpresa reopened
    // and positioned on it): trade name, legal name, address line and e-mail line.
    void PreencheEmpresa(Report& layout) override;

    // The handler of RLBand1, RLBand5 and RLBand9: sets rlValidade, rlValidade3 and rlMesIGPM
    // from today's date and lets the band print.
    void RLBand1BeforePrint(bool& print);

    // "Validade : (30/04/2026)": the month's last day, the 28th for February in every year.
    static QString TextoValidade(const QDate& hoje);
    // "  % <- IGP-M Referênte Mês (03/2026)": the month before today's.
    static QString TextoMesIGPM(const QDate& hoje);
};
