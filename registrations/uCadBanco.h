// Banks (BANCO, shared; cdsBanco of the second client data module): the clearing number and name
// that bank accounts and cheques name.
#pragma once

#include "formparts/uCadTabela.h"

class TfCadBanco : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadBanco(QWidget* parent = nullptr);

    static TClientDataSet* cdsBanco();

    TDBEdit* edtID = nullptr;
    TDBEdit* edtCodigo = nullptr;
    TDBEdit* edtNome = nullptr;
    TDBEdit* edtURL = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_imprimirExecute() override;

protected:
    // A bank that accounts are kept at or received cheques are drawn on (they are deposited,
    // returned and claimed by it) is not deleted: refused with the message naming them, in the
    // deletion's transaction.
    bool ExcluiDependentes() override;
};
