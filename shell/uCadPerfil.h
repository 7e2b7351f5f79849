// The profiles' registration: name and description of a profile and, per action of
// the main window, whether the action is enabled and the five rights of the form it
// opens. The permission rows are saved together with the profile.
#pragma once

#include "platform/ClientDataSet.h"
#include "shell/base/uFormBase.h"
#include "shell/uUsuario.h"

class QComboBox;
class QPushButton;
class QTableView;
class TDBEdit;

class TfCadPerfil : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadPerfil(QWidget* parent = nullptr);
    // With the action list to offer (otherwise the main window's, taken when shown).
    TfCadPerfil(QWidget* parent, const TAcoes& ActionList);

    static TClientDataSet* cdsPerfil();
    static TClientDataSet* cdsPerfil_Permissao();

    TDBEdit* edtNome = nullptr;
    TDBEdit* edtDescricao = nullptr;
    QTableView* GridPermissoes = nullptr;
    QComboBox* cbColuna = nullptr;
    QPushButton* btMarcarTudo = nullptr;
    QPushButton* btDesmarcarTudo = nullptr;
    QPushButton* btInverter = nullptr;
    QPushButton* btCarregarPadrao = nullptr;

    // The six flag columns in the order of the column chooser.
    static const QStringList& ColunasFlags();

    // Adds a row for every action that has none yet ("V" for the action and for viewing).
    void AdicionaAcoesSemLinha();
    // Toggles one flag of the current permission row.
    void AlternaFlag(const QString& coluna);
    // Sets every row's chosen column ("Tudo": all six) to "V" or "F"; inverts with Inverte.
    void MarcaColuna(const QString& rotulo, const QString& valor);
    void InverteColuna(const QString& rotulo);
    void CarregarPadrao();

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void pagCadastroShow() override;

protected:
    bool GravaDependentes() override;
    bool ExcluiDependentes() override;
    void DesfazDependentes() override;
    void DependentesGravados() override;

private:
    void montaTela();
    void carregaPermissoes();
    QStringList colunasDoRotulo(const QString& rotulo) const;
    TAcoes acoes_;
    bool acoesDadas_ = false;
    bool salvando_ = false;
    TClientDataSet::ChangeLogState permAntes_;  // the permission rows before the save applied them
    bool permGuardada_ = false;
};
