// The payment receipt of an instalment: two framed copies side by side on one sheet ("1ª Via -
// Cliente" and "2ª Via - Empresa"), each with the company's logo, the instalment, the payment
// with its charges, the kind of account, the balance left and the payment type. Three layouts:
// RLReport, the proof of payment on a 210 x 125 mm sheet; RLReport2, the receipt of an
// instalment not yet paid, with blank lines for the payment to be written by hand and the
// balance hidden; RLReport3, the proof again on A4 with the "CL" labels. The opener writes the
// value labels of both copies and previews one layout modally.
#pragma once

#include "formparts/RelatoriosCadastros.h"
#include "formparts/uFormBaseRelatorio.h"

// The layouts' enumeration (Comprovante, Recibo, Clinica) is IComprovantePagamento's.
class TfRelComprovantePagtoAReceber : public TfFormBaseRelatorio, public IComprovantePagamento {
    Q_OBJECT
public:
    explicit TfRelComprovantePagtoAReceber(QObject* owner = nullptr);

    // The value labels of one copy by their base name (rlID, rlParcela ... rlTipoPagto, rlSaldo, rlTipoDocPago).
    static QStringList NomesCampos();
    // The name of a value label in a layout's copy (1 or 2): rlID / rlID2 in RLReport, rlID3 / rlID4
    // in RLReport2, rlIDCL1 / rlIDCL2 in RLReport3; rlTipoPagto1 and rlTipoDocPago1 on RLReport's
    // first copy, rlTipoDocPago1CL1 on RLReport3's.
    static QString NomeNaVia(const QString& nomeBase, int via, TLayout layout = Comprovante);
    // Sets the same text on the label of both copies; a label the layout prints as a blank line
    // (the payment of RLReport2) keeps its line.
    void SetCampo(const QString& nomeBase, const QString& texto, TLayout layout = Comprovante) override;
    // The label of one copy (1 or 2).
    ReportControl& Campo(const QString& nomeBase, int via, TLayout layout = Comprovante);
    Report& RLReport2() { return Layout(QStringLiteral("RLReport2")); }
    Report& RLReport3() { return Layout(QStringLiteral("RLReport3")); }
    Report& Layout(TLayout layout) override;
    using TfFormBaseRelatorio::Layout;
};
