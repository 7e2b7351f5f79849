// "Cheque Cliente": the received cheques of the company (CHEQUE_EXTERNO). Registration and
// editing with thirteen ordered checks, the CPF and CNPJ checks and the duplicate check
// over every company; the search by period or by field with the person, passed-on and
// returned filters; the information box of the four flags; passing the cheque on to a
// third party ("Repasse do Cheque"); recording its return by the bank, taking and
// reversing payments of the returned cheque and printing their receipt ("Cheque
// Devolvido"); the list and the record sheet. Deposit and anticipation are done in the
// cheque control and only shown here. A cheque that was deposited, anticipated or has
// returned-cheque payments is not deleted; deleting one removes its pass-on and return
// rows with it.
#pragma once

#include <functional>

#include "data/SqlFragment.h"
#include "shell/base/uFormBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TClientDataSet;
class TDBCheckBoxSN;
class TDBComboLookup;
class TDBMemo;
class TRadioGroup;

class TfCadCheque_Externo : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadCheque_Externo(QWidget* parent = nullptr);
    ~TfCadCheque_Externo() override;

    // ---- query page
    TRadioGroup* rgTipoPesquisa = nullptr;    // "Período", "Campos"
    QWidget* pnlPeriodo = nullptr;
    QWidget* pnlCampos = nullptr;
    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    TRadioGroup* rgCampoPesquisa = nullptr;   // "Emissão", "Vencimento"
    QComboBox* cboFiltroPessoa = nullptr;     // "Nenhum", "Fisica", "Juridica"
    QComboBox* cboFiltroRepassado = nullptr;  // "Nenhum", "Sim", "Não"
    QComboBox* cboFiltroDevolvido = nullptr;

    // ---- "Cadastro"
    QWidget* tsCadastro = nullptr;
    QWidget* tsRepasse = nullptr;
    QWidget* tsDevolvido = nullptr;
    TRadioGroup* rgPF_PJ = nullptr;
    TDBComboLookup* cboBanco = nullptr;
    QLineEdit* edtCodigoBanco = nullptr;
    QToolButton* sbConsultaBanco = nullptr;
    TDBComboLookup* cboCliente = nullptr;
    QLineEdit* edtCodigoCliente = nullptr;
    QToolButton* sbConsultaCliente = nullptr;
    TDBComboLookup* cboVendedor = nullptr;
    TDBEdit* edtAgencia = nullptr;
    TDBEdit* edtConta = nullptr;
    TDBEdit* edtCorrentista = nullptr;
    TDBEdit* edtCPF = nullptr;
    TDBEdit* edtCNPJ = nullptr;
    TDBEdit* edtNumCheque = nullptr;
    TDBEdit* edtEmissao = nullptr;
    TDBEdit* edtVencimento = nullptr;
    TDBEdit* edtValor = nullptr;
    TDBEdit* edtNominal = nullptr;
    TDBEdit* edtAvalista = nullptr;
    TDBEdit* edtNumNota = nullptr;
    TDBMemo* memoObs = nullptr;
    QGroupBox* gbInformacoes = nullptr;
    QCheckBox* chkDevolvido = nullptr;
    QCheckBox* chkRepassado = nullptr;
    QCheckBox* chkDepositado = nullptr;
    QCheckBox* chkAntecipado = nullptr;
    QLabel* lblContaOperacao = nullptr;
    QLabel* lblNumContaOperacao = nullptr;

    // ---- "Repasse do Cheque"
    QLabel* lblRepasseCheque = nullptr;
    QPushButton* btRepInserir = nullptr;
    QPushButton* btRepAlterar = nullptr;
    QPushButton* btRepCancelar = nullptr;
    QPushButton* btRepSalvar = nullptr;
    QPushButton* btRepExcluir = nullptr;
    QWidget* pnlRepasse = nullptr;
    QDateEdit* edtDataRepasse = nullptr;
    QLineEdit* edtNomeRepasse = nullptr;
    QLineEdit* edtMotivoRepasse = nullptr;

    // ---- "Cheque Devolvido"
    QLabel* lblDevolvidoCheque = nullptr;
    QPushButton* btDevInserir = nullptr;
    QPushButton* btDevAlterar = nullptr;
    QPushButton* btDevExcluir = nullptr;
    QPushButton* btDevPagar = nullptr;
    QPushButton* btDevEstornar = nullptr;
    QPushButton* btDevRecibo = nullptr;
    TDBCheckBoxSN* chkQuitado = nullptr;
    QLabel* lblSaldoDevolvido = nullptr;
    QTableView* gridPagamentos = nullptr;

    // The form's own flags: between Incluir and the end of that edit; the cheque passed on.
    bool bInserindo = false;
    bool bRepassado = false;

    // The identifier of the current cheque (0 when none).
    int IDCheque() const;
    // Chooses the client of the cheque: ID_CLIENTE and the code edit; while inserting also
    // the client's CPF, CNPJ and name as the drawer's. False when there is no such client.
    bool ClienteEscolhido(int idCliente);
    void edtCodigoClienteEnter();
    void sbConsultaClienteClick();
    void edtCodigoBancoEnter();
    void sbConsultaBancoClick();
    void AjustaDocumento();
    // Leaving the CPF / CNPJ: the check digits and, while altering, the duplicate check.
    void edtCPFExit();
    void edtCNPJExit();

    // The search conditions of the query page over the cheque's columns (`alias` "" or
    // "CHEX."), with their bound values, and the order.
    SqlFragment CondicaoPesquisa(const QString& alias) const;
    SqlFragment OrdemPesquisa(const QString& alias) const;

    void AtualizaInformacoes();
    void AtualizaRepasse();
    void AtualizaDevolvido();
    // "Repasse do Cheque"
    void btRepInserirClick();
    void btRepAlterarClick();
    void btRepCancelarClick();
    void btRepSalvarClick();
    void btRepExcluirClick();
    // "Cheque Devolvido"
    void btDevInserirClick();
    void btDevAlterarClick();
    void btDevExcluirClick();
    void btDevPagarClick();
    void btDevEstornarClick();
    void btDevReciboClick();

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;

private:
    void liga(QAbstractButton* b, void (TfCadCheque_Externo::*handler)());
    void navega(void (TfFormBase::*mover)());
    void mostraAbas(bool todas);
    void rotulos();
    void carregaListas();
    void atualizaAba();
    void barra(bool cadastro);
    void devolucao(bool inserir);
    void refrescaFlags();
    bool repasseEditando_ = false;
    bool carregando_ = false;
    std::function<void(TClientDataSet&)> antesExcluir_;
};
