// "Ajuste de Estoque": sets the stock of one product of the current company to a new
// quantity and keeps a record of each adjustment (PRODUTOAJUSTAESTOQUE): who, when, the
// stock before, the new quantity and the reason. The record and the new stock are written
// in one transaction, the stock before read from the database inside it. A saved
// adjustment is a record of what was done: it is never altered, so its quantity never sets
// the stock again (a correction is a new adjustment).
#pragma once

#include <QString>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfAjustaEstoque : public TfFormBase {
    Q_OBJECT
public:
    explicit TfAjustaEstoque(QWidget* parent = nullptr);

    TDBEdit* edtIdProduto = nullptr;
    QLineEdit* edtCodigoBarra = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    TDBEdit* edtQuantidade = nullptr;
    TDBEdit* edtObs = nullptr;
    // The product found (from the product query dataset).
    QLabel* lblProdutoID = nullptr;
    QLabel* lblDescricaoCupom = nullptr;
    QLabel* lblDescricaoLonga = nullptr;
    QLabel* lblCodigoBarra = nullptr;
    QLabel* lblFornecedor = nullptr;
    QLabel* lblEstoqueMinimo = nullptr;
    QLineEdit* edtEstoqueAtual = nullptr;
    QLabel* lblDiferenca = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_incluirUpdat() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_visualizarExecute() override;
    void bbLocalizarClick() override;
    void edtIdProdutoEnter();
    void edtCodigoBarraEnter();
    void bbLocalizaProdutoClick();
    void edtQuantidadeExit();

protected:
    bool GravaDependentes() override;

private:
    bool localiza(const QString& condicao, const QVariant& valor);
    void mostraProduto();
    void limpaProduto();
    void carregaLista();
    int produto_ = 0;
    Money quantidade_;
};
