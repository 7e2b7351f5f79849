// "Acompanhamento do Cliente": inserts or edits one follow-up record of a client on
// TDMCRM_Client.cdsCliente_Acompanhar. The caller sets bInserir (and id_cliente for an
// insert), shows it modally and reads bConfirmar.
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

class TfCadAcompanhamentoCliente : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadAcompanhamentoCliente(QWidget* parent = nullptr);

    int id_cliente = 0;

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

private:
    void refresca();
    QButtonGroup* tipo_ = nullptr;
    QButtonGroup* motivo_ = nullptr;
    bool carregando_ = false;
};
