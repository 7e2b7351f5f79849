// "Pacotes Buffet Infantil": the party packages of the current company with their items and
// prices, and the two texts every printed package list carries (the promotion text and the
// payment terms of the general settings). Prices and items are written at once by their
// dialogs and deletions; a new package is written as soon as its first price is entered.
#pragma once

#include "shell/base/uFormBase.h"

class QPushButton;
class TDBCheckBoxSN;
class TDBMemo;

class TfCadBuffet_Inf_Pacotes : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadBuffet_Inf_Pacotes(QWidget* parent = nullptr);

    // tab 0
    QWidget* PainelDados = nullptr;
    QWidget* PainelPrecos = nullptr;
    TDBEdit* DBEditID = nullptr;
    TDBEdit* DBEditNomePacote = nullptr;
    TDBEdit* DBEditCortesia = nullptr;
    TDBEdit* DBEditDuracao = nullptr;
    TDBMemo* DBMemoObs = nullptr;
    TDBCheckBoxSN* DBCheckBoxAtivo = nullptr;
    QPushButton* sbInserir_Preco = nullptr;
    QPushButton* sbExcluir_Homenageado = nullptr;
    QPushButton* sbAlterar_Preco = nullptr;
    QTableView* JvGrid_Homenageados = nullptr;
    // tab 1
    QLabel* lblPacote = nullptr;
    QPushButton* sbExluir = nullptr;
    QPushButton* sbInserir = nullptr;
    QPushButton* sbAlterar = nullptr;
    QTableView* GridItens = nullptr;
    // tab 2
    QWidget* tbsInformacoes = nullptr;
    TDBMemo* DBMemoPromocao = nullptr;
    TDBMemo* DBMemoFormaPagto = nullptr;
    QPushButton* bbSalvarInformacoes = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void sbInserir_PrecoClick();
    void sbAlterar_PrecoClick();
    void sbExcluir_HomenageadoClick();
    void sbInserirClick();
    void sbAlterarClick();
    void sbExluirClick();
    void bbSalvarInformacoesClick();

protected:
    // A package an order names stays; one no order names goes with its items and prices.
    bool ExcluiDependentes() override;

private:
    // The package of the register page: the text of DBEditID ("0" when empty after trimming).
    int pacoteAtual() const;
    void SelecionarItensPacote(int pacote);
    void SelecionarPrecosPacote(int pacote);
    void ConfigurarBotoesCadastro();
    void ConfigurarBotoesHistorico();
    void abaMostrada(int aba);
    void abaDeixada(int aba);
    void dadosSomenteLeitura();
    void navega(void (TfFormBase::*passo)());
    bool abreDialogo(QDialog& dialogo);
    // The deletion of the current price or item by statement with its audit row, in one
    // transaction, after the question and the supervisor password.
    void excluiLinha(TClientDataSet& ds, const QString& tabela, const QString& tabelaLog, const QStringList& campos,
                     const QString& modulo, bool precos);
    int abaAnterior_ = 0;
};
