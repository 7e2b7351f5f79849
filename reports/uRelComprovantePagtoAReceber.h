// The payment receipt of a receivable: two identical copies on one page ("1ª Via -
// Cliente" and "2ª Via - Empresa"), each with the company header, the receivable, the
// payment with its charges, the balance left and the payment type. The caller fills the
// value labels of both copies (rlID/rlID2 ... rlTipoPagto1/rlTipoPagto2) and previews
// RLReport modally.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelComprovantePagtoAReceber : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelComprovantePagtoAReceber(QObject* owner = nullptr);

    // The value labels of one copy by their base name: "rlID" is rlID on the first copy
    // and rlID2 on the second; "rlTipoPagto" and "rlTipoDocPago" are ...1 and ...2.
    static QStringList NomesCampos();
    // Sets the same text on the label of both copies.
    void SetCampo(const QString& nomeBase, const QString& texto);
    // The label of one copy (1 or 2).
    ReportControl& Campo(const QString& nomeBase, int via);
};
