// The follow-up contacts of one client in a period: the supplier's follow-up report with the
// client's title and name caption (rlPeriodo, rlNome, rlEndereco, rlCidade, rlUF, rlCEP,
// rlTelefone, rlCelular, rlEmail filled by the caller; dsRel bound to the list shown).
#pragma once

#include "reports/uRelFornecedorAcompanhamento.h"

class TfRelClienteAcompanhamento : public TfRelFornecedorAcompanhamento {
    Q_OBJECT
public:
    explicit TfRelClienteAcompanhamento(QObject* owner = nullptr)
        : TfRelFornecedorAcompanhamento(owner, QStringLiteral("fRelClienteAcompanhamento"),
                                        QStringLiteral("Hístórico de acompanhamento do Cliente."),
                                        QStringLiteral("Nome do Cliente:"))
    {
    }
};
