// "Sms Corporativo": the business's accounts with the SMS providers (two fixed rows, "TWW" and
// "SMS DIGITAL", edited but never added or deleted), the balance read from the provider and the
// password changed on the provider's service. The password is never shown in clear.
#pragma once

#include "formparts/uCadTabela.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDBEdit;
class TSMS;

class TfCadEmpresas_SMS : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadEmpresas_SMS(QWidget* parent = nullptr);

    static constexpr qint64 kLogoLimite = 102000;  // bytes; 101,999 is the largest logo

    TDBEdit* edtUsuario = nullptr;
    TDBEdit* edtLote = nullptr;
    TDBEdit* edtSaldo = nullptr;
    QLineEdit* EdtSenha = nullptr;
    QPushButton* btnAlterarSenha = nullptr;
    QPushButton* btnAtualizarSaldo = nullptr;
    QPushButton* btnInserirLogo = nullptr;
    QPushButton* btnExcluirLogo = nullptr;
    QLabel* imgLogo = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_incluirUpdat() override;
    void ac_salvarUpdate() override;
    void GridDblClick() override;
    void btnInserirLogoClick();
    void btnExcluirLogoClick();
    void btnAtualizarSaldoClick();
    void btnAlterarSenhaClick();

private:
    void desabilitaIncluirExcluir();
    bool podeEditarLogo();
    void mostraLogo();
    void senhaParaEdit();
    void preencheConta(TSMS& sms);
};
