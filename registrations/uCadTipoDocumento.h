// Document types of receivables and payables (TIPODOCUMENTO, shared; cdsTipoDocumento of the
// second client data module).
#pragma once

#include "formparts/uCadTabela.h"

class TfCadTipoDocumento : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadTipoDocumento(QWidget* parent = nullptr);

    static TClientDataSet* cdsTipoDocumento();

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_imprimirExecute() override;
};
