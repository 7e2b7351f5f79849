// The follow-up contacts of one supplier in a period: RLReport over dsRel (the caller binds
// it to the follow-up list it shows) with the header labels the caller fills (rlPeriodo,
// rlNome, rlEndereco, rlCidade, rlUF, rlCEP, rlTelefone, rlCelular, rlEmail), one line per
// contact with its conversation below, and the count.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelFornecedorAcompanhamento : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelFornecedorAcompanhamento(QObject* owner = nullptr);
    // The value label of the header by its name (rlPeriodo, rlNome ...).
    void SetCabecalho(const QString& nome, const QString& texto);

protected:
    // The same report of another owner: its object name, title and the caption of its name.
    TfRelFornecedorAcompanhamento(QObject* owner, const QString& nome, const QString& titulo, const QString& rotuloNome);
};
