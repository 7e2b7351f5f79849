// The follow-up entry dialog: inserts or edits one follow-up record (of a client or of a
// supplier) on a follow-up dataset of TDMCRM_Client. The caller sets bInserir (and the
// owner's id for an insert), shows it modally and reads bConfirmar and iID.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;
class TDBComboLookup;
class TDBEdit;
class TDBMemo;

// A radio group bound to a one-letter or word field: each button writes its value.
class TDBRadioGroupCRM;

class TfCadAcompanhamento : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    // `colunaDono` is the owner's column of the record (ID_CLIENTE, ID_FORNECEDOR).
    TfCadAcompanhamento(QWidget* parent, const QString& nome, const QString& caption, TClientDataSet* ds,
                        const QString& colunaDono);

    QDateEdit* JvDBDateEditData = nullptr;
    TDBEdit* DBEditHora = nullptr;
    TDBComboLookup* dbl_id_CanalContato = nullptr;
    TDBEdit* DBEditContato = nullptr;
    QGroupBox* DBrgTipoDeContato = nullptr;
    QGroupBox* DBrgMotivo = nullptr;
    QComboBox* DBcboxMotivoTipo = nullptr;
    TDBMemo* DBMemoConversa = nullptr;

    // The chosen button's value of a radio group (empty when none).
    QString ValorRadio(QGroupBox* g) const;
    void MarcaRadio(QGroupBox* g, const QString& valor);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void Preencher_Motivo_Tipo();

protected:
    // The owner a new record is written for.
    virtual int IdDono() const = 0;

private:
    void refresca();
    QButtonGroup* tipo_ = nullptr;
    QButtonGroup* motivo_ = nullptr;
    bool carregando_ = false;
    QString colunaDono_;
};
