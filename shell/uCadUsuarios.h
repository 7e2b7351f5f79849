// The users' registration: name, login, password (typed again at every save and
// stored as its salted digest), salesperson, profile, flags, and the companies the
// user may choose when the general setting limits the company choice.
#pragma once

#include "shell/base/uFormBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDBEdit;

class TfCadUsuarios : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadUsuarios(QWidget* parent = nullptr);

    // The users' dataset of the main client data module (users of profile 0 left out).
    static TClientDataSet* cdsUsuario();

    TDBEdit* edtNome = nullptr;
    TDBEdit* edtLogin = nullptr;
    QLineEdit* EdtSenha = nullptr;
    QComboBox* cbVendedor = nullptr;
    QComboBox* cbPerfil = nullptr;
    QComboBox* cbAtivo = nullptr;
    QCheckBox* chkAdministrador = nullptr;
    QCheckBox* chkAutorizacao = nullptr;
    QCheckBox* chkAuditorCaixa = nullptr;

    // The companies tab.
    QWidget* tshEmpresas = nullptr;
    QTableView* GridEmpresas = nullptr;
    QComboBox* cbEmpresa = nullptr;
    QPushButton* btIncluirEmpresa = nullptr;
    QPushButton* btAlterarEmpresa = nullptr;
    QPushButton* btExcluirEmpresa = nullptr;
    QPushButton* btCancelarEmpresa = nullptr;
    QPushButton* btSalvarEmpresa = nullptr;

    void CarregaEmpresasUsuario();
    // Fills the "Perfil:" list from the profiles as they are now, keeping the choice.
    void CarregaPerfis();
    // Why the logged-in user may not save the row being edited with these values (empty when
    // he may): only an administrator grants or removes the administrator's access, changes
    // another user (and so his password, typed at every save), edits an administrator's row,
    // or changes a profile or a release; a new user gets no profile granting more than the
    // maker's own and no release the maker does not hold. Checked against the rows as the
    // database holds them (the maker's too), not as the form or the login read them.
    static QString ConfereDireitoGravar(TClientDataSet& ds, bool administrador, const QVariant& perfil, bool autoriza, bool audita);

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void pagCadastroShow() override;
    void btIncluirEmpresaClick();
    void btAlterarEmpresaClick();
    void btExcluirEmpresaClick();
    void btCancelarEmpresaClick();
    void btSalvarEmpresaClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregaListas();
    void mostraLinha();      // the current row into the unbound controls
    void gravaControles();   // the unbound controls into the row being edited
    void atualizaBotoesEmpresa();
    bool carregando_ = false;
};
