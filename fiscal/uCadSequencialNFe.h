// "Sequêncial da Nota Fiscal": the NF-e numbers used by the current company (SEQUENCIAL_NFE),
// newest first, to see them and to register or correct one, e.g. to go on with the numbering
// of notes issued elsewhere. A number is stored with eight digits at least, the series with
// three; a number already registered for the company and series is refused.
#pragma once

#include "formparts/uCadTabela.h"

class TfCadSequencialNFe : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadSequencialNFe(QWidget* parent = nullptr);

    TDBEdit* DBEdit1 = nullptr;
    TDBEdit* DBEditNumero = nullptr;
    TDBEdit* DBEditSerie = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ac_salvarExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;

protected:
    void RecarregaLista() override;
    // A number an outgoing note or a receipt of the company holds stays: the next emission
    // would take it again.
    bool ExcluiDependentes() override;
};
