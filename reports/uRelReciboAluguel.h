// The rent receipt: the charges a tenant pays (rent, IPTU, insurance, condominium ...), the amount
// in words, the reference month (the month before the due date), the property, the due and
// payment dates and the issuing company. Four layouts over the rentals module's cdsRelRecibo:
// RLReport, one copy (the receivables form); RLReport1, two copies side by side of a charge not
// yet paid, the payment date left to be written by hand; RLReport2, two copies of the payments of
// one day; rlReportCDS, two copies per rent over the form's own dataset cdsDados (no operation
// fills it). The opener selects the data, previews one layout and frees the form.
#pragma once

#include <QDate>

#include "formparts/uFormBaseRelatorio.h"

class TClientDataSet;

class TfRelReciboAluguel : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelReciboAluguel(QObject* owner = nullptr);
    ~TfRelReciboAluguel() override;

    Report& RLReport1() { return Layout(QStringLiteral("RLReport1")); }
    Report& RLReport2() { return Layout(QStringLiteral("RLReport2")); }
    Report& rlReportCDS() { return Layout(QStringLiteral("rlReportCDS")); }
    TClientDataSet* cdsDados() const { return cdsDados_.get(); }

    // "mm/yyyy" of the month before the due date (due 10/01/2027 gives "12/2026").
    static QString MesReferencia(const QDate& vencimento);

private:
    // Fills the amount in words and the month of a layout from its dataset's rows.
    void preencheResumo(Report& r, const char* campoSoma, const QStringList& extensos, const QStringList& meses);
    std::unique_ptr<TClientDataSet> cdsDados_;
    TRLDataSource dsDados_{QStringLiteral("dsDados")};
};
