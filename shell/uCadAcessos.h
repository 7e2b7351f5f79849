// The per-user form accesses (table ACESSOS): user, form name and five flags.
#pragma once

#include "shell/base/uFormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TClientDataSet;

class TfCadAcessos : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadAcessos(QWidget* parent = nullptr);

    static TClientDataSet* cdsAcessos();

    QComboBox* cbUsuario = nullptr;
    QComboBox* cbFormulario = nullptr;
    QCheckBox* chk[5] = {};  // Incluir, Alterar, Excluir, Consultar, Imprimir
    QLabel* lblComoValem = nullptr;  // what an access row does

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_excluirExecute() override;

private:
    void recarrega();
    void mostraLinha();
};
