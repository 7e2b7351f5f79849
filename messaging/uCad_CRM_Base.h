// What the eight CRM lookup-table forms share: the dataset of the follow-up data module
// shown whole (any filter another part of the program left on it is switched off), the
// key and the text column on the register page, the focus on the text after insert and
// edit, and for some of them a save that refuses an empty description.
#pragma once

#include "formparts/uCadTabela.h"

class TfCad_CRM_Base : public TfCadTabela {
    Q_OBJECT
public:
    struct Definicao {
        QString nome, caption, dataset, tabela, colunaTexto, rotuloTexto, tituloGrupo;
        int tamanho = 60;
        bool verificaDescricao = false;
        bool escondeFiltro = true;
    };
    TfCad_CRM_Base(QWidget* parent, const Definicao& d);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;

    // The form's dataset, unfiltered.
    static TClientDataSet* DataSetCRM(const QString& dataset);

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;

protected:
    // An entry that a client, supplier, honoree or follow-up record still names is refused.
    bool ExcluiDependentes() override;
    // Runs before the base save, after the description check.
    virtual void antesDeGravar() {}

private:
    bool verifica_ = false;
    QString tabela_;
};
