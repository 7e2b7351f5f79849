// The salespeople's sales regions of the current company ("Região do Vendedor"): a region is
// a named set of municipalities of one salesperson (VENDEDOR_REGIAO with its cities in
// VENDEDOR_REGIAO_MUNICIPIO). Within a company a municipality belongs to one region at most;
// a city row carries its region's salesperson, and a change of the region's salesperson is
// carried into its cities (on request) in the same transaction as the region's save. A region
// whose salesperson has receipts stays; deleting a region deletes its cities with it.
#pragma once

#include <functional>

#include "formparts/uCadTabela.h"

class QAction;
class QLabel;
class QTableView;
class QToolBar;

class TfCadVendedor_Regiao : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadVendedor_Regiao(QWidget* parent = nullptr);

    // True while a new region is being included; the region's salesperson when an alteration began.
    bool bInserindo = false;
    int nIdVendedorAlterar = 0;

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBComboLookup* cbxVendedor = nullptr;
    TDBComboLookup* cbxMunicipio = nullptr;  // the city row's municipality
    QLabel* lblUF = nullptr;
    QToolBar* BarraCidades = nullptr;
    QTableView* GridCidades = nullptr;
    QAction* ac_cid_incluir = nullptr;
    QAction* ac_cid_alterar = nullptr;
    QAction* ac_cid_excluir = nullptr;
    QAction* ac_cid_cancelar = nullptr;
    QAction* ac_cid_salvar = nullptr;

    TClientDataSet* Cidades() const;
    // The salespeople of the current company (ID, NOME) the list offers.
    TClientDataSet* Vendedores() const { return vendedores_; }

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void pagCadastroShow() override;
    void ac_cid_incluirExecute();
    void ac_cid_excluirExecute();
    void ac_cid_cancelarExecute();
    void ac_cid_salvarExecute();
    // The city toolbar follows the city dataset's state.
    void AtualizaAcoesCidades();

protected:
    bool GravaDependentes() override;

private:
    void carregaCidades(bool empresaCorrente);
    void navega(const std::function<void()>& mover);
    void reabreVendedores();
    TClientDataSet* vendedores_ = nullptr;
    int moverCidadesDe_ = 0;  // the old salesperson whose cities the save moves (0: none)
};
