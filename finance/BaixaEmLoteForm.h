// The batch settlement dialog shared by receivables and payables ("Baixa em Lote"): the
// working list of the caller's instalments with a balance, the receipt or payment date,
// the payment type, the destination (cash day or bank statement with its two accounts),
// the marks, the line editor of the charges, "Recalcular todos" and "&Baixar Selecionados".
#pragma once

#include <QList>
#include <memory>

#include "finance/BaixaEmLote.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class TClientDataSet;

class TfBaixaEmLoteBase : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    TfBaixaEmLoteBase(BaixaEmLote::Carteira carteira, QWidget* parent);
    ~TfBaixaEmLoteBase() override;

    TClientDataSet* cds_Baixar = nullptr;

    QLabel* lblTitulo = nullptr;
    QLabel* lblCarencia = nullptr;
    QDateEdit* dtpData = nullptr;
    QComboBox* cboTipoPagamento = nullptr;
    QRadioButton* rbCaixa = nullptr;
    QRadioButton* rbBanco = nullptr;
    QWidget* pnlBanco = nullptr;
    QComboBox* cboConta = nullptr;
    QLabel* lblBancoConta = nullptr;
    QComboBox* cboPlanoBanco = nullptr;
    QComboBox* cboPlanoJuros = nullptr;
    QTableView* grdBaixar = nullptr;
    QLineEdit* edtSaldo = nullptr;
    QLineEdit* edtJuros = nullptr;
    QLineEdit* edtMulta = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QPushButton* sbMarcarTodos = nullptr;
    QPushButton* sbDesmarcarTodos = nullptr;
    QPushButton* sbInverter = nullptr;
    QPushButton* sbRecalcular = nullptr;
    QPushButton* bbBaixar = nullptr;
    QProgressBar* gauge = nullptr;
    QLabel* lblTotais = nullptr;

    // The IDs of the items of the interest-account list, in its order.
    QList<int> ListarCampoPlanoConta;

    // Toggles the mark of row `linha` (a click on the mark column).
    void AlternaLinha(int linha);
    // Puts the typed figures on the current row and posts it.
    void GravaLinha();

public Q_SLOTS:
    void FormShow() override;
    void bbBaixarClick();
    void sbRecalcularClick();

protected:
    // The caller's list: the receivables or payables the form lists now.
    virtual TClientDataSet* ListaDeOrigem() const = 0;
    virtual BaixaEmLote::Origem OrigemDaLinha(TClientDataSet& ds) const = 0;
    BaixaEmLote::Carteira carteira_;

private:
    void montaTela();
    void carregaListas();
    void carregaLinhas();
    void mostraLinha();
    void atualizaTotais();
    EncargosReceber::Regras regras_;
};
