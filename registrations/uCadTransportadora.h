// Carriers (TRANSPORTADORA, shared by every company; cdsTransportadora of the main client data
// module) that invoices name for the transport of goods. A carrier has a CPF or a CNPJ; a
// document another carrier already has is told when the field is left.
#pragma once

#include "formparts/uCadTabela.h"

class QGridLayout;

class TfCadTransportadora : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadTransportadora(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtNomeFantasia = nullptr;
    TDBEdit* edtRazaoSocial = nullptr;
    TDBEdit* edtCEP = nullptr;
    TDBEdit* edtUF = nullptr;
    TDBEdit* edtCPF = nullptr;
    TDBEdit* edtCNPJ = nullptr;
    TDBEdit* edtDtCadastro = nullptr;
    TDBComboLookup* cbxMunicipio = nullptr;
    TDBMemo* mmoObs = nullptr;

    // A text without any digit stands for a document or CEP not given.
    static bool SemDigitos(const QString& texto);

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    // Leaving the municipality copies its state; leaving CPF or CNPJ checks the number and
    // tells when another carrier has it. False when the field is refused.
    bool cbxMunicipioExit();
    bool edtCNPJExit();
    bool edtCPFExit();

private:
    TDBEdit* campo(QGridLayout* grade, int linha, int coluna, const QString& field, const QString& label, int tamanho);
    // A check that returns the focus to its field makes the other document field lose it:
    // that field is not checked again meanwhile (the two would hand the focus back and forth).
    bool conferindo_ = false;
    bool confereDocumento(TDBEdit* edit, const QString& coluna, bool (*valida)(const QString&), const QString& invalido);
};
