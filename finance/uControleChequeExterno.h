// "Controle de Cheques": the deposits and anticipations of received cheques. The query page
// lists the operations of a period (one per kind, own account and date, with the header's
// gross, net and discount); Incluir selects open cheques on "Depósito" or "Antecipação" and
// Salvar records them (rows and flags in one transaction), then opens the operation header;
// Alterar and Visualizar show one operation on "Depositado" or "Antecipado", where its
// cheques can be reversed one by one or all together behind the supervisor password.
#pragma once

#include <QDialog>

#include "finance/ControleOperacoes.h"
#include "shell/base/uFormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;

// The confirmation of a reversal: the cheque's data, or one line when all are reversed.
// "Estornar" asks the supervisor password and only then confirms.
class TfControleChequeExternoItemEstorno : public QDialog {
    Q_OBJECT
public:
    explicit TfControleChequeExternoItemEstorno(QWidget* parent = nullptr);
    bool bConfirmado = false;
    QLabel* lbCorrentista = nullptr;
    QLabel* lbVencimento = nullptr;
    QLabel* lbEmissao = nullptr;
    QLabel* lbNumCheque = nullptr;
    QLabel* lbValor = nullptr;
    QLabel* lbTodos = nullptr;
    QPushButton* bbEstornar = nullptr;
    QPushButton* bbCancelar = nullptr;
    // Title-control captions ("Cliente :", "Documento Nº :", "Título Valor :").
    void RotulosTitulo();
    QLabel* rotCorrentista = nullptr;
    QLabel* rotNumero = nullptr;
    QLabel* rotValor = nullptr;
};

class TfControleChequeExterno : public TfFormControleOperacoes {
    Q_OBJECT
public:
    explicit TfControleChequeExterno(QWidget* parent = nullptr);

    QDateEdit* dtpInicioCons = nullptr;
    QDateEdit* dtpFimCons = nullptr;
    QComboBox* cboFiltroTipo = nullptr;
    QPushButton* sbRelatorioControle = nullptr;
    RotulosOperacoes totais;
    QTabWidget* pcCheques = nullptr;
    TPainelSelecao* tsDeposito = nullptr;
    TPainelSelecao* tsAntecipacao = nullptr;
    TPainelOperacao* tsDepositado = nullptr;
    TPainelOperacao* tsAntecipado = nullptr;

    void Localizar();
    void Filtrar(TPainelSelecao* p);
    void MostraOperacao(bool deposito, int idConta, const QDate& data, bool alterar);
    void Estornar(bool todos);
    void RelatorioPeriodo();

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override {}
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override { ac_visualizarExecute(); }

private:
    void voltaConsulta();
    void salvaNovo(bool deposito);
    bool abreCabecalho(bool deposito, int idConta, int idPlano, const QDate& data);
    void mostraAba(QWidget* aba, bool so);
    void escolheCliente(TPainelSelecao* p);
    void escolheVendedor(TPainelSelecao* p);
    void marca(TPainelSelecao* p, int acao);
};
