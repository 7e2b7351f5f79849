// "Controle de Titulos Bancários": open receivables handed to a bank that advanced their
// value less interest. Incluir selects open, not anticipated titles on "Antecipar Títulos";
// Salvar writes their anticipation rows and flags in one transaction and opens the
// operation header; Alterar and Visualizar show one operation on "Antecipação", whose
// titles can be reversed one by one or all together behind the supervisor password.
// Neither writes a bank-statement entry nor touches the titles' payments.
#pragma once

#include "finance/ControleOperacoes.h"
#include "finance/uControleChequeExterno.h"
#include "shell/base/uFormBase.h"

class QDateEdit;
class QPushButton;
class QTabWidget;

// The reversal confirmation of a title: the cheque dialog with the title's captions.
class TfControleTituloBancariosItemEstorno : public TfControleChequeExternoItemEstorno {
    Q_OBJECT
public:
    explicit TfControleTituloBancariosItemEstorno(QWidget* parent = nullptr);
};

class TfControleTituloBancarios : public TfFormControleOperacoes {
    Q_OBJECT
public:
    explicit TfControleTituloBancarios(QWidget* parent = nullptr);

    QDateEdit* dtpInicioCons = nullptr;
    QDateEdit* dtpFimCons = nullptr;
    QPushButton* sbRelatorioControle = nullptr;
    RotulosOperacoes totais;
    QTabWidget* pcTitulos = nullptr;
    TPainelSelecao* tsAntecipar = nullptr;
    TPainelOperacao* tsAntecipacao = nullptr;

    void Localizar();
    void Filtrar();
    void MostraOperacao(int idConta, const QDate& data, bool alterar);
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
    void ac_nav_primeiroExecute() override {}
    void ac_nav_anteriorExecute() override {}
    void ac_nav_proximoExecute() override {}
    void ac_nav_ultimoExecute() override {}
    void bbLocalizarClick() override;
    void GridDblClick() override { ac_visualizarExecute(); }

private:
    void voltaConsulta();
    bool abreCabecalho(int idConta, int idPlano, const QDate& data);
    void mostraAba(QWidget* aba);
    void marca(int acao);
    void carregaDocumentos();
};
