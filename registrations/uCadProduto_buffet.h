// The product and service registration of the buffet edition (PRODUTO): the product row, its
// suppliers (PRODUTO_FORNECEDOR), its JPEG photo, one stock row per company (PRODUTOESTOQUE)
// and the current company's minimum stock, all written together at Salvar in one
// transaction; supplier links added or removed while editing wait for that save, so Cancelar
// leaves nothing behind. Tabs: 0 "Cadastro", 1 "Foto", 2 "Nota Fiscal (Entrada/Saida)" (the
// product's invoice items with their filters and totals) and 3 "???" (empty).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

#include "data/SqlFragment.h"
#include "shell/base/uFormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TDBCheckBoxSN;
class TDBComboLookup;
class TDBComboValores;
class TDBEdit;
class TDBMemo;

class TfCadProduto_buffet : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadProduto_buffet(QWidget* parent = nullptr);

    // ---- "Cadastro"
    TDBEdit* edtID = nullptr;
    TDBEdit* edtCODBAR = nullptr;
    TDBComboLookup* cbSetor = nullptr;
    QLineEdit* edtIDSubSetor = nullptr;
    QLabel* lblSubSetor = nullptr;
    QToolButton* sbSubSetor = nullptr;
    TDBComboLookup* cbUnidade = nullptr;
    TDBEdit* edtDESCRICAOECF = nullptr;
    TDBEdit* edtDESCRICAOLONGA = nullptr;
    TDBEdit* edtREFFABRICANTE = nullptr;
    TDBComboLookup* cbNCM = nullptr;
    QLabel* lblNCMDescricao = nullptr;
    TDBEdit* edtCST = nullptr;
    TDBEdit* edtCOMISSAO = nullptr;
    TDBComboLookup* cbMarca = nullptr;
    TDBComboValores* cbServico = nullptr;
    TDBCheckBoxSN* chkAtivo = nullptr;
    TDBEdit* edtPRCOMPRA = nullptr;
    TDBEdit* edtPRCUSTO = nullptr;
    TDBEdit* edtPRVENDA = nullptr;  // not shown: the sale price is the cost price
    QLineEdit* edtEstoque = nullptr;
    QLineEdit* edtEstoqueMinimo = nullptr;
    QLineEdit* edtUltimoBalanco = nullptr;
    QLineEdit* edtDtUltimoBalanco = nullptr;
    TDBEdit* edtDATA_ALT = nullptr;
    QLineEdit* edtIDFornecedor = nullptr;
    QToolButton* sbFornecedor = nullptr;
    QPushButton* btInserirFornecedor = nullptr;
    QPushButton* btExcluirFornecedor = nullptr;
    QTableView* GridFornecedores = nullptr;

    // ---- "Foto"
    QWidget* tshFoto = nullptr;
    QLabel* imgFoto = nullptr;
    QLabel* lblTamanhoFoto = nullptr;
    QPushButton* btInserirFoto = nullptr;
    QPushButton* btExcluirFoto = nullptr;

    // ---- "Nota Fiscal (Entrada/Saida)"
    QWidget* tshNotaFiscal = nullptr;
    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    QComboBox* cbFiltroTipoNF = nullptr;
    QComboBox* cbStatusNF = nullptr;
    QPushButton* btFiltrar = nullptr;
    QPushButton* btRelatorioNF = nullptr;
    QTableView* GridNotas = nullptr;
    QLabel* lblQtdEntrada = nullptr;
    QLabel* lblTotalEntrada = nullptr;
    QLabel* lblQtdSaida = nullptr;
    QLabel* lblTotalSaida = nullptr;
    QLabel* lblQtdTrocas = nullptr;
    QLabel* lblTotalTrocas = nullptr;
    QLabel* lblInativos = nullptr;

    // The photo as it will be stored at Salvar (empty: none).
    const QByteArray& FotoAtual() const { return foto_; }
    // Supplier links waiting for the save.
    const std::vector<int>& FornecedoresIncluidos() const { return fornIncluidos_; }

    // Each of the nine required checks in order: the message, tab 0, the focus, and Abort.
    void VerificaObrigatorios();
    // The stock fields of the current product in the current company.
    void CarregaEstoque();
    // The supplier list of the current product, with the links waiting for the save.
    void CarregaFornecedores();
    void CarregaFoto();
    // The invoice items of the product in the period with the extra condition, and the totals.
    void CarregaNotas(const SqlFragment& condicao);
    void CalculaTotaisNotas();

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    bool ExcluiDependentes() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;

    void edtIDFornecedorEnter();
    void sbFornecedorClick();
    void btInserirFornecedorClick();
    void btExcluirFornecedorClick();
    void sbSubSetorClick();
    void btInserirFotoClick();
    void btExcluirFotoClick();
    void tshNotaFiscalShow();
    void btFiltrarClick();
    void btRelatorioNFClick();
    void edtDESCRICAOECFExit();

protected:
    bool GravaDependentes() override;
    void DesfazDependentes() override;
    void DependentesGravados() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildCadastro();
    void buildFoto();
    void buildNotaFiscal();
    [[noreturn]] void recusa(const QString& mensagem, QWidget* foco);
    void mostraTabsEdicao(bool edicao);
    void carregaDetalhes();
    void precosDaEmpresa();
    void carregaSubSetor();
    void mostraFoto();
    void depoisDeMover(bool subSetor);
    int idProduto() const;
    int idSetorEscolhido() const;
    void limpaPendentes();
    bool salvaDependentesFeito_ = false;

    QByteArray foto_;
    std::vector<int> fornIncluidos_, fornExcluidos_;
};
