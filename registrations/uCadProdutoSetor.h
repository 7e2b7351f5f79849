// Product sectors (PRODUTOSETOR, shared by every company) with their numbered sub-sectors
// (PRODUTOSUBSETOR): a sector saved for the first time gets sub-sector 1 "Sub-Setor Padrão";
// further sub-sectors take one more than the sector's highest number and are saved at once
// from the sub-sector bar of the register page.
#pragma once

#include "formparts/uCadTabela.h"

class QAction;
class QToolBar;
class QWidget;

class TfCadProdutoSetor : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadProdutoSetor(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtOrdem = nullptr;
    TDBCheckBoxSN* chkItemUnico = nullptr;
    TDBCheckBoxSN* chkMostrarPDV = nullptr;
    TDBCheckBoxSN* chkMostrarAPP = nullptr;
    TDBCheckBoxSN* chkAdicionais = nullptr;

    QWidget* pnlSubSetor = nullptr;
    TDBEdit* edtSubDescricao = nullptr;
    TDBEdit* edtSubMargem = nullptr;
    QTableView* GridSubSetor = nullptr;
    QToolBar* BarraSubSetor = nullptr;
    QAction* ac_subIncluir = nullptr;
    QAction* ac_subalterar = nullptr;
    QAction* ac_subexcluir = nullptr;
    QAction* ac_subcancelar = nullptr;
    QAction* ac_subsalvar = nullptr;
    QAction* ac_subnavprimeiro = nullptr;
    QAction* ac_subnavanterior = nullptr;
    QAction* ac_subnavproximo = nullptr;
    QAction* ac_subnavultimo = nullptr;
    QAction* ac_subpadraoimprimir = nullptr;
    QAction* ac_subpadraoexportacao = nullptr;

    // True between Incluir and the save of a new sector.
    bool bInserindo = false;

    static TClientDataSet* cdsProdutoSetor();
    static TClientDataSet* cdsProdutoSubSetor();

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void bbLocalizarClick() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;

    void ac_subIncluirExecute();
    void ac_subalterarExecute();
    void ac_subexcluirExecute();
    void ac_subcancelarExecute();
    void ac_subsalvarExecute();
    void ac_subpadraoimprimirExecute();
    // Loads the sub-sectors of the current sector (closes the list without a sector).
    void CarregaSubSetores();
    void AtualizaAcoesSubSetor();

protected:
    // The sector's sub-sectors go with it (a sector that products hold is refused by its key,
    // and they stay).
    bool ExcluiDependentes() override;

private:
    void habilitaSubSetor(bool on);
    int setorAtual();
};
