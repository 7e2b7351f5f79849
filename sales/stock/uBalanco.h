// "Balanço": a physical stock count of the current company (BALANCO and its lines
// BALANCOITEM). Products are scanned by bar code (or picked, or taken from the balance of a
// closed consignment); each scan registers its quantity through SP_BALANCOITEM_INS_UP.
// Closing the count keeps each product's stock of the day, marks what was counted ("B") and
// what had stock but was not ("X"), zeroes the company's stock and sets every counted
// product to its quantity, all in one transaction.
#pragma once

#include <QString>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TLeitorCodigoBarra;

class TfBalanco : public TfFormBase {
    Q_OBJECT
public:
    explicit TfBalanco(QWidget* parent = nullptr);

    TDBEdit* edtIDBalanco = nullptr;
    TDBEdit* edtData = nullptr;
    TDBEdit* edtObs = nullptr;
    QLabel* ImageValidadorOK = nullptr;
    QLabel* ImageValidadorNao = nullptr;
    QLabel* lblDataHoraFechamento = nullptr;
    QGroupBox* gbConsignado = nullptr;
    QLineEdit* edtIdConsignado = nullptr;
    QPushButton* bbImportarConsignado = nullptr;
    QLabel* lblTotalConsigPecas = nullptr;
    QLabel* lblTotalConsigValor = nullptr;
    QGroupBox* PanelScaner = nullptr;
    QLineEdit* EdtCodigoBarra = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblInfoProduto = nullptr;
    QTableView* GridItens = nullptr;
    QLabel* lblTotalPrVenda = nullptr;
    QLabel* lblTotalPrCusto = nullptr;
    QLabel* lblTotalPecas = nullptr;
    QPushButton* sbFecharBalanco = nullptr;

    // Registers the product of the bar-code box with the quantity label's value.
    // Registers the scanned code with the quantity shown; false (after its message) when not.
    bool InserirProduto();
    void SubTotalizaBalanco();
    // The lines of the shown count into cdsBalancoItemRel.
    void CarregaItens();
    bool Fechado() const;
    int IDBalanco() const;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    bool ExcluiDependentes() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void QuantidadeInsert();
    void GridItensDelete();
    void bbLocalizaProdutoClick();
    void sbFecharBalancoClick();
    void bbImportarConsignadoClick();

private:
    void habilita(bool on);
    void imagemValidada();
    bool recusaFechado(const QString& texto) const;
    TLeitorCodigoBarra* leitor_ = nullptr;
};
